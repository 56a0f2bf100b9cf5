#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class AbstractTask;
class Element;
class ElementData;
class TaskDescription;
class TreeNode;

// Everything that applies to one user, gathered from the plug-ins' own
// reads: the console sends each source node its read (code 32, or code 8 to
// a list), through the modules' dispatch as the window does, and takes what
// the reads deliver. Nothing here reads a database or a file of its own;
// only whether MAC and integrity control are on comes from the platform's
// switch, as the MAC plug-in asks it.
//
// The reads go in rounds: the user's own nodes, the MAC lists, the groups
// and the computer-wide settings first; then the audit settings of each of
// the user's groups and the device access records' list; then the records
// that name the user or one of the groups. finished() comes once every
// task of every round has ended; document() is then the summary in the
// form docs/console.md gives ("effective USER").
//
// A list the console shows already (the categories, the device records) is
// read again only when it was never read or its module is "paranoid", as
// the plug-ins' own pages refresh theirs; the user's own settings are read
// every time. The reads carry flag 1, so that none refreshes the lists it
// depends on: the summary reads those itself.
class UserSecuritySummary : public QObject
{
    Q_OBJECT
public:
    // user: a "LocalUser" node under computer ("LocalComputer").
    UserSecuritySummary(Element *computer, Element *user, QObject *parent = nullptr);
    ~UserSecuritySummary() override;

    Element *user() const { return m_user.data(); }

    // Sends the first round of reads. finished() may come before this
    // returns, when nothing had to be read.
    void start();
    bool isRunning() const { return m_round >= 1 && m_round <= 3; }
    bool isFinished() const { return m_round == 4; }

    QJsonObject document() const { return m_document; }
    // Whether a task on element (or a node under it) may change what the
    // summary shows: the user's node, the lists and settings it read.
    bool dependsOn(const TreeNode *node) const;

    // The name of the rule by which the audit settings of the user, the
    // user's groups and the default apply ("none": no rule is fixed, every
    // setting is shown and none is marked as the one applied).
    static QString auditRule();

signals:
    void finished();

private:
    void accepted(const AbstractTask *task);
    void taskEnded(const TaskDescription &description);
    void delivered(Element *element, const ElementData *data);

    // Sends code to element (when offered) and notes the tasks it starts.
    void request(Element *element, quint64 code);
    // Code 32, as selecting the node does: the node becomes its page's
    // current element first.
    void read(Element *element);
    // Code 8 to a list never read (or of a "paranoid" module) that no
    // other read of this round asked already.
    void readList(Element *list);
    Element *liveUser();
    void secondRound();
    void thirdRound();
    void roundEnded();
    void build();

    QPointer<Element> m_computer;
    QPointer<Element> m_user;
    QString m_userName;
    int m_round = 0;
    bool m_collecting = false;
    QSet<quint64> m_pending;
    QSet<const Element *> m_asked;
    QHash<const Element *, QJsonObject> m_reads;
    QList<QPointer<Element>> m_sources;
    QJsonObject m_document;
};

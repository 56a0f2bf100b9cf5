#pragma once

#include "elementwidget.h"

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringList>

class AbstractTask;
class QGroupBox;
class QLabel;
class TaskDescription;

// The page of a "Security summary" node: what UserSecuritySummary gathered,
// in read-only sections (label, integrity, audit, capabilities, login,
// devices, groups). Each section and each item it names links to the node
// the item comes from; a click makes that node current.
//
// While the page is shown, a task on one of the summary's sources (the
// user's nodes, the lists and settings it read) that ends reads the summary
// again, so a change made elsewhere shows here.
class LocalUserSummaryElementWidget : public ElementWidget
{
    Q_OBJECT
public:
    explicit LocalUserSummaryElementWidget(Module *module, QWidget *parent = nullptr);

    void setCurrentElement(Element *element) override;
    // Shows document, the summary of element, when element is the page's.
    void showSummary(Element *element, const QJsonObject &document);

    // For tests: the section ids in order, a section's box and its text
    // without markup, the paths its links lead to; and following a link as
    // a click does (false when its node is not in the tree).
    QStringList sectionIds() const { return m_order; }
    QGroupBox *section(const QString &id) const { return m_boxes.value(id); }
    QString sectionText(const QString &id) const;
    QStringList sectionLinks(const QString &id) const;
    bool openLink(const QString &path);

private:
    QLabel *addSection(const QString &id, const QString &title);
    void setSection(const QString &id, const QString &sectionPath, const QStringList &lines);
    QString link(const QString &path, const QString &text);
    void linkActivated(const QString &href);
    void clear();

    void taskAccepted(const AbstractTask *task);
    void taskFinished(const TaskDescription &description);
    void refresh();

    QStringList m_order;
    QMap<QString, QGroupBox *> m_boxes;
    QMap<QString, QLabel *> m_texts;
    QMap<QString, QStringList> m_sectionLinks;
    QStringList m_links;  // "#N" in a link is m_links[N]
    int m_linksShown = 0; // those of the sections set so far
    QSet<quint64> m_sourceTasks;
    bool m_refreshDue = false;
};

#pragma once

#include "nodejson.h"
#include "nodepath.h"
#include "operationtype.h"
#include "taskdescription.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>
#include <unordered_map>

class Console;
class ContextOperation;
class DialogWatcher;
class JsonStream;
class ListReadValues;
class NodeIndex;
class Element;
class ElementData;
class QTextStream;
class TreeNode;
class ViewEditElementWidget;
class ViewEditElementWidget;

// One run of the scripting interface: a command performed the way the window
// would perform it, its tasks waited for, one JSON document printed.
//
// The session records every task that ends while it runs and, per element,
// the last data a read delivered to the element's page; it answers the
// dialogs that pages open (DialogWatcher) and lists them under "dialogs".
class ScriptSession : public QObject
{
    Q_OBJECT
public:
    enum ExitCode { Success = 0, TaskFailed = 1, UsageError = 2, NotEditable = 3 };

    ScriptSession(Console &console, QTextStream &out, QTextStream &err, QObject *parent = nullptr);
    ~ScriptSession() override;

    // Runs command with its arguments; returns the exit code.
    int run(const QString &command, const QStringList &arguments);

    Console &console() const { return m_console; }

    // For the commands:

    // What a command shows of the node at its PATH.
    enum Shown {
        ShowsNode,  // the node, or the subtree below it
        ShowsParent // the node's parent (remove)
    };
    // Reads the lists the console opens on load (users, groups): all of them
    // for a command without a PATH, else those on the way to the node at
    // PATH or below it. A PATH through one account of such a list reads the
    // list for that account alone, unless the list itself is shown (the
    // parent of the account, for remove): then it is read whole.
    void openTree(Shown shown = ShowsNode);
    // The node at path; null after printing the error.
    TreeNode *resolve(const QString &path, NodePath::ReadMode mode);
    // The index of the tree's children that resolve() picks through, for a
    // command that finds or names many nodes (export, apply).
    NodeIndex &nodeIndex() const { return *m_index; }
    // The settings that list reads of this command hold already (export,
    // and apply while it plans: before any change).
    const ListReadValues &listReadValues() const { return *m_listReads; }
    enum KindSource {
        KindGiven, // data without "kind" is ElementData
        KindOfPage // data without "kind" is of the page's kind (update)
    };
    // The element data in json; null after printing the error. A member the
    // kind does not have is an error; with KindOfPage and no "kind", only
    // "name" and "properties" are taken here and completeData() checks the
    // rest against the page's kind.
    std::unique_ptr<ElementData> parseData(const QString &json, KindSource kindSource = KindGiven);
    // The data of json on top of what page shows now: every field json
    // leaves out (and every property it does not name) keeps the page's
    // value, so an update that names one field changes only that field.
    // "valid" (personal settings on) is never taken from the page. Data of
    // another kind than the page's is given as it is. Null after printing
    // the error when json names a member the page's kind does not have.
    std::unique_ptr<ElementData> completeData(const QString &json, const ViewEditElementWidget *page,
                                              std::unique_ptr<ElementData> given);
    // Makes element the current element of its page, as the window does
    // when the node is selected, without the read.
    void select(Element *element);
    // Success when code may be asked: of editor (an element or a page) for
    // this user, and offered by offering; else prints why and returns
    // NotEditable or UsageError.
    int checkChange(const ContextOperation *editor, const Element *offering, OperationType code);
    void waitForTasks();

    // Scripted changes go through the element's page, as in the window.
    //
    // The page that edits element (view role), made current and filled by a
    // read of the element (code 32, when offered), as selecting the node in
    // the window does. Null with *error set when the element has no such
    // page (a usage error) or the read failed (*error empty then: the task
    // says why).
    ViewEditElementWidget *openEditPage(Element *element, QString *error);
    // What the page of element would export after a read of it (code 32,
    // when offered), for a page that builds that from the read's data
    // (exportsReadData()): the element is read without being made the
    // page's current element, so a page that shows another element leaves
    // the read alone and its controls are not filled. Null when the page
    // does not build it so (*failed false: open the page), or with *failed
    // when the read failed (its task says why). With readUnreadLists, a
    // list that holds the setting is read first when it was not.
    std::unique_ptr<ElementData> readThroughPage(Element *element, bool *failed, bool readUnreadLists = false);
    // Makes the reads that readThroughPage() will need for elements now,
    // many at a time, so that they run side by side instead of one after
    // the other (export and apply read a setting of every user); each
    // result is kept for its readThroughPage() and taken by it.
    void prefetchThroughPages(const QList<Element *> &elements, bool readUnreadLists = false);
    // The item page of container in the create role; null with *error set
    // when it has none.
    ViewEditElementWidget *openCreatePage(Element *container, QString *error);
    // Puts data into page and applies it there: the page's checks and
    // questions run. True when the page sent its change; else *refusal
    // holds the page's reason.
    bool applyOnPage(ViewEditElementWidget *page, const ElementData &data, QString *refusal);
    // finish() for a change the page refused: "refused" in result and the
    // reason on standard error; the exit code is at least TaskFailed.
    int finishRefused(QJsonObject result, const QString &path, const QString &reason);
    // Drops what a read delivered for element, so "data" shows the element's
    // data again (the read that filled the page is no result of a change).
    void forgetRead(const Element *element);
    // What a read delivered for element during the command; undefined when
    // none did.
    QJsonValue readData(const Element *element) const;
    // The number of tasks that ended so far, and whether one of those from
    // index first on failed (or ended without a status).
    int taskCount() const { return m_tasks.size(); }
    bool tasksFailedSince(int first) const;
    // A stand-in for node in the result: finish() writes the node and its
    // subtree as they are then (the tasks have ended), NodeJson's form.
    QJsonObject nodeJson(TreeNode *node) const;
    // Waits for the tasks, adds "tasks" and "dialogs" to result, prints it
    // and returns the exit code the task statuses give.
    int finish(QJsonObject result);
    // Prints message on standard error and returns code.
    int fail(int code, const QString &message);
    QTextStream &out() const { return m_out; }

private:
    // The name of the one account the command's PATH goes through below
    // scope, an accounts list, that the list may read alone; else empty.
    QString onlyAccountOnPath(const TreeNode *scope, Shown shown) const;
    void recordRead(Element *element, const ElementData *data);
    // A failed task's description and message on standard error.
    void reportFailedTask(const TaskDescription &task);

    Console &m_console;
    QTextStream &m_out;
    QTextStream &m_err;
    std::unique_ptr<DialogWatcher> m_dialogs;
    QList<TaskDescription> m_tasks;
    // Where each task stands in m_tasks, by serial.
    QHash<quint64, int> m_taskRows;
    NodeJson::DataOverrides m_reads;
    std::unique_ptr<JsonStream> m_stream;
    std::unique_ptr<NodeIndex> m_index;
    std::unique_ptr<ListReadValues> m_listReads;
    // What prefetchThroughPages() read, until readThroughPage() takes it:
    // the read's data, or null when the read failed. The pointer tells
    // whether the element is still the one read.
    struct Prefetched
    {
        QPointer<Element> element;
        std::unique_ptr<ElementData> data;
    };
    std::unordered_map<const Element *, Prefetched> m_prefetched;
    // The elements whose reads prefetchThroughPages() is making: their data
    // is kept there, not as a read of the command.
    const std::unordered_map<const Element *, std::unique_ptr<ElementData>> *m_prefetching = nullptr;
    QSet<const Element *> m_watched;
    bool m_scoped = false; // the command names a PATH (m_scopePath)
    QString m_scopePath;
};

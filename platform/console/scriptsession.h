#pragma once

#include "nodejson.h"
#include "nodepath.h"
#include "operationtype.h"
#include "taskdescription.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>

#include <memory>

class Console;
class ContextOperation;
class DialogWatcher;
class Element;
class ElementData;
class QTextStream;
class TreeNode;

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
    enum ExitCode {
        Success = 0,
        TaskFailed = 1,
        UsageError = 2,
        NotEditable = 3
    };

    ScriptSession(Console &console, QTextStream &out, QTextStream &err, QObject *parent = nullptr);
    ~ScriptSession() override;

    // Runs command with its arguments; returns the exit code.
    int run(const QString &command, const QStringList &arguments);

    Console &console() const { return m_console; }

    // For the commands:

    // Reads the lists the console opens on load (users, groups).
    void openTree();
    // The node at path; null after printing the error.
    TreeNode *resolve(const QString &path, NodePath::ReadMode mode);
    // The element data in json; null after printing the error.
    std::unique_ptr<ElementData> parseData(const QString &json);
    // Makes element the current element of its page, as the window does
    // when the node is selected, without the read.
    void select(Element *element);
    // Success when code may be asked: of editor (an element or a page) for
    // this user, and offered by offering; else prints why and returns
    // NotEditable or UsageError.
    int checkChange(const ContextOperation *editor, const Element *offering, OperationType code);
    void waitForTasks();
    QJsonObject nodeJson(TreeNode *node) const;
    // Waits for the tasks, adds "tasks" and "dialogs" to result, prints it
    // and returns the exit code the task statuses give.
    int finish(QJsonObject result);
    // Prints message on standard error and returns code.
    int fail(int code, const QString &message);
    QTextStream &out() const { return m_out; }

private:
    void recordRead(Element *element, const ElementData *data);

    Console &m_console;
    QTextStream &m_out;
    QTextStream &m_err;
    std::unique_ptr<DialogWatcher> m_dialogs;
    QList<TaskDescription> m_tasks;
    NodeJson::DataOverrides m_reads;
    QSet<const Element *> m_watched;
};

#include "element.h"
#include "scriptcommand.h"
#include "scriptsession.h"

#include <QJsonValue>
#include <QPointer>

// remove PATH: code 128 on the element at PATH. The command itself is the
// confirmation the window asks for. "node" is the element's parent after the
// removal ("removed" tells whether the element left the tree).
int runRemoveCommand(ScriptSession &session, const QStringList &arguments)
{
    session.openTree(ScriptSession::ShowsParent);
    QPointer<Element> element = qobject_cast<Element *>(session.resolve(arguments.at(0), NodePath::ReadAlongPath));
    if (!element)
        return ScriptSession::UsageError;
    if (const int refused = session.checkChange(element, element, Operation::Remove))
        return refused;
    const QPointer<TreeNode> parent = element->parentNode();
    session.select(element);
    element->performOperation(Operation::Remove, nullptr, 0);
    session.waitForTasks();
    QJsonObject result;
    result.insert(QStringLiteral("removed"), !element || element->parentNode() != parent.data());
    result.insert(QStringLiteral("node"), parent ? QJsonValue(session.nodeJson(parent)) : QJsonValue(QJsonValue::Null));
    return session.finish(result);
}

#include "element.h"
#include "scriptcommand.h"
#include "scriptsession.h"

#include <QCoreApplication>

// read PATH: code 8 on a container, code 32 on any other element, as the
// window's refresh does; "data" is then what the read delivered to the page.
int runReadCommand(ScriptSession &session, const QStringList &arguments)
{
    session.openTree();
    auto *element = qobject_cast<Element *>(session.resolve(arguments.first(), NodePath::ReadAlongPath));
    if (!element)
        return ScriptSession::UsageError;
    const OperationType code
        = element->kind() == Element::ContainerKind ? Operation::ReadChildren : Operation::ReadElement;
    if (!(element->availableOperations() & code)) {
        return session.fail(
            ScriptSession::UsageError,
            QCoreApplication::translate("ScriptSession", "\"%1\" offers no reading").arg(arguments.first()));
    }
    session.select(element);
    element->performOperation(code, nullptr, 0);
    session.waitForTasks();
    QJsonObject result;
    result.insert(QStringLiteral("node"), session.nodeJson(element));
    return session.finish(result);
}

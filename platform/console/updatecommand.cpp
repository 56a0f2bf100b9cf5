#include "element.h"
#include "elementdata.h"
#include "scriptcommand.h"
#include "scriptsession.h"

// update PATH JSON: code 64 on the element at PATH with the data from JSON,
// as the window's apply does on the element's page.
int runUpdateCommand(ScriptSession &session, const QStringList &arguments)
{
    const std::unique_ptr<ElementData> data = session.parseData(arguments.at(1));
    if (!data)
        return ScriptSession::UsageError;
    session.openTree();
    auto *element = qobject_cast<Element *>(session.resolve(arguments.at(0), NodePath::ReadAlongPath));
    if (!element)
        return ScriptSession::UsageError;
    if (const int refused = session.checkChange(element, element, Operation::Update))
        return refused;
    session.select(element);
    element->performOperation(Operation::Update, data.get(), 0);
    session.waitForTasks();
    QJsonObject result;
    result.insert(QStringLiteral("node"), session.nodeJson(element));
    return session.finish(result);
}

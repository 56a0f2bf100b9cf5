#include "element.h"
#include "elementdata.h"
#include "scriptcommand.h"
#include "scriptsession.h"
#include "vieweditelementwidget.h"

// create PATH JSON: the item page of the container at PATH, in the create
// role as the window's "New" shows it, takes the data from JSON and applies
// it (code 4 from the page, with the data the page builds).
int runCreateCommand(ScriptSession &session, const QStringList &arguments)
{
    const std::unique_ptr<ElementData> data = session.parseData(arguments.at(1));
    if (!data)
        return ScriptSession::UsageError;
    session.openTree();
    auto *container = qobject_cast<Element *>(session.resolve(arguments.at(0), NodePath::ReadAlongAndLast));
    if (!container)
        return ScriptSession::UsageError;
    if (ElementWidget *page = container->elementWidget(CreateRole)) {
        if (const int refused = session.checkChange(page, container, Operation::Create))
            return refused;
    }
    QString error;
    ViewEditElementWidget *page = session.openCreatePage(container, &error);
    if (!page)
        return session.fail(ScriptSession::UsageError, error);
    QString refusal;
    const bool sent = session.applyOnPage(page, *data, &refusal);
    session.waitForTasks();
    QJsonObject result;
    result.insert(QStringLiteral("node"), session.nodeJson(container));
    return sent ? session.finish(result) : session.finishRefused(result, arguments.at(0), refusal);
}

/*
 * Creates one item by driving the container's own create page: the data is parsed, the container
 * found and the change checked, and only then is the page set up and the operation started. A step
 * that fails before that returns its exit code at once.
 */
#include "element.h"
#include "elementdata.h"
#include "elementwidget.h"
#include "scriptcommand.h"
#include "scriptsession.h"

#include <QCoreApplication>

// create PATH JSON: code 4 from the item page of the container at PATH, with
// the data from JSON, as the window's create and apply do.
int runCreateCommand(ScriptSession &session, const QStringList &arguments)
{
    // Parsed before the tree is opened, so bad JSON ends the command early. The data stays owned
    // here until after waitForTasks(), since the operation gets only a raw pointer.
    const std::unique_ptr<ElementData> data = session.parseData(arguments.at(1));
    if (!data)
        return ScriptSession::UsageError;
    session.openTree();
    auto *container = qobject_cast<Element *>(session.resolve(arguments.at(0), NodePath::ReadAlongAndLast));
    if (!container)
        return ScriptSession::UsageError;
    ElementWidget *page = container->elementWidget(CreateRole);
    if (!page) {
        return session.fail(ScriptSession::UsageError,
                            QCoreApplication::translate("ScriptSession", "\"%1\" has no page for new items")
                                .arg(arguments.at(0)));
    }
    if (const int refused = session.checkChange(page, container, Operation::Create))
        return refused;
    page->setRole(CreateRole);
    page->setCurrentElement(container);
    page->linkExternalElements();
    page->performOperation(Operation::Create, data.get(), 0);
    session.waitForTasks();
    QJsonObject result;
    result.insert(QStringLiteral("node"), session.nodeJson(container));
    return session.finish(result);
}

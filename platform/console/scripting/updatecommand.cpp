#include "element.h"
#include "elementdata.h"
#include "scriptcommand.h"
#include "scriptsession.h"
#include "vieweditelementwidget.h"

#include <QJsonValue>
#include <QPointer>

// update PATH JSON: the element's page, made current and read as when the
// node is selected in the window, takes the data from JSON and applies it
// (code 64 on the element, with the data the page builds). An update may
// take the element out of the tree (an audit list item whose personal
// settings are dropped): "node" is then its parent, with "removed" true.
int runUpdateCommand(ScriptSession &session, const QStringList &arguments)
{
    std::unique_ptr<ElementData> data = session.parseData(arguments.at(1), ScriptSession::KindOfPage);
    if (!data)
        return ScriptSession::UsageError;
    // The parent is shown when the update takes the element out of the tree.
    session.openTree(ScriptSession::ShowsParent);
    QPointer<Element> element = qobject_cast<Element *>(session.resolve(arguments.at(0), NodePath::ReadAlongPath));
    if (!element)
        return ScriptSession::UsageError;
    if (const int refused = session.checkChange(element, element, Operation::Update))
        return refused;
    QJsonObject result;
    QString error;
    ViewEditElementWidget *page = session.openEditPage(element, &error);
    if (!page) {
        if (!error.isEmpty())
            return session.fail(ScriptSession::UsageError, error);
        result.insert(QStringLiteral("node"), session.nodeJson(element));
        return session.finish(result);
    }
    session.forgetRead(element);
    const QPointer<TreeNode> parent = element->parentNode();
    data = session.completeData(arguments.at(1), page, std::move(data));
    if (!data)
        return ScriptSession::UsageError;
    QString refusal;
    const bool sent = session.applyOnPage(page, *data, &refusal);
    session.waitForTasks();
    if (element && element->parentNode() == parent.data()) {
        result.insert(QStringLiteral("node"), session.nodeJson(element));
    } else {
        result.insert(QStringLiteral("removed"), true);
        result.insert(QStringLiteral("node"),
                      parent ? QJsonValue(session.nodeJson(parent)) : QJsonValue(QJsonValue::Null));
    }
    return sent ? session.finish(result) : session.finishRefused(result, arguments.at(0), refusal);
}

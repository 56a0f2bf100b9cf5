/*
 * Hangs a summary node under each user node it is told of, takes it away again, and runs the reads
 * for its page. performOperation() sorts the calls by the type of the context node and the code. A
 * read goes on to readSummary(), which keeps one UserSecuritySummary per node and passes its
 * finished document to the task observer and the page.
 */
#include "localusersummarymodule.h"

#include "elementdata.h"
#include "localaccountelement.h"
#include "localusersummaryelement.h"
#include "localusersummaryelementwidget.h"
#include "taskobserver.h"
#include "usersecuritysummary.h"

#include <memory>

LocalUserSummaryModule::LocalUserSummaryModule(QObject *parent)
    : Module(QStringLiteral("LocalUserSummaryModule"), parent)
    , m_icon(QIcon::fromTheme(QStringLiteral("tesk-security")))
{
    // Makes this a supplement module of the users' list, which is why it is told when user nodes
    // come and go.
    setParentModuleName(QStringLiteral("LocalUserModule"));
    setLevel(3);
    setData(QStringLiteral("description"), tr("Security summary of each local user"));
    insertElementWidget([this] { return std::make_unique<LocalUserSummaryElementWidget>(this); });
    connectElementWidgets();
}

void LocalUserSummaryModule::performOperation(ContextOperation *context, OperationType code, ElementData *data,
                                              int flag)
{
    // Without a context the type is empty, no case below matches, and the base gets the call.
    Element *element = context ? context->elementContext() : nullptr;
    const QString type = element ? element->elementType() : QString();
    if (type == LocalAccountElement::typeName(LocalAccountFile::Users) && code == Operation::AttachSupplement) {
        auto *node = new LocalUserSummaryElement(this);
        // The title carries the user's name into the caption and the delivered data. This case
        // goes on to the base afterwards, unlike the two below.
        node->setTitle(element->title());
        element->append(node);
    } else if (type == LocalUserSummaryElement::typeName() && code == Operation::DropSupplement) {
        // The node goes with its user; the base has nothing to do for it.
        if (TreeNode *parent = element->parentNode())
            parent->removeOne(element);
        // Taken out of the tree first and deleted in a later turn of the event loop, because calls
        // on the element may still be running.
        element->deleteLater();
        return;
    } else if (type == LocalUserSummaryElement::typeName() && code == Operation::ReadElement) {
        Module::performOperation(context, code, nullptr, flag);
        readSummary(element);
        return;
    }
    Module::performOperation(context, code, data, flag);
}

void LocalUserSummaryModule::readSummary(Element *node)
{
    // The user is found through the tree, so a node that has already been removed from its parent
    // is not read.
    auto *user = qobject_cast<Element *>(node->parentNode());
    if (!user)
        return;
    auto *summary = node->findChild<UserSecuritySummary *>(QString(), Qt::FindDirectChildrenOnly);
    if (summary && summary->isRunning())
        return; // its end delivers to the page
    if (!summary) {
        summary = new UserSecuritySummary(qobject_cast<Element *>(user->rootNode()), user, node);
        // Connected only when the summary is created, so repeated reads do not deliver several
        // times. With the node as context, the connection ends with the node.
        connect(summary, &UserSecuritySummary::finished, node, [node, summary]() {
            const QJsonObject document = summary->document();
            ElementData delivered(node->title());
            // The observer gets the document's top-level entries as properties, while the page
            // gets the document itself with its nested objects.
            for (auto it = document.begin(); it != document.end(); ++it)
                delivered.setProperty(it.key(), it.value().toVariant());
            TaskObserver::instance(nullptr)->notifyReadDelivered(node, &delivered);
            if (auto *page = qobject_cast<LocalUserSummaryElementWidget *>(node->elementWidget(ViewEditRole)))
                page->showSummary(node, document);
        });
    }
    // Starts a new summary and an existing idle one alike, so a later read gathers everything
    // again.
    summary->start();
}

/*
 * Builds the JSON form of a node as QJsonObjects in memory. toJson() takes the members from
 * fields(), then adds "children" by calling itself for the child nodes, handing the same table of
 * delivered reads down the subtree. dataFields() stands apart from that path and lets a caller put
 * a value of its own in place of one long list.
 */
#include "nodejson.h"

#include "element.h"
#include "elementdatajson.h"
#include "macelementdata.h"

#include <memory>

#include <QJsonArray>

QJsonObject NodeJson::dataFields(const ElementData &data, const ListSink &users)
{
    const auto *mac = dynamic_cast<const MacElementData *>(&data);
    // The cast also accepts classes derived from MacElementData, so kind() has to match as well
    // before the users are taken out.
    if (!users || !mac || mac->kind() != QLatin1String("MacElementData") || mac->users().isEmpty())
        return ElementDataJson::kindFields(data);
    // The same members from a copy without the users, then the users'
    // stand-in in their place.
    std::unique_ptr<ElementData> copy(data.clone());
    static_cast<MacElementData *>(copy.get())->setUsers(QStringList());
    QJsonObject object = ElementDataJson::kindFields(*copy);
    object.insert(QStringLiteral("users"), users(mac->users()));
    return object;
}

QJsonObject NodeJson::fields(TreeNode *node, const DataOverrides &readData)
{
    QJsonObject object;
    if (!node)
        return object;
    const auto *element = qobject_cast<const Element *>(node);
    object.insert(QStringLiteral("name"), node->nodeName());
    // A node that is no Element still gets these members: "type", "title" and "caption" as empty
    // strings, "operations" from 0.
    object.insert(QStringLiteral("type"), element ? element->operationType() : QString());
    object.insert(QStringLiteral("title"), element ? element->title() : QString());
    object.insert(QStringLiteral("caption"), element ? element->caption() : QString());
    object.insert(QStringLiteral("operations"), ElementDataJson::hex(element ? element->availableOperations() : 0));

    // Looked up with constFind() because a delivered null counts: a node listed with null shows
    // "data": null even when its element holds data.
    const auto delivered = readData.constFind(node);
    if (delivered != readData.constEnd())
        object.insert(QStringLiteral("data"), *delivered);
    else if (element && element->elementData())
        object.insert(QStringLiteral("data"), ElementDataJson::toJson(*element->elementData()));
    else
        object.insert(QStringLiteral("data"), QJsonValue::Null);
    return object;
}

bool NodeJson::showsChildren(const TreeNode *node)
{
    // A container shows its children once it was read (an empty list then
    // says it has none); any other node only when it has some.
    return showsChildren(node, qobject_cast<const Element *>(node));
}

bool NodeJson::showsChildren(const TreeNode *node, const Element *element)
{
    const bool container = element && element->kind() == Element::ContainerKind;
    // A container that can still fetch gives false even if it already has child nodes; one read
    // and found empty gives true, and toJson() then writes "children": [].
    return container ? !element->canFetchMore() : !node->childNodes().isEmpty();
}

QJsonObject NodeJson::toJson(TreeNode *node, const DataOverrides &readData)
{
    QJsonObject object = fields(node, readData);
    if (node && showsChildren(node)) {
        QJsonArray children;
        for (TreeNode *child : node->childNodes())
            children.append(toJson(child, readData));
        object.insert(QStringLiteral("children"), children);
    }
    return object;
}

#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <functional>

class Element;
class ElementData;
class TreeNode;

// The JSON form of a node for the scripting interface:
// {"name", "type", "title", "caption", "operations", "data", "children"}.
//
// "operations" is the OR of the offered codes as a "0x..." string; "data" is
// the node's element data (or what a read delivered, when given in
// readData), else null; "children" holds the subtree: a container has it once
// it was read, any other node only when it has children.
class NodeJson
{
public:
    using DataOverrides = QHash<const TreeNode *, QJsonValue>;

    static QJsonObject toJson(TreeNode *node, const DataOverrides &readData = DataOverrides());

    // The members of toJson() but "children", and whether it has them.
    // JsonStream writes the same members itself, straight from the node: a
    // list of 100,000 users built as QJsonObjects node by node cost several
    // times the read that made it.
    static QJsonObject fields(TreeNode *node, const DataOverrides &readData);
    // Stands in for a list of strings in the JSON form (JsonStream writes
    // the list itself in its place).
    using ListSink = std::function<QJsonValue(const QStringList &list)>;
    // The members of the element data's JSON form but "kind", "name" and
    // "properties" (ElementDataJson::kindFields()). With a sink, the users
    // of MAC element data (a category's users may be most of 100,000) go to
    // the sink instead of into a QJsonArray.
    static QJsonObject dataFields(const ElementData &data, const ListSink &users);
    static bool showsChildren(const TreeNode *node);
    // The same for a node whose element (qobject_cast) the caller has.
    static bool showsChildren(const TreeNode *node, const Element *element);
};

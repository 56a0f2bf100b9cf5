#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Element;
class NodeIndex;
class ScriptSession;
class TreeNode;

// The settings of the loaded plug-ins as one JSON document, for the
// scripting interface's export and apply commands. It knows no element kind:
// what an element's setting is, and how two settings compare, is what its
// page shows and builds, so every plug-in with pages takes part.
//
// A setting is an element that offers update (64), or an item of a list
// that offers create (4); such a list is a "list" of the document: its
// items are exactly the document's settings under it. The document:
//
//   {"format": "tesk-console-settings", "version": 1, "path": PATH,
//    "lists": [list paths...], "settings": {path: element data, ...}}
//
// The element data of a setting is what its page builds after a read
// (exportElementData()), the data that an update from the page would send,
// in the JSON form of ElementDataJson.
//
// Each setting is held once. A list that is read but takes no new items
// (the users with personal capabilities) shows settings that are made on
// other nodes (each user's "Capabilities" node, which also says when a user
// has none): an item of it that repeats another setting is left to that
// setting, since apply could not make the item where it is missing.
class ConsoleSettings
{
public:
    static QString formatName();

    // Reads the lists under each of roots (code 8), then every setting
    // (code 32, through its page), and gives the document.
    static QJsonObject exportDocument(ScriptSession &session, const QList<TreeNode *> &roots, const QString &path);

    // The settings and lists under root, reading the unread lists it passes.
    static void collect(TreeNode *root, QList<Element *> *settings, QList<Element *> *lists);
    static bool isSetting(const Element *element);
    // The key of node in a document: segments as NodePath picks them, each
    // the element name, else the operation type, else the title that picks
    // the node among its siblings. The operation type goes before the title
    // so that a key does not depend on the titles of other plug-ins' nodes
    // (".../bob/LocalUserMac" also when it is bob's only node). An operation
    // type that siblings share (a list's items) never keys: the title does.
    // With an index the siblings are looked up in it (the same key).
    static QString settingPath(TreeNode *node, NodeIndex *index = nullptr);
    static bool isList(const Element *element);
    // A container that reads its items (8) but takes no new ones (4).
    static bool isListWithoutCreate(const Element *element);

    // The keys of items (items of lists without create) whose value in
    // settings is also the value of a key that is not one of items.
    static QSet<QString> repeatedItems(const QJsonObject &settings, const QSet<QString> &items);

    // The setting of element as its page builds it after a read; null JSON
    // with *error set when it cannot be read (error empty: a task failed).
    static QJsonValue currentSetting(ScriptSession &session, Element *element, QString *error);

    // The names of the fields in which two settings differ: top-level keys,
    // "properties.KEY" for the properties map, and "KEY[N]" for each row
    // that differs of two lists of rows (objects) of the same length.
    static QStringList differingFields(const QJsonObject &current, const QJsonObject &wanted);
};

#include "consolesettings.h"

#include "element.h"
#include "elementdata.h"
#include "elementdatajson.h"
#include "localaccountselement.h"
#include "nodeindex.h"
#include "nodepath.h"
#include "scriptsession.h"
#include "vieweditelementwidget.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <algorithm>

#include <memory>

QString ConsoleSettings::formatName()
{
    return QStringLiteral("tesk-console-settings");
}

QString ConsoleSettings::settingPath(TreeNode *node, NodeIndex *index)
{
    QStringList segments;
    for (TreeNode *n = node; n; n = n->parentNode()) {
        const auto *element = qobject_cast<const Element *>(n);
        TreeNode *parent = n->parentNode();
        const QList<TreeNode *> siblings = parent ? parent->childNodes() : QList<TreeNode *>{n};
        // An operation type that a sibling shares (the items of a list) picks
        // whichever item comes first: on another system that is another item
        // (level 1 where level 0 is gone, another user). Such an item is
        // keyed by its title, and so is the only item of a list that takes
        // new items: on a system with more items its type picks another one.
        const QString type = element ? element->operationType() : QString();
        // An accounts list read for one account knows how many it stands for.
        const auto *accounts = qobject_cast<const LocalAccountsElement *>(parent);
        const bool typeShared
            = isList(qobject_cast<const Element *>(parent)) || (accounts && accounts->accountsInFile() > 1)
              || (index && parent ? index->typeShared(n)
                                  : std::any_of(siblings.cbegin(), siblings.cend(), [n, &type](TreeNode *sibling) {
                                        const auto *other = qobject_cast<const Element *>(sibling);
                                        return sibling != n && other && other->operationType() == type;
                                    }));
        const auto picks = [&](const QString &candidate) {
            return (index && parent ? index->pick(parent, candidate) : NodePath::pick(siblings, candidate)) == n;
        };
        QString segment;
        for (const QString &candidate :
             {n->nodeName(), typeShared ? QString() : type, element ? element->title() : QString(), type}) {
            if (!candidate.isEmpty() && picks(candidate)) {
                segment = candidate;
                break;
            }
        }
        segments.prepend(segment.isEmpty() && element ? element->title() : segment);
    }
    return segments.join(QLatin1Char('/'));
}

bool ConsoleSettings::isList(const Element *element)
{
    return element && element->kind() == Element::ContainerKind && (element->availableOperations() & Operation::Create);
}

bool ConsoleSettings::isListWithoutCreate(const Element *element)
{
    return element && element->kind() == Element::ContainerKind
           && (element->availableOperations() & Operation::ReadChildren)
           && !(element->availableOperations() & Operation::Create);
}

namespace {

// ConsoleSettings::repeatedItems() over a QJsonObject or a QMap of the
// values by key.
template<class Settings> QSet<QString> repeatedItemsOf(const Settings &settings, const QSet<QString> &items)
{
    // Only a setting of an item's kind and name can repeat it, so only
    // those are compared (not every setting of the document with each item).
    const auto identity = [](const QJsonValue &value) {
        const QJsonObject object = value.toObject();
        return qMakePair(object.value(QLatin1String("kind")).toString(),
                         object.value(QLatin1String("name")).toString());
    };
    QHash<QPair<QString, QString>, QList<QString>> itemsByIdentity;
    for (const QString &key : items) {
        const QJsonValue value = settings.value(key);
        if (value.isObject())
            itemsByIdentity[identity(value)].append(key);
    }
    QSet<QString> repeated;
    if (itemsByIdentity.isEmpty())
        return repeated;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const QJsonValue value = it.value();
        if (items.contains(it.key()) || !value.isObject())
            continue;
        const auto candidates = itemsByIdentity.constFind(identity(value));
        if (candidates == itemsByIdentity.constEnd())
            continue;
        const QJsonObject other = value.toObject();
        for (const QString &key : *candidates) {
            if (!repeated.contains(key) && settings.value(key).toObject() == other)
                repeated.insert(key);
        }
    }
    return repeated;
}

} // namespace

QSet<QString> ConsoleSettings::repeatedItems(const QJsonObject &settings, const QSet<QString> &items)
{
    return repeatedItemsOf(settings, items);
}

bool ConsoleSettings::isSetting(const Element *element)
{
    if (!element)
        return false;
    if (element->availableOperations() & Operation::Update)
        return true;
    // An entry of a list that offers Create counts as a setting even without Update, since its
    // presence alone is worth recording. A top node has no parent and fails this test.
    return isList(qobject_cast<const Element *>(element->parentNode()));
}

void ConsoleSettings::collect(TreeNode *root, QList<Element *> *settings, QList<Element *> *lists)
{
    // Has to come before childNodes(), or the children of an unread container would be missed.
    // Nodes are gathered parent first; root must not be null.
    NodePath::readIfUnread(root);
    auto *element = qobject_cast<Element *>(root);
    if (isSetting(element))
        settings->append(element);
    if (isList(element))
        lists->append(element);
    const QList<TreeNode *> children = root->childNodes();
    for (TreeNode *child : children)
        collect(child, settings, lists);
}

QJsonValue ConsoleSettings::currentSetting(ScriptSession &session, Element *element, QString *error)
{
    error->clear();
    if (!(element->availableOperations() & Operation::Update)
        || !qobject_cast<ViewEditElementWidget *>(element->elementWidget(ViewEditRole))) {
        // No page builds it: what a read delivered, else the node's data,
        // else (an item known by its title only) its title as the name.
        if (element->availableOperations() & Operation::ReadElement) {
            element->performOperation(Operation::ReadElement, nullptr, 0);
            session.waitForTasks();
        }
        const QJsonValue read = session.readData(element);
        if (read.isObject())
            return read;
        if (element->elementData())
            return ElementDataJson::toJson(*element->elementData());
        return ElementDataJson::toJson(ElementData(element->title()));
    }
    // The page's data built from the read (or from a list read of this
    // command that holds it), without filling the page: a read and a fill
    // per user made an export of many users slow.
    bool failed = false;
    if (const std::unique_ptr<ElementData> data = session.readThroughPage(element, &failed))
        return ElementDataJson::toJson(*data);
    if (failed)
        return QJsonValue(QJsonValue::Null);
    ViewEditElementWidget *page = session.openEditPage(element, error);
    if (!page)
        return QJsonValue(QJsonValue::Null);
    session.forgetRead(element);
    const std::unique_ptr<ElementData> data(page->exportElementData());
    return data ? QJsonValue(ElementDataJson::toJson(*data)) : QJsonValue(QJsonValue::Null);
}

QJsonObject ConsoleSettings::exportDocument(ScriptSession &session, const QList<TreeNode *> &roots, const QString &path)
{
    QList<Element *> settings;
    QList<Element *> lists;
    for (TreeNode *root : roots)
        collect(root, &settings, &lists);

    // The values gathered in key order first: a JSON object moves all the
    // keys after the place of each one inserted or removed, which made the
    // document of 10,000 users take seconds.
    QMap<QString, QJsonValue> byKey;
    QSet<QString> items;
    session.prefetchThroughPages(settings);
    for (Element *element : qAsConst(settings)) {
        QString error;
        const QJsonValue value = currentSetting(session, element, &error);
        if (!error.isEmpty())
            session.fail(ScriptSession::UsageError, error);
        if (!value.isObject())
            continue;
        const QString key = settingPath(element, &session.nodeIndex());
        byKey.insert(key, value);
        if (isListWithoutCreate(qobject_cast<const Element *>(element->parentNode())))
            items.insert(key);
    }
    const auto objectOf = [&byKey](const QSet<QString> &leftOut) {
        QJsonObject object;
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
            if (!leftOut.contains(it.key()))
                object.insert(it.key(), it.value());
        }
        return object;
    };
    const QJsonObject values = objectOf(repeatedItemsOf(byKey, items));
    QJsonArray listPaths;
    for (Element *list : qAsConst(lists))
        listPaths.append(settingPath(list, &session.nodeIndex()));

    QJsonObject document;
    document.insert(QStringLiteral("format"), formatName());
    document.insert(QStringLiteral("version"), 1);
    document.insert(QStringLiteral("path"), path);
    document.insert(QStringLiteral("lists"), listPaths);
    document.insert(QStringLiteral("settings"), values);
    return document;
}

QStringList ConsoleSettings::differingFields(const QJsonObject &current, const QJsonObject &wanted)
{
    QStringList fields;
    QStringList keys = current.keys() + wanted.keys();
    keys.removeDuplicates();
    keys.sort();
    for (const QString &key : qAsConst(keys)) {
        if (key == QLatin1String("properties")) {
            const QJsonObject a = current.value(key).toObject();
            const QJsonObject b = wanted.value(key).toObject();
            QStringList names = a.keys() + b.keys();
            names.removeDuplicates();
            names.sort();
            for (const QString &name : qAsConst(names)) {
                if (a.value(name) != b.value(name))
                    fields.append(QStringLiteral("properties.") + name);
            }
        } else if (current.value(key) != wanted.value(key)) {
            // A list of rows (the file systems of the clean-memory policy)
            // names each row that differs, so that a plan says which.
            const QJsonArray a = current.value(key).toArray();
            const QJsonArray b = wanted.value(key).toArray();
            const auto isRow = [](const QJsonValue &value) { return value.isObject(); };
            if (!a.isEmpty() && a.size() == b.size() && std::all_of(a.begin(), a.end(), isRow)
                && std::all_of(b.begin(), b.end(), isRow)) {
                for (int i = 0; i < a.size(); ++i) {
                    if (a.at(i) != b.at(i))
                        fields.append(QStringLiteral("%1[%2]").arg(key).arg(i));
                }
            } else {
                fields.append(key);
            }
        }
    }
    return fields;
}

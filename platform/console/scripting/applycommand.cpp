#include "console.h"
#include "consolesettings.h"
#include "element.h"
#include "elementdata.h"
#include "elementdatajson.h"
#include "localaccountselement.h"
#include "nodeindex.h"
#include "nodepath.h"
#include "scriptcommand.h"
#include "scriptsession.h"
#include "vieweditelementwidget.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// One step of the plan.
struct Step
{
    enum Action { Create, Update, Remove, Unchanged, Skip };
    Action action = Unchanged;
    QString path;
    QPointer<Element> element;   // update, remove
    QPointer<Element> container; // create
    std::shared_ptr<ElementData> data;
    QStringList fields;
    // Why the step cannot be made; code is the exit code it gives.
    QString refusal;
    // What the page said of the data now (checked again when the step is made).
    QString note;
    // The message that names an entry nothing here can make.
    QString unplaced;
    // Why a step of --missing skip is skipped.
    QString skipped;
    // What the page said when the data was put into it: a refusal unless
    // the data names what an earlier step of the plan makes.
    QString pageRefusal;
    // The data as the document gives it (creates and updates), or as the
    // page shows it (removes): what the step's item names.
    QJsonObject json;
    int code = ScriptSession::Success;
};

// The parts of a settings document that apply takes.
struct Document
{
    QJsonObject settings;
    QStringList lists;
    QString path;
};

QString actionName(Step::Action action)
{
    switch (action) {
    case Step::Create:
        return QStringLiteral("create");
    case Step::Update:
        return QStringLiteral("update");
    case Step::Remove:
        return QStringLiteral("remove");
    case Step::Skip:
        return QStringLiteral("skip");
    case Step::Unchanged:
        break;
    }
    return QStringLiteral("unchanged");
}

QJsonObject stepJson(const Step &step)
{
    QJsonObject object;
    object.insert(QStringLiteral("path"), step.path);
    object.insert(QStringLiteral("action"), actionName(step.action));
    if (step.action == Step::Create || step.action == Step::Update)
        object.insert(QStringLiteral("fields"), QJsonArray::fromStringList(step.fields));
    if (!step.refusal.isEmpty())
        object.insert(QStringLiteral("refused"), step.refusal);
    if (step.action == Step::Skip)
        object.insert(QStringLiteral("skipped"), step.skipped);
    if (!step.note.isEmpty())
        object.insert(QStringLiteral("note"), step.note);
    return object;
}

QString parentPath(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? path.left(slash) : QString();
}

// An element whose settings its page edits: ordinary elements and
// supplements with a view-and-edit page. Such an element offers no update
// (64) to a user who may not change it; it still takes one, which the
// rights check then refuses.
bool takesUpdates(const Element *element)
{
    if (element->availableOperations() & Operation::Update)
        return true;
    if (element->isEditable())
        return false; // editable, yet no update: a page that only shows
    return (element->kind() == Element::OrdinaryKind || element->kind() == Element::SupplementKind)
           && qobject_cast<ViewEditElementWidget *>(element->elementWidget(ViewEditRole));
}

// The page's view of a setting before and after it takes wanted: what an
// update would change. A change of an element this user may not change is
// refused; the same data as now is "unchanged" for anyone.
void planUpdate(ScriptSession &session, Step *step)
{
    step->action = Step::Update;
    QString error;
    auto *page = qobject_cast<ViewEditElementWidget *>(step->element->elementWidget(ViewEditRole));
    if (!page) {
        step->code = ScriptSession::UsageError;
        step->refusal = QCoreApplication::translate("ScriptSession", "no page to edit it in");
        return;
    }
    // The same data as the document's is no change: known from the read
    // (or a list read) without filling the page, where the page builds its
    // data from a read. Other data goes through the page.
    bool failed = false;
    if (const std::unique_ptr<ElementData> now = session.readThroughPage(step->element, &failed, true)) {
        // The document's own JSON first: an export's entry is in the form
        // toJson() writes, so it seldom needs writing anew.
        const QJsonObject current = ElementDataJson::toJson(*now);
        if (current == step->json || current == ElementDataJson::toJson(*step->data)) {
            step->action = Step::Unchanged;
            return;
        }
    } else if (failed) {
        step->code = ScriptSession::TaskFailed;
        step->refusal = QCoreApplication::translate("ScriptSession", "it could not be read");
        return;
    }
    page = session.openEditPage(step->element, &error);
    if (!page) {
        step->code = ScriptSession::TaskFailed;
        step->refusal = error.isEmpty() ? QCoreApplication::translate("ScriptSession", "it could not be read") : error;
        return;
    }
    session.forgetRead(step->element);
    const std::unique_ptr<ElementData> before(page->exportElementData());
    QString reason;
    if (!page->loadElementData(*step->data, &reason)) {
        // The data may name what an earlier step creates (a label naming a
        // new category): decided once the plan's order is known.
        step->fields
            = ConsoleSettings::differingFields(ElementDataJson::toJson(*before), ElementDataJson::toJson(*step->data));
        step->pageRefusal = reason;
    } else {
        const std::unique_ptr<ElementData> after(page->exportElementData());
        step->fields
            = ConsoleSettings::differingFields(ElementDataJson::toJson(*before), ElementDataJson::toJson(*after));
        // The page shows what was read again when the change is made.
        page->setUnchanged();
    }
    if (step->fields.isEmpty()) {
        step->action = Step::Unchanged;
        step->pageRefusal.clear();
        return;
    }
    if (const int refused = session.checkChange(step->element, step->element, Operation::Update)) {
        step->code = refused;
        step->refusal = QCoreApplication::translate("ScriptSession", "not editable by this user");
        step->pageRefusal.clear();
    }
}

// The create page's view of the new item's data: what it would refuse.
void checkCreate(ScriptSession &session, Step *step)
{
    QString error;
    ViewEditElementWidget *page = step->container ? session.openCreatePage(step->container, &error) : nullptr;
    if (!page) {
        step->code = ScriptSession::UsageError;
        step->refusal = error;
        return;
    }
    QString reason;
    if (!page->loadElementData(*step->data, &reason))
        step->pageRefusal
            = reason.isEmpty() ? QCoreApplication::translate("ScriptSession", "the page refused the data") : reason;
}

// What a step's item is called where other items name it: the data's name,
// else the last segment of its path.
QString itemName(const Step &step)
{
    const QString name = step.data ? step.data->name() : QString();
    return name.isEmpty() ? step.path.mid(step.path.lastIndexOf(QLatin1Char('/')) + 1) : name;
}

// The texts of a setting's data (lists and properties included) but its
// own kind and name: the names of other items it may hold.
void collectTexts(const QJsonValue &value, QStringList *texts)
{
    if (value.isString()) {
        texts->append(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectTexts(item, texts);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectTexts(it.value(), texts);
    }
}

QStringList namedTexts(const QJsonObject &data)
{
    QStringList texts;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (it.key() != QLatin1String("kind") && it.key() != QLatin1String("name"))
            collectTexts(it.value(), &texts);
    }
    return texts;
}

// MAC categories and levels are named by their digits and numbers, in
// labels of users, services and device records alike: every other item may
// name them.
bool isMacItem(const Step &step)
{
    return step.json.value(QStringLiteral("kind")).toString() == QLatin1String("MacElementData");
}

// The steps in an order in which each comes after those it names (edges:
// pairs (first, then)), else in their given order; a cycle keeps the given
// order. Linear in the steps and edges.
QList<Step> orderedByEdges(const QList<Step> &steps, const QVector<QPair<int, int>> &edges)
{
    QVector<QVector<int>> next(steps.size());
    QVector<int> waiting(steps.size(), 0);
    for (const auto &edge : edges) {
        next[edge.first].append(edge.second);
        ++waiting[edge.second];
    }
    std::set<int> ready;
    std::set<int> left;
    for (int i = 0; i < steps.size(); ++i) {
        left.insert(i);
        if (waiting.at(i) == 0)
            ready.insert(i);
    }
    QList<Step> ordered;
    while (!left.empty()) {
        // A cycle: the first of what is left goes next.
        const int index = ready.empty() ? *left.begin() : *ready.begin();
        ready.erase(index);
        left.erase(index);
        ordered.append(steps.at(index));
        for (const int after : next.at(index)) {
            if (--waiting[after] == 0 && left.count(after))
                ready.insert(after);
        }
    }
    return ordered;
}

// Edges from each step that a step of steps names to the steps naming it;
// *named gets, per step, whether it names one (every step but a MAC item
// may name a MAC item).
QVector<QPair<int, int>> namingEdges(const QList<Step> &steps, QVector<bool> *named)
{
    QHash<QString, QVector<int>> byName;
    QVector<int> macItems;
    for (int i = 0; i < steps.size(); ++i) {
        byName[itemName(steps.at(i))].append(i);
        if (isMacItem(steps.at(i)))
            macItems.append(i);
    }
    QVector<QPair<int, int>> edges;
    named->fill(false, steps.size());
    for (int i = 0; i < steps.size(); ++i) {
        const Step &step = steps.at(i);
        if (isMacItem(step))
            continue;
        QSet<int> targets;
        for (const QString &text : namedTexts(step.json)) {
            for (const int target : byName.value(text)) {
                if (target != i)
                    targets.insert(target);
            }
        }
        for (const int target : qAsConst(targets))
            edges.append({target, i});
        // The MAC items are ordered as a whole (dependencyOrder()), not
        // by an edge to each: 20,000 records would take as many edges per
        // new category.
        (*named)[i] = !targets.isEmpty() || !macItems.isEmpty();
    }
    return edges;
}

// The plan's order: creates, each after what it names among them; updates
// (which may name what the creates make); removals, each after the items
// that name it are gone; what stays unchanged last. *namesNew gets the
// paths of the creates and updates that name an item a create makes.
QList<Step> dependencyOrder(const QList<Step> &steps, QSet<QString> *namesNew)
{
    QList<Step> creates;
    QList<Step> updates;
    QList<Step> removes;
    QList<Step> unchanged;
    for (const Step &step : steps) {
        switch (step.action) {
        case Step::Create:
            creates.append(step);
            break;
        case Step::Update:
            updates.append(step);
            break;
        case Step::Remove:
            removes.append(step);
            break;
        case Step::Unchanged:
        case Step::Skip:
            unchanged.append(step);
            break;
        }
    }
    // MAC categories and levels are made before, and removed after, every
    // other item.
    std::stable_partition(creates.begin(), creates.end(), isMacItem);
    std::stable_partition(removes.begin(), removes.end(), [](const Step &step) { return !isMacItem(step); });
    QVector<bool> named;
    const QVector<QPair<int, int>> createEdges = namingEdges(creates, &named);
    for (int i = 0; i < creates.size(); ++i) {
        if (named.at(i))
            namesNew->insert(creates.at(i).path);
    }
    if (!creates.isEmpty()) {
        // An update may name any of them.
        for (const Step &update : qAsConst(updates))
            namesNew->insert(update.path);
    }
    // A removal goes after the removals of the items that name it: the
    // edges the other way round.
    QVector<QPair<int, int>> removeEdges = namingEdges(removes, &named);
    for (auto &edge : removeEdges)
        edge = {edge.second, edge.first};
    return orderedByEdges(creates, createEdges) + updates + orderedByEdges(removes, removeEdges) + unchanged;
}

// Carries out one step; false when it failed (the reason is in *reason or
// in the tasks).
bool carryOut(ScriptSession &session, const Step &step, QString *reason)
{
    const int first = session.taskCount();
    switch (step.action) {
    case Step::Create: {
        ViewEditElementWidget *page = step.container ? session.openCreatePage(step.container, reason) : nullptr;
        if (!page || !session.applyOnPage(page, *step.data, reason))
            return false;
        break;
    }
    case Step::Update: {
        ViewEditElementWidget *page = step.element ? session.openEditPage(step.element, reason) : nullptr;
        if (!page)
            return false;
        session.forgetRead(step.element);
        if (!session.applyOnPage(page, *step.data, reason))
            return false;
        break;
    }
    case Step::Remove:
        if (!step.element)
            return false;
        session.select(step.element);
        step.element->performOperation(Operation::Remove, nullptr, 0);
        break;
    case Step::Unchanged:
    case Step::Skip:
        return true;
    }
    session.waitForTasks();
    return !session.tasksFailedSince(first);
}

// The settings, lists and path of a settings document; false with *error
// set when the document is not of that form. Nothing is planned from a
// document that says nothing of what it covers: its settings are an object
// of objects, its lists (the lists whose other items go) paths.
bool readDocument(const QJsonObject &document, Document *read, QString *error)
{
    const QJsonValue settings = document.value(QStringLiteral("settings"));
    if (!settings.isObject()) {
        *error
            = QCoreApplication::translate("ScriptSession", "\"settings\" must be an object of settings keyed by path");
        return false;
    }
    read->settings = settings.toObject();
    for (auto it = read->settings.begin(); it != read->settings.end(); ++it) {
        if (!it.value().isObject()) {
            *error = QCoreApplication::translate("ScriptSession", "the setting \"%1\" must be an object").arg(it.key());
            return false;
        }
    }
    const QJsonValue lists = document.value(QStringLiteral("lists"));
    if (!lists.isUndefined() && !lists.isArray()) {
        *error = QCoreApplication::translate("ScriptSession", "\"lists\" must be a list of paths");
        return false;
    }
    for (const QJsonValue &list : lists.toArray()) {
        if (!list.isString() || list.toString().isEmpty()) {
            *error = QCoreApplication::translate("ScriptSession", "\"lists\" must be a list of paths");
            return false;
        }
        read->lists.append(list.toString());
    }
    const QJsonValue path = document.value(QStringLiteral("path"));
    if (!path.isUndefined() && !path.isString()) {
        *error = QCoreApplication::translate("ScriptSession", "\"path\" must be a path");
        return false;
    }
    read->path = path.toString();
    return true;
}

bool isUnder(TreeNode *node, const TreeNode *top)
{
    for (; node; node = node->parentNode()) {
        if (node == top)
            return true;
    }
    return false;
}

// The lists of the document whose items it does not hold go: the lists it
// names, each under its path. False after the error was printed.
bool coveredLists(ScriptSession &session, const Document &document, QList<Element *> *lists)
{
    TreeNode *top = nullptr;
    if (!document.path.isEmpty() && !(top = session.resolve(document.path, NodePath::ReadAlongPath)))
        return false;
    for (const QString &path : document.lists) {
        auto *list = qobject_cast<Element *>(session.resolve(path, NodePath::ReadAlongAndLast));
        if (!list)
            return false;
        if (top && !isUnder(list, top)) {
            session.fail(
                ScriptSession::UsageError,
                QCoreApplication::translate("ScriptSession", "the list \"%1\" is not under the document's path \"%2\"")
                    .arg(path, document.path));
            return false;
        }
        lists->append(list);
    }
    return true;
}

// The removals of the items of list that the document does not hold; a
// warning in *warnings when they are all of its items.
void planRemovals(ScriptSession &session, Element *list, const QJsonObject &settings, QList<Step> *steps,
                  QStringList *warnings)
{
    // Reading an item may replace nodes of the list.
    QList<QPointer<Element>> children;
    for (TreeNode *child : list->childNodes()) {
        if (auto *item = qobject_cast<Element *>(child))
            children.append(item);
    }
    int removed = 0;
    int items = 0;
    for (const QPointer<Element> &item : qAsConst(children)) {
        if (!item)
            continue;
        ++items;
        const QString path = ConsoleSettings::settingPath(item, &session.nodeIndex());
        if (settings.contains(path))
            continue;
        Step step;
        step.action = Step::Remove;
        step.path = path;
        step.element = item;
        // What the item names (a device record its rules) is in what its
        // page shows, not always in the node's data.
        QString error;
        step.json = ConsoleSettings::currentSetting(session, item, &error).toObject();
        if (!item)
            continue;
        if (const int refused = session.checkChange(item, item, Operation::Remove)) {
            step.code = refused;
            step.refusal = QCoreApplication::translate("ScriptSession", "not removable by this user");
        }
        steps->append(step);
        ++removed;
    }
    if (removed > 0 && removed == items) {
        warnings->append(QCoreApplication::translate(
                             "ScriptSession", "the plan removes every item of \"%1\" (%n items)", nullptr, removed)
                             .arg(ConsoleSettings::settingPath(list, &session.nodeIndex())));
    }
}

// The page refusals of the ordered plan: the data of a step that names
// nothing a step before it makes is refused now, as the real run would
// refuse it; the others are checked again when their step is made.
void settlePageRefusals(ScriptSession &session, QList<Step> *steps, const QSet<QString> &namesNew)
{
    for (Step &step : *steps) {
        if (step.action == Step::Create && step.refusal.isEmpty())
            checkCreate(session, &step);
        if (step.pageRefusal.isEmpty())
            continue;
        if (namesNew.contains(step.path)) {
            step.note = step.pageRefusal;
        } else {
            step.code = ScriptSession::TaskFailed;
            step.refusal = step.pageRefusal;
        }
        step.pageRefusal.clear();
    }
}

// What the command line of apply asks after the file.
struct ApplyOptions
{
    bool check = false;
    // --missing skip: entries of accounts this system lacks are skipped.
    bool skipMissing = false;
};

// FILE [--check] [--missing fail|skip], the options in any order after FILE.
bool parseApplyOptions(const QStringList &arguments, ApplyOptions *options)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--check")) {
            options->check = true;
        } else if (argument == QLatin1String("--missing") && i + 1 < arguments.size()
                   && (arguments.at(i + 1) == QLatin1String("skip") || arguments.at(i + 1) == QLatin1String("fail"))) {
            options->skipMissing = arguments.at(++i) == QLatin1String("skip");
        } else {
            return false;
        }
    }
    return true;
}

// With --missing skip, an entry that nothing here can make because it lies
// under a user or group this system lacks (the deepest node of its path
// that is there is the list of users or groups) becomes a skipped step:
// the same document then serves hosts with different accounts. Entries
// missing for any other reason (a plug-in not loaded, a list that takes no
// new items) still stop the plan.
bool skipMissingAccount(const QList<TreeNode *> &tops, const ApplyOptions &options, Step *step)
{
    if (!options.skipMissing || step->unplaced.isEmpty())
        return false;
    if (!qobject_cast<LocalAccountsElement *>(NodePath::reach(tops, step->path)))
        return false;
    step->action = Step::Skip;
    step->code = ScriptSession::Success;
    step->skipped = step->refusal;
    step->refusal.clear();
    step->fields.clear();
    return true;
}

} // namespace

// apply FILE [--check] [--missing fail|skip]: the plan that brings the
// settings to those of an exported document (ConsoleSettings), then,
// without --check, the plan carried out through the pages as create,
// update and remove do, in dependency order (what an item names is made
// before it and removed after it), stopping at the first failure. The plan
// refuses what the pages refuse, with --check too.
namespace {

// The settings document of FILE, checked for its form; false after the
// usage error was printed (*code).
bool loadDocument(ScriptSession &session, const QString &fileName, Document *document, int *code)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *code = session.fail(
            ScriptSession::UsageError,
            QCoreApplication::translate("ScriptSession", "cannot read \"%1\": %2").arg(fileName, file.errorString()));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject()) {
        *code = session.fail(ScriptSession::UsageError,
                             QCoreApplication::translate("ScriptSession", "\"%1\" is no JSON object: %2")
                                 .arg(fileName, parseError.errorString()));
        return false;
    }
    const QJsonObject documentJson = json.object();
    if (documentJson.value(QStringLiteral("format")).toString() != ConsoleSettings::formatName()
        || documentJson.value(QStringLiteral("version")).toInt() != 1) {
        *code = session.fail(
            ScriptSession::UsageError,
            QCoreApplication::translate("ScriptSession", "\"%1\" is no settings document of version 1 (made by export)")
                .arg(fileName));
        return false;
    }
    QString documentError;
    if (!readDocument(documentJson, document, &documentError)) {
        *code = session.fail(ScriptSession::UsageError,
                             QCoreApplication::translate("ScriptSession", "\"%1\": %2").arg(fileName, documentError));
        return false;
    }
    return true;
}

// The data of each entry, and the entries that are items of lists without
// create; false after the usage error was printed (*code).
bool readEntries(ScriptSession &session, const QList<TreeNode *> &tops, const QJsonObject &settings,
                 QMap<QString, std::shared_ptr<ElementData>> *data, QSet<QString> *items, int *code)
{
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        QString error;
        std::unique_ptr<ElementData> entry(ElementDataJson::fromJson(it.value().toObject(), &error));
        if (!entry) {
            *code = session.fail(ScriptSession::UsageError,
                                 QCoreApplication::translate("ScriptSession", "invalid element data for \"%1\": %2")
                                     .arg(it.key(), error));
            return false;
        }
        data->insert(it.key(), std::move(entry));
        const QString parent = parentPath(it.key());
        if (!parent.isEmpty()
            && ConsoleSettings::isListWithoutCreate(qobject_cast<const Element *>(
                NodePath::resolve(tops, parent, NodePath::ReadAlongAndLast, nullptr, &session.nodeIndex()))))
            items->insert(it.key());
    }
    return true;
}

// The node of the entry at path, found as planEntry() finds it; null when
// it is not there.
TreeNode *existingEntry(ScriptSession &session, const QList<TreeNode *> &tops, const QString &path)
{
    const QString parent = parentPath(path);
    if (parent.isEmpty())
        return NodePath::resolve(tops, path, NodePath::ReadAlongPath, nullptr, &session.nodeIndex());
    TreeNode *parentNode = NodePath::resolve(tops, parent, NodePath::ReadAlongAndLast, nullptr, &session.nodeIndex());
    return parentNode ? session.nodeIndex().pick(parentNode, path.mid(parent.size() + 1)) : nullptr;
}

// The step of one entry: an update (or unchanged) of what is there, a
// create in its list, or a refusal for what nothing here can make (skipped
// with --missing skip where an account is missing, with a warning in
// *skippedWarnings). The entry is found just before its step is planned:
// planning reads, and a read may replace the nodes of a list.
Step planEntry(ScriptSession &session, const QList<TreeNode *> &tops, const ApplyOptions &options, const QString &path,
               const std::shared_ptr<ElementData> &data, const QJsonObject &settings, QStringList *skippedWarnings)
{
    Step step;
    step.path = path;
    step.data = data;
    step.json = settings.value(step.path).toObject();
    const QString parent = parentPath(step.path);
    QString missing;
    TreeNode *parentNode = nullptr;
    TreeNode *node = nullptr;
    if (parent.isEmpty()) {
        node = NodePath::resolve(tops, step.path, NodePath::ReadAlongPath, &missing, &session.nodeIndex());
    } else {
        parentNode = NodePath::resolve(tops, parent, NodePath::ReadAlongAndLast, &missing, &session.nodeIndex());
        if (parentNode)
            node = session.nodeIndex().pick(parentNode, step.path.mid(parent.size() + 1));
    }
    if (auto *element = qobject_cast<Element *>(node)) {
        step.element = element;
        // An item that takes no update is there, and that is all it can be.
        if (takesUpdates(element))
            planUpdate(session, &step);
        return step;
    }
    step.action = Step::Create;
    step.fields = ConsoleSettings::differingFields(QJsonObject(), step.json);
    auto *container = qobject_cast<Element *>(parentNode);
    if (!ConsoleSettings::isList(container)) {
        // Nothing here can make it: the plan names every such entry and
        // is not begun.
        step.code = ScriptSession::UsageError;
        if (!missing.isEmpty()) {
            step.refusal = QCoreApplication::translate("ScriptSession", "not there: %1").arg(missing);
            step.unplaced
                = QCoreApplication::translate("ScriptSession", "\"%1\" is not there: %2").arg(step.path, missing);
        } else {
            step.refusal
                = QCoreApplication::translate("ScriptSession", "not there, and \"%1\" takes no new items").arg(parent);
            step.unplaced
                = QCoreApplication::translate("ScriptSession", "\"%1\" is not there and \"%2\" takes no new items")
                      .arg(step.path, parent);
        }
        if (skipMissingAccount(tops, options, &step))
            skippedWarnings->append(QCoreApplication::translate("ScriptSession", "skipped: %1").arg(step.unplaced));
        return step;
    }
    step.container = container;
    if (ElementWidget *page = container->elementWidget(CreateRole)) {
        if (const int refused = session.checkChange(page, container, Operation::Create)) {
            step.code = refused;
            step.refusal = QCoreApplication::translate("ScriptSession", "not editable by this user");
        }
    }
    return step;
}

// Prints the plan's refusals and warnings and puts the plan into result;
// the exit code of the first refusal, or Success.
int reportPlan(ScriptSession &session, const QList<Step> &steps, const ApplyOptions &options,
               const QStringList &warnings, QJsonObject *result)
{
    QJsonArray plan;
    QJsonArray skipped;
    int refusedCode = ScriptSession::Success;
    bool refusalShown = false;
    for (const Step &step : qAsConst(steps)) {
        plan.append(stepJson(step));
        if (step.action == Step::Skip)
            skipped.append(step.path);
        if (step.refusal.isEmpty())
            continue;
        if (refusedCode == ScriptSession::Success)
            refusedCode = step.code;
        // Every entry that has no place is named; of the other refusals
        // (most often all the steps of a user who may change nothing) the
        // first.
        if (!step.unplaced.isEmpty()) {
            session.fail(step.code, step.unplaced);
        } else if (!refusalShown) {
            refusalShown = true;
            session.fail(step.code, QCoreApplication::translate("ScriptSession", "\"%1\" cannot be changed: %2")
                                        .arg(step.path, step.refusal));
        }
    }
    result->insert(QStringLiteral("plan"), plan);
    if (options.skipMissing)
        result->insert(QStringLiteral("skipped"), skipped);
    if (!warnings.isEmpty()) {
        result->insert(QStringLiteral("warnings"), QJsonArray::fromStringList(warnings));
        for (const QString &warning : qAsConst(warnings))
            session.fail(ScriptSession::Success,
                         QCoreApplication::translate("ScriptSession", "warning: %1").arg(warning));
    }
    return refusedCode;
}

// Carries the plan out step by step; the first failed step ends it.
int carryOutPlan(ScriptSession &session, const QList<Step> &steps, QJsonObject *result)
{
    QJsonArray applied;
    for (const Step &step : qAsConst(steps)) {
        if (step.action == Step::Unchanged || step.action == Step::Skip)
            continue;
        QString reason;
        if (!carryOut(session, step, &reason)) {
            QJsonObject failed;
            failed.insert(QStringLiteral("path"), step.path);
            failed.insert(QStringLiteral("action"), actionName(step.action));
            if (!reason.isEmpty()) {
                failed.insert(QStringLiteral("reason"), reason);
                session.fail(ScriptSession::TaskFailed,
                             QCoreApplication::translate("ScriptSession", "\"%1\": %2").arg(step.path, reason));
            }
            result->insert(QStringLiteral("applied"), applied);
            result->insert(QStringLiteral("failed"), failed);
            return qMax(session.finish(*result), int(ScriptSession::TaskFailed));
        }
        applied.append(step.path);
    }
    result->insert(QStringLiteral("applied"), applied);
    return session.finish(*result);
}

} // namespace

int runApplyCommand(ScriptSession &session, const QStringList &arguments)
{
    ApplyOptions options;
    if (!parseApplyOptions(arguments, &options))
        return session.fail(
            ScriptSession::UsageError,
            QCoreApplication::translate("ScriptSession",
                                        "usage: tesk-console [OPTIONS] apply FILE [--check] [--missing fail|skip]"));
    int code = ScriptSession::Success;
    Document document;
    if (!loadDocument(session, arguments.first(), &document, &code))
        return code;
    const QJsonObject &settings = document.settings;

    session.openTree();
    QMap<QString, std::shared_ptr<ElementData>> data;
    QSet<QString> items;
    // The top nodes stay while the plan is made; the nodes below them may be
    // replaced by reads.
    const QList<TreeNode *> tops = session.console().topNodes();
    if (!readEntries(session, tops, settings, &data, &items, &code))
        return code;
    QList<Element *> lists;
    if (!coveredLists(session, document, &lists))
        return ScriptSession::UsageError;
    // A document of an older export holds such an item besides the setting
    // that makes it (a user's capabilities on the user's node too): that
    // setting's step makes it where it is missing.
    const QSet<QString> repeated = ConsoleSettings::repeatedItems(settings, items);

    // The reads the plan makes of the settings there now, all at once.
    QList<Element *> present;
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        if (repeated.contains(it.key()))
            continue;
        if (auto *element = qobject_cast<Element *>(existingEntry(session, tops, it.key())))
            if (takesUpdates(element))
                present.append(element);
    }
    session.prefetchThroughPages(present, true);

    QList<Step> steps;
    QStringList warnings;
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        if (!repeated.contains(it.key()))
            steps.append(planEntry(session, tops, options, it.key(), it.value(), settings, &warnings));
    }
    // Items of the document's lists that it does not hold go.
    for (Element *list : qAsConst(lists))
        planRemovals(session, list, settings, &steps, &warnings);

    QSet<QString> namesNew;
    steps = dependencyOrder(steps, &namesNew);
    settlePageRefusals(session, &steps, namesNew);

    QJsonObject result;
    const int refusedCode = reportPlan(session, steps, options, warnings, &result);
    if (options.check)
        return qMax(session.finish(result), refusedCode);
    // A plan with a step that cannot be made is not begun: nothing changes.
    if (refusedCode != ScriptSession::Success) {
        result.insert(QStringLiteral("applied"), QJsonArray());
        return qMax(session.finish(result), refusedCode);
    }
    return carryOutPlan(session, steps, &result);
}

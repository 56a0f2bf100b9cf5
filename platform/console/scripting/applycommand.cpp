#include "console.h"
#include "consolesettings.h"
#include "element.h"
#include "elementdata.h"
#include "elementdatajson.h"
#include "scriptcommand.h"
#include "scriptsession.h"
#include "vieweditelementwidget.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

// One step of the plan.
struct Step {
    enum Action { Create, Update, Remove, Unchanged };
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
    int code = ScriptSession::Success;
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
    if (!step.note.isEmpty())
        object.insert(QStringLiteral("note"), step.note);
    return object;
}

QString parentPath(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? path.left(slash) : QString();
}

// The page's view of a setting before and after it takes wanted: what an
// update would change.
void planUpdate(ScriptSession &session, Step *step)
{
    if (const int refused = session.checkChange(step->element, step->element, Operation::Update)) {
        step->action = Step::Update;
        step->code = refused;
        step->refusal = QCoreApplication::translate("ScriptSession", "not editable by this user");
        return;
    }
    QString error;
    auto *page = qobject_cast<ViewEditElementWidget *>(step->element->elementWidget(ViewEditRole));
    if (!page) {
        step->action = Step::Update;
        step->code = ScriptSession::UsageError;
        step->refusal = QCoreApplication::translate("ScriptSession", "no page to edit it in");
        return;
    }
    page = session.openEditPage(step->element, &error);
    if (!page) {
        step->action = Step::Update;
        step->code = ScriptSession::TaskFailed;
        step->refusal = error.isEmpty() ? QCoreApplication::translate("ScriptSession", "it could not be read") : error;
        return;
    }
    session.forgetRead(step->element);
    const std::unique_ptr<ElementData> before(page->exportElementData());
    QString reason;
    if (!page->loadElementData(*step->data, &reason)) {
        // The data may name what an earlier step creates (a label naming a
        // new category): the page checks it again when the step is made.
        step->fields = ConsoleSettings::differingFields(ElementDataJson::toJson(*before),
                                                        ElementDataJson::toJson(*step->data));
        step->action = step->fields.isEmpty() ? Step::Unchanged : Step::Update;
        step->note = reason;
        return;
    }
    const std::unique_ptr<ElementData> after(page->exportElementData());
    step->fields = ConsoleSettings::differingFields(ElementDataJson::toJson(*before), ElementDataJson::toJson(*after));
    step->action = step->fields.isEmpty() ? Step::Unchanged : Step::Update;
    // The page shows what was read again when the change is made.
    page->setUnchanged();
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
        return true;
    }
    session.waitForTasks();
    return !session.tasksFailedSince(first);
}

} // namespace

// apply FILE [--check]: the plan that brings the settings to those of an
// exported document (ConsoleSettings), then, without --check, the plan
// carried out through the pages as create, update and remove do, in the
// order creates, updates, removes, stopping at the first failure.
int runApplyCommand(ScriptSession &session, const QStringList &arguments)
{
    const bool check = arguments.size() == 2;
    if (check && arguments.at(1) != QLatin1String("--check"))
        return session.fail(ScriptSession::UsageError, QCoreApplication::translate("ScriptSession", "usage: tesk-console [OPTIONS] apply FILE [--check]"));

    QFile file(arguments.first());
    if (!file.open(QIODevice::ReadOnly))
        return session.fail(ScriptSession::UsageError,
                            QCoreApplication::translate("ScriptSession", "cannot read \"%1\": %2").arg(arguments.first(), file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject())
        return session.fail(ScriptSession::UsageError, QCoreApplication::translate("ScriptSession", "\"%1\" is no JSON object: %2")
                                                          .arg(arguments.first(), parseError.errorString()));
    const QJsonObject document = json.object();
    if (document.value(QStringLiteral("format")).toString() != ConsoleSettings::formatName()
        || document.value(QStringLiteral("version")).toInt() != 1)
        return session.fail(ScriptSession::UsageError,
                            QCoreApplication::translate("ScriptSession", "\"%1\" is no settings document of version 1 (made by export)").arg(arguments.first()));
    const QJsonObject settings = document.value(QStringLiteral("settings")).toObject();

    session.openTree();
    const QList<TreeNode *> tops = session.console().topNodes();
    // The data of each entry, and the entries that are items of lists
    // without create.
    QMap<QString, std::shared_ptr<ElementData>> data;
    QSet<QString> items;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        QString error;
        std::unique_ptr<ElementData> entry(
            it.value().isObject() ? ElementDataJson::fromJson(it.value().toObject(), &error) : nullptr);
        if (!entry)
            return session.fail(ScriptSession::UsageError, QCoreApplication::translate("ScriptSession", "invalid element data for \"%1\": %2").arg(it.key(), error));
        data.insert(it.key(), std::move(entry));
        const QString parent = parentPath(it.key());
        if (!parent.isEmpty()
            && ConsoleSettings::isListWithoutCreate(
                qobject_cast<const Element *>(NodePath::resolve(tops, parent, NodePath::ReadAlongAndLast))))
            items.insert(it.key());
    }
    // A document of an older export holds such an item besides the setting
    // that makes it (a user's capabilities on the user's node too): that
    // setting's step makes it where it is missing.
    const QSet<QString> repeated = ConsoleSettings::repeatedItems(settings, items);

    // Each entry is found just before its step is planned: planning reads,
    // and a read may replace the nodes of a list.
    QList<Step> steps;
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        if (repeated.contains(it.key()))
            continue;
        Step step;
        step.path = it.key();
        step.data = it.value();
        const QString parent = parentPath(step.path);
        QString missing;
        TreeNode *parentNode = nullptr;
        TreeNode *node = nullptr;
        if (parent.isEmpty()) {
            node = NodePath::resolve(tops, step.path, NodePath::ReadAlongPath, &missing);
        } else {
            parentNode = NodePath::resolve(tops, parent, NodePath::ReadAlongAndLast, &missing);
            if (parentNode)
                node = NodePath::pick(parentNode->childNodes(), step.path.mid(parent.size() + 1));
        }
        if (auto *element = qobject_cast<Element *>(node)) {
            step.element = element;
            // An item that takes no update is there, and that is all it can be.
            if (element->availableOperations() & Operation::Update)
                planUpdate(session, &step);
            steps.append(step);
            continue;
        }
        step.action = Step::Create;
        step.fields = ConsoleSettings::differingFields(QJsonObject(), settings.value(step.path).toObject());
        auto *container = qobject_cast<Element *>(parentNode);
        if (!ConsoleSettings::isList(container)) {
            // Nothing here can make it: the plan names every such entry and
            // is not begun.
            step.code = ScriptSession::UsageError;
            if (!missing.isEmpty()) {
                step.refusal = QCoreApplication::translate("ScriptSession", "not there: %1").arg(missing);
                step.unplaced = QCoreApplication::translate("ScriptSession", "\"%1\" is not there: %2").arg(step.path, missing);
            } else {
                step.refusal = QCoreApplication::translate("ScriptSession", "not there, and \"%1\" takes no new items").arg(parent);
                step.unplaced = QCoreApplication::translate("ScriptSession", "\"%1\" is not there and \"%2\" takes no new items").arg(step.path, parent);
            }
            steps.append(step);
            continue;
        }
        step.container = container;
        if (ElementWidget *page = container->elementWidget(CreateRole)) {
            if (const int refused = session.checkChange(page, container, Operation::Create)) {
                step.code = refused;
                step.refusal = QCoreApplication::translate("ScriptSession", "not editable by this user");
            }
        }
        steps.append(step);
    }
    // Items of the document's lists that it does not hold go.
    const QJsonArray lists = document.value(QStringLiteral("lists")).toArray();
    for (const QJsonValue &value : lists) {
        auto *list = qobject_cast<Element *>(session.resolve(value.toString(), NodePath::ReadAlongAndLast));
        if (!list)
            return ScriptSession::UsageError;
        for (TreeNode *child : list->childNodes()) {
            auto *item = qobject_cast<Element *>(child);
            const QString path = ConsoleSettings::settingPath(child);
            if (!item || settings.contains(path))
                continue;
            Step step;
            step.action = Step::Remove;
            step.path = path;
            step.element = item;
            if (const int refused = session.checkChange(item, item, Operation::Remove)) {
                step.code = refused;
                step.refusal = QCoreApplication::translate("ScriptSession", "not removable by this user");
            }
            steps.append(step);
        }
    }

    // Creates first (a label may name a new category), removes last (after
    // the labels that named an item were changed).
    std::stable_sort(steps.begin(), steps.end(), [](const Step &a, const Step &b) {
        const auto rank = [](Step::Action action) {
            return action == Step::Create ? 0 : action == Step::Update ? 1 : action == Step::Remove ? 2 : 3;
        };
        return rank(a.action) < rank(b.action);
    });
    QJsonArray plan;
    int refusedCode = ScriptSession::Success;
    bool refusalShown = false;
    for (const Step &step : qAsConst(steps)) {
        plan.append(stepJson(step));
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
            session.fail(step.code, QCoreApplication::translate("ScriptSession", "\"%1\" cannot be changed: %2").arg(step.path, step.refusal));
        }
    }
    QJsonObject result;
    result.insert(QStringLiteral("plan"), plan);
    if (check)
        return qMax(session.finish(result), refusedCode);
    // A plan with a step that cannot be made is not begun: nothing changes.
    if (refusedCode != ScriptSession::Success) {
        result.insert(QStringLiteral("applied"), QJsonArray());
        return qMax(session.finish(result), refusedCode);
    }

    QJsonArray applied;
    for (const Step &step : qAsConst(steps)) {
        if (step.action == Step::Unchanged)
            continue;
        QString reason;
        if (!carryOut(session, step, &reason)) {
            QJsonObject failed;
            failed.insert(QStringLiteral("path"), step.path);
            failed.insert(QStringLiteral("action"), actionName(step.action));
            if (!reason.isEmpty()) {
                failed.insert(QStringLiteral("reason"), reason);
                session.fail(ScriptSession::TaskFailed, QCoreApplication::translate("ScriptSession", "\"%1\": %2").arg(step.path, reason));
            }
            result.insert(QStringLiteral("applied"), applied);
            result.insert(QStringLiteral("failed"), failed);
            return qMax(session.finish(result), int(ScriptSession::TaskFailed));
        }
        applied.append(step.path);
    }
    result.insert(QStringLiteral("applied"), applied);
    return session.finish(result);
}

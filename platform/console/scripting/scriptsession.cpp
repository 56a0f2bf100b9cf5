#include "scriptsession.h"

#include "console.h"
#include "dialogwatcher.h"
#include "element.h"
#include "elementdatajson.h"
#include "elementwidget.h"
#include "jsonstream.h"
#include "listreadvalues.h"
#include "localaccountelement.h"
#include "localaccountselement.h"
#include "nodeindex.h"
#include "scriptcommand.h"
#include "taskobserver.h"
#include "vieweditelementwidget.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace {

QString operationName(OperationType code)
{
    switch (code) {
    case Operation::Create:
        return QStringLiteral("create");
    case Operation::ReadChildren:
    case Operation::ReadElement:
        return QStringLiteral("read");
    case Operation::Update:
        return QStringLiteral("update");
    case Operation::Remove:
        return QStringLiteral("remove");
    case Operation::Commit:
        return QStringLiteral("commit");
    default:
        return QStringLiteral("operation");
    }
}

} // namespace

ScriptSession::ScriptSession(Console &console, QTextStream &out, QTextStream &err, QObject *parent)
    : QObject(parent)
    , m_console(console)
    , m_out(out)
    , m_err(err)
    , m_dialogs(std::make_unique<DialogWatcher>())
    , m_stream(std::make_unique<JsonStream>(out, m_reads))
    , m_index(std::make_unique<NodeIndex>())
    , m_listReads(std::make_unique<ListReadValues>(*m_index))
{
    TaskObserver *observer = TaskObserver::instance(nullptr);
    // Tasks are listed in the order they were handed over, whatever the order
    // they end in, so the same command prints the same document.
    connect(observer, &TaskObserver::taskStarted, this, [this](const TaskDescription &description) {
        if (!m_taskRows.contains(description.serial))
            m_taskRows.insert(description.serial, m_tasks.size());
        m_tasks.append(description);
    });
    connect(observer, &TaskObserver::taskFinished, this, [this](const TaskDescription &description) {
        const auto row = m_taskRows.constFind(description.serial);
        if (row != m_taskRows.constEnd()) {
            m_tasks[*row] = description;
            return;
        }
        m_tasks.append(description);
    });
    connect(observer, &TaskObserver::readDelivered, this, &ScriptSession::recordRead);
    // Every widget asks, as it is made, to be polished at the next turn of
    // the event loop. A session drives its pages without showing them, so
    // that would only style, and make the lazy views of, widgets nobody
    // sees: the pages of all plug-ins, at the first task a command waits
    // for. A page shown later is polished when it is shown.
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
}

ScriptSession::~ScriptSession() = default;

int ScriptSession::run(const QString &command, const QStringList &arguments)
{
    const ScriptCommand *entry = ScriptCommand::find(command);
    if (!entry)
        return fail(UsageError, tr("unknown command \"%1\"; commands:\n%2").arg(command, ScriptCommand::usage()));
    if (arguments.size() < entry->minArguments || arguments.size() > entry->maxArguments) {
        return fail(
            UsageError,
            tr("usage: tesk-console [OPTIONS] %1 %2").arg(QLatin1String(entry->name), QLatin1String(entry->arguments)));
    }
    // The commands whose first argument is a PATH ("PATH ...", "[PATH]").
    const QString argumentNames = QLatin1String(entry->arguments);
    m_scoped
        = !arguments.isEmpty()
          && (argumentNames.startsWith(QLatin1String("PATH")) || argumentNames.startsWith(QLatin1String("[PATH]")));
    m_scopePath = m_scoped ? arguments.first() : QString();
    return entry->run(*this, arguments);
}

void ScriptSession::recordRead(Element *element, const ElementData *data)
{
    if (!element || (m_prefetching && m_prefetching->count(element)))
        return;
    // Long lists of rows stay rows until the document is written.
    const auto sink = [this](const ElementDataJson::Rows &rows) { return m_stream->rows(rows); };
    m_stream->forget(m_reads.value(element));
    m_reads.insert(element, data ? QJsonValue(ElementDataJson::toJson(*data, sink)) : QJsonValue(QJsonValue::Null));
    if (!m_watched.contains(element)) {
        m_watched.insert(element);
        // A node made later at the same address must not show this data.
        connect(element, &QObject::destroyed, this, [this, element]() {
            m_stream->forget(m_reads.take(element));
            m_watched.remove(element);
        });
    }
}

void ScriptSession::openTree(Shown shown)
{
    if (!m_scoped) {
        m_console.openOnLoad();
    } else if (TreeNode *scope = NodePath::reach(m_console.topNodes(), m_scopePath)) {
        m_console.openOnLoad(scope, onlyAccountOnPath(scope, shown));
    } else {
        // An unknown top node: resolve() reports it, nothing needs reading.
        return;
    }
    waitForTasks();
}

QString ScriptSession::onlyAccountOnPath(const TreeNode *scope, Shown shown) const
{
    const auto *list = qobject_cast<const LocalAccountsElement *>(m_console.accountList(scope));
    if (!list)
        return QString();
    // reach() took one segment per level from the top node down to scope.
    int depth = 0;
    for (const TreeNode *node = scope->parentNode(); node; node = node->parentNode())
        ++depth;
    const QStringList segments = m_scopePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const int account = depth + 1;
    if (account >= segments.size() || (shown == ShowsParent && account == segments.size() - 1))
        return QString();
    // The accounts' operation type picks the list's first account, not one
    // by its name: only the whole list tells which that is.
    const QString &name = segments.at(account);
    if (name == LocalAccountElement::typeName(list->accountKind()))
        return QString();
    return name;
}

TreeNode *ScriptSession::resolve(const QString &path, NodePath::ReadMode mode)
{
    QString error;
    TreeNode *node = NodePath::resolve(m_console.topNodes(), path, mode, &error, m_index.get());
    if (!node)
        fail(UsageError, tr("unknown path \"%1\": %2").arg(path, error));
    return node;
}

std::unique_ptr<ElementData> ScriptSession::parseData(const QString &json, KindSource kindSource)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(UsageError, tr("invalid JSON at offset %1: %2").arg(parseError.offset).arg(parseError.errorString()));
        return nullptr;
    }
    if (!document.isObject()) {
        fail(UsageError, tr("invalid JSON: the element data must be an object"));
        return nullptr;
    }
    QJsonObject object = document.object();
    if (kindSource == KindOfPage && !object.contains(QStringLiteral("kind"))) {
        // The page's kind is known once the page is open: completeData()
        // checks the other members against it.
        QJsonObject common;
        for (const char *member : {"name", "properties"}) {
            if (object.contains(QLatin1String(member)))
                common.insert(QLatin1String(member), object.value(QLatin1String(member)));
        }
        object = common;
    }
    QString error;
    std::unique_ptr<ElementData> data(ElementDataJson::fromJson(object, &error));
    if (!data)
        fail(UsageError, tr("invalid element data: %1").arg(error));
    return data;
}

std::unique_ptr<ElementData> ScriptSession::completeData(const QString &json, const ViewEditElementWidget *page,
                                                         std::unique_ptr<ElementData> given)
{
    const QJsonObject wanted = QJsonDocument::fromJson(json.toUtf8()).object();
    const QString kind = QStringLiteral("kind");
    const std::unique_ptr<ElementData> shown(page->exportElementData());
    if (!shown) {
        // No kind to take: the data is what it says, members and all.
        return wanted.contains(kind) ? std::move(given) : parseData(json, KindGiven);
    }
    QJsonObject merged = ElementDataJson::toJson(*shown);
    if (wanted.contains(kind) && wanted.value(kind) != merged.value(kind))
        return given;
    const QString properties = QStringLiteral("properties");
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        if (it.key() == properties && it.value().isObject()) {
            QJsonObject map = merged.value(properties).toObject();
            const QJsonObject named = it.value().toObject();
            for (auto property = named.begin(); property != named.end(); ++property)
                map.insert(property.key(), property.value());
            merged.insert(properties, map);
        } else {
            merged.insert(it.key(), it.value());
        }
    }
    // "valid" switches personal settings on or off; data that leaves it out
    // asks for them, as the kinds' JSON forms say, whatever the page shows.
    const QString valid = QStringLiteral("valid");
    if (!wanted.contains(valid))
        merged.remove(valid);
    QString error;
    std::unique_ptr<ElementData> complete(ElementDataJson::fromJson(merged, &error));
    if (complete)
        return complete;
    if (!wanted.contains(kind)) {
        // The members were checked against no kind before.
        fail(UsageError, tr("invalid element data: %1").arg(error));
        return nullptr;
    }
    return given;
}

void ScriptSession::select(Element *element)
{
    if (ElementWidget *page = element->elementWidget(ViewEditRole)) {
        page->setCurrentElement(element);
        page->setRole(ViewEditRole);
        page->linkExternalElements();
    }
}

int ScriptSession::checkChange(const ContextOperation *editor, const Element *offering, OperationType code)
{
    if (!editor->isEditable()) {
        return fail(NotEditable, tr("\"%1\" cannot be changed by this user (%2 refused)")
                                     .arg(NodePath::pathOf(const_cast<Element *>(offering)), operationName(code)));
    }
    if (!(offering->availableOperations() & code)) {
        return fail(UsageError,
                    tr("\"%1\" does not offer %2 (%3); it offers %4")
                        .arg(NodePath::pathOf(const_cast<Element *>(offering)), operationName(code),
                             ElementDataJson::hex(code), ElementDataJson::hex(offering->availableOperations())));
    }
    return Success;
}

void ScriptSession::waitForTasks()
{
    TaskObserver::instance(nullptr)->waitForIdle();
}

ViewEditElementWidget *ScriptSession::openEditPage(Element *element, QString *error)
{
    auto *page = qobject_cast<ViewEditElementWidget *>(element->elementWidget(ViewEditRole));
    if (!page) {
        *error = tr("\"%1\" has no page to edit it in").arg(NodePath::pathOf(element));
        return nullptr;
    }
    select(element);
    if (element->availableOperations() & Operation::ReadElement) {
        const int before = m_tasks.size();
        element->performOperation(Operation::ReadElement, nullptr, 0);
        waitForTasks();
        // Queued signals the read's after-run sent to the page.
        QCoreApplication::sendPostedEvents();
        for (int i = before; i < m_tasks.size(); ++i) {
            if (m_tasks.at(i).status == TaskStatus::Failed) {
                error->clear();
                return nullptr;
            }
        }
    }
    return page;
}

std::unique_ptr<ElementData> ScriptSession::readThroughPage(Element *element, bool *failed, bool readUnreadLists)
{
    *failed = false;
    const auto *page = qobject_cast<const ViewEditElementWidget *>(element->elementWidget(ViewEditRole));
    if (!page || !page->exportsReadData())
        return nullptr;
    if (const std::unique_ptr<ElementData> fromList = m_listReads->readData(
            element, readUnreadLists ? ListReadValues::ReadUnreadList : ListReadValues::ReadListsOnly))
        return std::unique_ptr<ElementData>(page->exportReadData(element, *fromList));
    if (!(element->availableOperations() & Operation::ReadElement))
        return nullptr;
    const auto prefetched = m_prefetched.find(element);
    if (prefetched != m_prefetched.end()) {
        Prefetched read = std::move(prefetched->second);
        m_prefetched.erase(prefetched);
        if (read.element == element) {
            if (!read.data) {
                *failed = true;
                return nullptr;
            }
            return std::unique_ptr<ElementData>(page->exportReadData(element, *read.data));
        }
    }
    std::unique_ptr<ElementData> delivered;
    const QMetaObject::Connection delivery
        = connect(TaskObserver::instance(nullptr), &TaskObserver::readDelivered, this,
                  [&delivered, element](Element *target, const ElementData *data) {
                      if (target == element && data)
                          delivered.reset(data->clone());
                  });
    const int before = m_tasks.size();
    element->performOperation(Operation::ReadElement, nullptr, 0);
    waitForTasks();
    disconnect(delivery);
    forgetRead(element);
    for (int i = before; i < m_tasks.size(); ++i) {
        if (m_tasks.at(i).status == TaskStatus::Failed) {
            *failed = true;
            return nullptr;
        }
    }
    return delivered ? std::unique_ptr<ElementData>(page->exportReadData(element, *delivered)) : nullptr;
}

void ScriptSession::prefetchThroughPages(const QList<Element *> &elements, bool readUnreadLists)
{
    const ListReadValues::ListRead listRead
        = readUnreadLists ? ListReadValues::ReadUnreadList : ListReadValues::ReadListsOnly;
    QList<Element *> reads;
    for (Element *element : elements) {
        const auto *page = qobject_cast<const ViewEditElementWidget *>(element->elementWidget(ViewEditRole));
        if (page && page->exportsReadData() && (element->availableOperations() & Operation::ReadElement)
            && !m_listReads->readData(element, listRead))
            reads.append(element);
    }
    // A bounded number of reads at a time: each holds a task and its data
    // until its after-run.
    constexpr int batch = 256;
    QSet<QString> typesRead;
    for (int start = 0; start < reads.size(); start += batch) {
        QList<QPointer<Element>> chunk;
        for (Element *element : reads.mid(start, batch))
            chunk.append(element);
        std::unordered_map<const Element *, std::unique_ptr<ElementData>> delivered;
        const QMetaObject::Connection delivery = connect(TaskObserver::instance(nullptr), &TaskObserver::readDelivered,
                                                         this, [&delivered](Element *target, const ElementData *data) {
                                                             const auto it = delivered.find(target);
                                                             if (it != delivered.end() && data)
                                                                 it->second.reset(data->clone());
                                                         });
        m_prefetching = &delivered;
        QVector<QPair<int, int>> rows;
        rows.reserve(chunk.size());
        for (const QPointer<Element> &element : qAsConst(chunk)) {
            const int first = m_tasks.size();
            // A node gone with an earlier read of the chunk is not read.
            if (element) {
                delivered.emplace(element.data(), nullptr);
                element->performOperation(Operation::ReadElement, nullptr, 0);
                // The first read of a kind goes alone: what it prepares
                // (the lists its module refreshes first) is then there for
                // the others, instead of being read by each of them.
                if (!typesRead.contains(element->operationType())) {
                    typesRead.insert(element->operationType());
                    waitForTasks();
                }
            }
            rows.append({first, int(m_tasks.size())});
        }
        waitForTasks();
        m_prefetching = nullptr;
        disconnect(delivery);
        for (int i = 0; i < chunk.size(); ++i) {
            Element *element = chunk.at(i);
            if (!element)
                continue;
            forgetRead(element);
            bool failed = false;
            for (int row = rows.at(i).first; row < rows.at(i).second; ++row)
                failed = failed || m_tasks.at(row).status == TaskStatus::Failed;
            // A read that delivered nothing is left to the page.
            auto data = std::move(delivered[element]);
            if (failed || data)
                m_prefetched[element] = Prefetched{element, failed ? nullptr : std::move(data)};
        }
    }
}

ViewEditElementWidget *ScriptSession::openCreatePage(Element *container, QString *error)
{
    auto *page = qobject_cast<ViewEditElementWidget *>(container->elementWidget(CreateRole));
    if (!page) {
        *error = tr("\"%1\" has no page for new items").arg(NodePath::pathOf(container));
        return nullptr;
    }
    page->setRole(CreateRole);
    page->setCurrentElement(container);
    page->linkExternalElements();
    return page;
}

bool ScriptSession::applyOnPage(ViewEditElementWidget *page, const ElementData &data, QString *refusal)
{
    if (page->isEditBlocked()) {
        // The reason the window shows on its lock line, where the page has
        // one.
        const QString reason = page->readOnlyReason();
        *refusal = reason.isEmpty() ? tr("the page is locked: it cannot be changed now")
                                    : tr("the page is locked: %1").arg(reason);
        return false;
    }
    if (!page->loadElementData(data, refusal))
        return false;
    int sent = 0;
    QString refused;
    const QMetaObject::Connection started
        = connect(TaskObserver::instance(nullptr), &TaskObserver::taskStarted, this, [&sent]() { ++sent; });
    const QMetaObject::Connection refusals = connect(page, &ViewEditElementWidget::changeRefused, this,
                                                     [&refused](const QString &reason) { refused = reason; });
    page->applyContentChanges();
    disconnect(started);
    disconnect(refusals);
    if (sent > 0 && refused.isEmpty())
        return true;
    // A page that sends nothing without saying why still sent nothing.
    *refusal = refused.isEmpty() ? tr("the page sent no change") : refused;
    return false;
}

int ScriptSession::finishRefused(QJsonObject result, const QString &path, const QString &reason)
{
    fail(TaskFailed, tr("the page of \"%1\" refused the change: %2").arg(path, reason));
    result.insert(QStringLiteral("refused"), reason);
    return qMax(finish(result), int(TaskFailed));
}

void ScriptSession::forgetRead(const Element *element)
{
    m_stream->forget(m_reads.take(element));
}

QJsonValue ScriptSession::readData(const Element *element) const
{
    return m_stream->resolved(m_reads.value(element, QJsonValue(QJsonValue::Undefined)));
}

bool ScriptSession::tasksFailedSince(int first) const
{
    for (int i = qMax(0, first); i < m_tasks.size(); ++i) {
        const int status = m_tasks.at(i).status;
        if (status != TaskStatus::Done && status != TaskStatus::DoneWithWarning)
            return true;
    }
    return false;
}

QJsonObject ScriptSession::nodeJson(TreeNode *node) const
{
    // Written when the command finishes, node by node (JsonStream).
    return m_stream->node(node);
}

int ScriptSession::finish(QJsonObject result)
{
    waitForTasks();
    QJsonArray tasks;
    bool failed = false;
    for (const TaskDescription &task : qAsConst(m_tasks)) {
        QJsonObject object;
        object.insert(QStringLiteral("description"), task.description);
        object.insert(QStringLiteral("status"), task.status);
        object.insert(QStringLiteral("message"), task.message);
        tasks.append(object);
        // A task that never set a status did not do its work either.
        if (task.status != TaskStatus::Done && task.status != TaskStatus::DoneWithWarning) {
            failed = true;
            reportFailedTask(task);
        }
    }
    result.insert(QStringLiteral("tasks"), tasks);
    result.insert(QStringLiteral("dialogs"), m_dialogs->dialogs());
    m_stream->write(result);
    return failed ? TaskFailed : Success;
}

void ScriptSession::reportFailedTask(const TaskDescription &task)
{
    // The reason is in the output too, but a script that shows only
    // standard error would say nothing of it.
    if (task.message.isEmpty())
        fail(TaskFailed, tr("failed: %1").arg(task.description));
    else
        fail(TaskFailed, tr("failed: %1: %2").arg(task.description, task.message));
}

int ScriptSession::fail(int code, const QString &message)
{
    m_err << "tesk-console: " << message << '\n';
    m_err.flush();
    return code;
}

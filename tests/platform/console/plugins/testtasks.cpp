/*
 * Tasks of the test plug-in, working on small text files that hold one entry per line. Each run()
 * does its file work, sets the status (with a message on failure) and ends in the base class's
 * run(); the list read and the create then change the element tree in afterRun(). The files are
 * the state the tasks share: create, remove and commit read the stored list again and do not rely
 * on the nodes shown. Paths go through SystemRoot, so a test can keep them in a temporary
 * directory.
 */
#include "testtasks.h"

#include "element.h"
#include "elementdata.h"
#include "filerewriter.h"
#include "mlog.h"
#include "systemroot.h"
#include "testelements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString testFile(const QString &name)
{
    return SystemRoot::path(QStringLiteral("/etc/tesk-test/") + name);
}

// A file that cannot be opened reads like an empty one, so reading before the first write is no
// error. Empty lines are dropped: "a\n\nb\n" gives "a" and "b".
static QStringList readLines(const QString &name)
{
    QFile file(testFile(name));
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Each entry gets its own line end: {"on"} is stored as "on\n", an empty list as an empty file.
// The directory is made first, since a fresh root has none.
static bool writeLines(const QString &name, const QStringList &lines, QString *error)
{
    QDir().mkpath(QFileInfo(testFile(name)).absolutePath());
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    return FileRewriter::replace(testFile(name), text, error);
}

TestSettingReadTask::TestSettingReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setDescription(QStringLiteral("Read test setting"));
}

void TestSettingReadTask::run()
{
    auto *data = new ElementData(QStringLiteral("TestSetting"));
    // value(0) gives an empty string for an empty list, so a setting that was never stored still
    // reads as Done.
    data->setProperty(QStringLiteral("value"), readLines(QStringLiteral("setting")).value(0));
    // The top bit is set, so the number fits an unsigned 64-bit type only; a signed one would turn
    // it negative.
    data->setProperty(QStringLiteral("mask"), QVariant::fromValue<qulonglong>(0x8000000000000068ULL));
    setReadData(data);
    setStatus(TaskStatus::Done);
    ReadPropertyHeavyTask::run();
}

TestSettingUpdateTask::TestSettingUpdateTask(Element *element, const ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QStringLiteral("Update test setting"));
}

void TestSettingUpdateTask::run()
{
    if (!data() || data()->kind() != QLatin1String("ElementData")) {
        setStatus(TaskStatus::Failed);
        setMessage(QStringLiteral("Internal error: undefined target"));
        UpdateTask::run();
        return;
    }
    const QString value = data()->property(QStringLiteral("value")).toString();
    QString error;
    const bool changed = writeLines(QStringLiteral("setting"), {value}, &error);
    // The record is written for a failed change too, with changed as its outcome, so it has to
    // follow the file write.
    const bool logged
        = MLog::instance()->writeUserLog(MLog::UserMacLabel, changed, QStringLiteral("TestSetting"), value, QString());
    if (!changed) {
        setStatus(TaskStatus::Failed);
        setMessage(logged ? error : error + QStringLiteral("\nFailed to add audit record"));
    } else {
        // The value is already stored here, so a missing record lowers the result to a warning and
        // not to a failure.
        setStatus(logged ? TaskStatus::Done : TaskStatus::DoneWithWarning);
        if (!logged)
            setMessage(QStringLiteral("Failed to add audit record"));
    }
    UpdateTask::run();
}

TestItemsReadTask::TestItemsReadTask(Element *element)
    : ReadContentTask(element)
{
    setDescription(QStringLiteral("Read test items"));
}

void TestItemsReadTask::run()
{
    m_items = readLines(QStringLiteral("items"));
    setStatus(TaskStatus::Done);
    ReadContentTask::run();
}

void TestItemsReadTask::afterRun()
{
    Element *container = element();
    if (!container || status() == TaskStatus::Failed)
        return;
    // The old nodes go first; otherwise a second read would list each item twice.
    container->clearDelete();
    for (const QString &item : qAsConst(m_items))
        container->append(new TestItemElement(container->module(), item));
    ReadContentTask::afterRun();
}

TestItemCreateTask::TestItemCreateTask(Element *container, const ElementData *data)
    : CreateTask(container, data)
{
    setDescription(QStringLiteral("Create test item"));
}

void TestItemCreateTask::run()
{
    const QString name = data() ? data()->name() : QString();
    QStringList items = readLines(QStringLiteral("items"));
    QString error;
    // A name with a line break would read back as two items, and an empty one would vanish, as
    // empty lines are skipped.
    if (name.isEmpty() || name.contains(QLatin1Char('\n'))) {
        setStatus(TaskStatus::Failed);
        setMessage(QStringLiteral("Internal error: undefined target"));
    } else if (items.contains(name)) {
        setStatus(TaskStatus::Failed);
        setMessage(QStringLiteral("Item \"%1\" exists").arg(name));
    } else if (!writeLines(QStringLiteral("items"), items << name, &error)) {
        setStatus(TaskStatus::Failed);
        setMessage(error);
    } else {
        setStatus(TaskStatus::Done);
    }
    CreateTask::run();
}

void TestItemCreateTask::afterRun()
{
    CreateTask::afterRun();
    Element *container = element();
    // With isParanoid() set the tree stays as it is, although the file already has the item.
    if (!container || status() == TaskStatus::Failed || isParanoid())
        return;
    auto *item = new TestItemElement(container->module(), data()->name());
    container->append(item);
    item->emitSetCurrentNode();
}

// The name is copied here, so run() works without the element. A null element gives an empty name,
// which matches no stored line, and the removal fails.
TestItemDeleteTask::TestItemDeleteTask(Element *element)
    : DeleteTask(element)
    , m_name(element ? element->title() : QString())
{
    setDescription(QStringLiteral("Remove test item %1").arg(m_name));
}

void TestItemDeleteTask::run()
{
    QStringList items = readLines(QStringLiteral("items"));
    QString error;
    if (!items.removeOne(m_name)) {
        setStatus(TaskStatus::Failed);
        setMessage(QStringLiteral("Item \"%1\" does not exist").arg(m_name));
    } else if (!writeLines(QStringLiteral("items"), items, &error)) {
        setStatus(TaskStatus::Failed);
        setMessage(error);
    } else {
        setStatus(TaskStatus::Done);
    }
    DeleteTask::run();
}

TestItemsCommitTask::TestItemsCommitTask(Element *element)
    : ElementTask(element, nullptr)
{
    setDescription(QStringLiteral("Commit test items"));
}

// Stores the number of items, not the items: two give "2\n", a missing list "0\n".
void TestItemsCommitTask::run()
{
    QString error;
    const QStringList items = readLines(QStringLiteral("items"));
    if (writeLines(QStringLiteral("committed"), {QString::number(items.size())}, &error)) {
        setStatus(TaskStatus::Done);
    } else {
        setStatus(TaskStatus::Failed);
        setMessage(error);
    }
    ElementTask::run();
}

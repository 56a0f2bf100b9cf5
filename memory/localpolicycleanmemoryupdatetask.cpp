/*
 * Applies the edited policy in two steps: the control program is run for the file system rows,
 * then the swap wiper's configuration is rewritten. The first step must succeed before the second
 * starts. The fstab handler here only supplies the rows, while the swap wiper handler replaces
 * matched lines and finally appends the settings it did not meet. Each way out of run() ends in
 * AbstractTask::run(), after the status has been set where there is one to report.
 */
#include "localpolicycleanmemoryupdatetask.h"

#include "cleanmemoryelementdata.h"
#include "devicerecord.h"
#include "localpolicycleanmemoryreadtask.h"
#include "programrun.h"
#include "systemroot.h"
#include "taskconventions.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>

namespace {

// The most of the control program's standard error kept for the message.
constexpr int maxErrorOutput = 64 * 1024;

} // namespace

LocalPolicyCleanMemoryUpdateTask::FstabRewriterRegExpHandler::FstabRewriterRegExpHandler(
    CleanMemoryElementData *data)
    : RegExpHandler(LocalPolicyCleanMemoryReadTask::fstabPattern)
    , m_data(data)
{
    // Null records are left out, so applySecdelChanges() can use each row without a check.
    for (DeviceRecord *record : qAsConst(m_data->records)) {
        if (record)
            m_rows.insert(record->fsSpec, record);
    }
}

bool LocalPolicyCleanMemoryUpdateTask::FstabRewriterRegExpHandler::handleRegExp(QByteArray *)
{
    // Leaves the matched line as it is; changes to fstab go through the control program.
    return true;
}

LocalPolicyCleanMemoryUpdateTask::SwapwiperRewriterRegExpHandler::SwapwiperRewriterRegExpHandler(
    CleanMemoryElementData *data)
    : RegExpHandler(LocalPolicyCleanMemoryReadTask::swapwiperPattern)
    , m_data(data)
{
}

QByteArray LocalPolicyCleanMemoryUpdateTask::SwapwiperRewriterRegExpHandler::enabledLine() const
{
    return m_data->swapCleanupEnabled ? QByteArrayLiteral("ENABLED=Y") : QByteArrayLiteral("ENABLED=N");
}

QByteArray LocalPolicyCleanMemoryUpdateTask::SwapwiperRewriterRegExpHandler::ignoreLine() const
{
    // Sorted, so that the file does not change from run to run.
    const QString names = CleanMemoryElementData::sorted(m_data->ignoredSwaps).join(QLatin1Char(' '));
    // The names sdb and sda give IGNORE="sda sdb", and an empty set gives IGNORE="". The read task
    // drops the quotes and splits at whitespace, so the names come back the same only if they
    // contain neither.
    return "IGNORE=\"" + names.toLocal8Bit() + '"';
}

bool LocalPolicyCleanMemoryUpdateTask::SwapwiperRewriterRegExpHandler::handleRegExp(QByteArray *line)
{
    const QString key = cap(1);
    if (key == QLatin1String("ENABLED")) {
        *line = enabledLine();
        // Remembers that the file has this key, so finalHandleRegExp() does not append it a second
        // time. Lines with other keys stay unchanged.
        m_written |= EnabledWritten;
    } else if (key == QLatin1String("IGNORE")) {
        *line = ignoreLine();
        m_written |= IgnoreWritten;
    }
    return true;
}

bool LocalPolicyCleanMemoryUpdateTask::SwapwiperRewriterRegExpHandler::finalHandleRegExp(QByteArray *text)
{
    // Both settings were replaced in place, so the text needs no addition.
    if (m_written == (EnabledWritten | IgnoreWritten))
        return false;
    if (!(m_written & EnabledWritten))
        text->append(enabledLine() + '\n');
    if (!(m_written & IgnoreWritten))
        text->append(ignoreLine() + '\n');
    return true;
}

LocalPolicyCleanMemoryUpdateTask::LocalPolicyCleanMemoryUpdateTask(Element *element, const ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update clean memory policy"));
}

LocalPolicyCleanMemoryUpdateTask::~LocalPolicyCleanMemoryUpdateTask() = default;

QString LocalPolicyCleanMemoryUpdateTask::controlProgram()
{
    return SystemRoot::path(QStringLiteral("/usr/sbin/orvel-secdel-control"));
}

bool LocalPolicyCleanMemoryUpdateTask::runSecdelControl(const QStringList &arguments, QString *failure)
{
    const QString program = controlProgram();
    QProcess process;
    // Only standard error goes into a message; keep a bounded part of it.
    process.setStandardOutputFile(QProcess::nullDevice());
    // Makes waitForReadyRead() and readAll() below work on standard error.
    process.setReadChannel(QProcess::StandardError);
    process.start(program, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(m_programWaitMs)) {
        *failure = ProgramRun::notStartedMessage(program, arguments, process.errorString());
        return false;
    }
    // A program that reads its standard input sees its end instead of waiting for data.
    process.closeWriteChannel();

    QByteArray errorOutput;
    QElapsedTimer clock;
    // Started only once the program runs, so starting and running each get up to m_programWaitMs.
    clock.start();
    while (process.state() != QProcess::NotRunning) {
        const qint64 left = m_programWaitMs - clock.elapsed();
        if (left <= 0)
            break;
        // A program that closed its standard error is waited for as such.
        if (!process.waitForReadyRead(int(left)) && process.state() != QProcess::NotRunning)
            process.waitForFinished(int(qMax<qint64>(1, m_programWaitMs - clock.elapsed())));
        // Everything is read even when the limit is reached, so the output does not pile up; only
        // what is kept is bounded. With 65000 bytes held, at most 536 more are added, and then
        // none.
        const QByteArray chunk = process.readAll();
        errorOutput.append(chunk.left(maxErrorOutput - errorOutput.size()));
    }
    // The loop leaves a running program only when its time is up.
    if (process.state() != QProcess::NotRunning) {
        *failure = ProgramRun::notFinishedMessage(program, arguments, process.errorString());
        // Leave nothing behind: end the program and reap it.
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    // Picks up output that arrived between the last read and the program's end.
    errorOutput.append(process.readAll().left(maxErrorOutput - errorOutput.size()));
    // Checked before the exit code, which means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit) {
        *failure = ProgramRun::notFinishedMessage(program, arguments, process.errorString());
        return false;
    }
    if (process.exitCode() != 0) {
        *failure = ProgramRun::exitCodeMessage(program, arguments, process.exitCode(), errorOutput.trimmed());
        return false;
    }
    return true;
}

bool LocalPolicyCleanMemoryUpdateTask::applySecdelChanges(const FstabRewriterRegExpHandler &rewriter,
                                                          QString *failure)
{
    // Stops at the first failure; rows already handled keep their changes.
    for (const DeviceRecord *row : rewriter.rows()) {
        QStringList arguments;
        switch (row->cleanType) {
        case DeviceRecord::CleanSignature:
        case DeviceRecord::CleanRandom:
            // A random clean of /home with count 3 runs "enable -m /home -s secdelrnd=3";
            // switching it off runs "disable -m /home".
            arguments << QStringLiteral("enable") << QStringLiteral("-m") << row->mountPoint << QStringLiteral("-s")
                      << QStringLiteral("%1=%2")
                             .arg(row->cleanType == DeviceRecord::CleanSignature ? QStringLiteral("secdel")
                                                                                 : QStringLiteral("secdelrnd"))
                             .arg(row->cleanCount);
            break;
        case DeviceRecord::CleanOff:
            arguments << QStringLiteral("disable") << QStringLiteral("-m") << row->mountPoint;
            break;
        default:
            // No failure text is set for an unknown clean type, so run() reports its general
            // message alone.
            return false;
        }
        if (!runSecdelControl(arguments, failure))
            return false;
    }
    return true;
}

void LocalPolicyCleanMemoryUpdateTask::run()
{
    // Without target data nothing is changed and no status is set here.
    auto *memory = TaskConventions::targetData<CleanMemoryElementData>(this);
    if (!memory) {
        AbstractTask::run();
        return;
    }
    QString errorText;
    const FstabRewriterRegExpHandler fstab(memory);
    QString failure;
    if (!applySecdelChanges(fstab, &failure)) {
        // The swap wiper file is then left as it is.
        const QString message = QObject::tr("An error occurred while updating fstab.");
        TaskConventions::fail(this, failure.isEmpty() ? message : message + QLatin1Char('\n') + failure);
        AbstractTask::run();
        return;
    }
    SwapwiperRewriterRegExpHandler swapwiper(memory);
    if (!RegExpHandler::rewriteSystemConfigureFile(QStringLiteral("/etc/velcor/swap_wiper.conf"), &swapwiper,
                                                   &errorText, true)) {
        TaskConventions::fail(this, errorText);
        AbstractTask::run();
        return;
    }
    const QString notice = QObject::tr("The changes will take effect after mounting the partitions.");
    // Even full success ends as a warning, because the user has to see the notice about mounting.
    // Any text the rewrite left in errorText goes before it.
    setStatus(TaskStatus::DoneWithWarning);
    setMessage(errorText.isEmpty() ? notice : errorText + QLatin1Char('\n') + notice);
    AbstractTask::run();
}

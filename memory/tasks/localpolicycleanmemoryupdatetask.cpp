#include "localpolicycleanmemoryupdatetask.h"

#include "cleanmemoryelementdata.h"
#include "devicerecord.h"
#include "localpolicycleanmemoryreadtask.h"
#include "programrun.h"
#include "taskconventions.h"

#include <QObject>

LocalPolicyCleanMemoryUpdateTask::FstabRewriterRegExpHandler::FstabRewriterRegExpHandler(
    CleanMemoryElementData *data)
    : RegExpHandler(LocalPolicyCleanMemoryReadTask::fstabPattern)
    , m_data(data)
{
    for (DeviceRecord *record : qAsConst(m_data->records)) {
        if (record)
            m_rows.insert(record->fsSpec, record);
    }
}

bool LocalPolicyCleanMemoryUpdateTask::FstabRewriterRegExpHandler::handleRegExp(QByteArray *)
{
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
    return "IGNORE=\"" + names.toLocal8Bit() + '"';
}

bool LocalPolicyCleanMemoryUpdateTask::SwapwiperRewriterRegExpHandler::handleRegExp(QByteArray *line)
{
    const QString key = cap(1);
    if (key == QLatin1String("ENABLED")) {
        *line = enabledLine();
        m_written |= EnabledWritten;
    } else if (key == QLatin1String("IGNORE")) {
        *line = ignoreLine();
        m_written |= IgnoreWritten;
    }
    return true;
}

bool LocalPolicyCleanMemoryUpdateTask::SwapwiperRewriterRegExpHandler::finalHandleRegExp(QByteArray *text)
{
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
    , m_programWaitMs(ProgramRun::defaultWaitMs())
{
    setDescription(QObject::tr("Update clean memory policy"));
}

LocalPolicyCleanMemoryUpdateTask::~LocalPolicyCleanMemoryUpdateTask() = default;

QString LocalPolicyCleanMemoryUpdateTask::controlProgram()
{
    // A system path: ProgramRun takes the program from inside the root.
    return QStringLiteral("/usr/sbin/orvel-secdel-control");
}

bool LocalPolicyCleanMemoryUpdateTask::runSecdelControl(const QStringList &arguments, QString *failure)
{
    ProgramRun::Options options;
    options.waitMs = m_programWaitMs;
    options.mode = QIODevice::ReadWrite;
    options.closeInput = true;
    const ProgramRun::Result run = ProgramRun::run(controlProgram(), arguments, options);
    if (!run.started) {
        *failure = ProgramRun::notStartedMessage(run.program, arguments, run.errorString);
    } else if (!run.finished || !run.normalExit) {
        *failure = ProgramRun::notFinishedMessage(run.program, arguments, run.errorString);
    } else if (run.exitCode != 0) {
        // Without the program's last line feed inside the quotes.
        *failure = ProgramRun::exitCodeMessage(run.program, arguments, run.exitCode,
                                               run.errorText().trimmed().toLocal8Bit());
    }
    return run.succeeded();
}

bool LocalPolicyCleanMemoryUpdateTask::applySecdelChanges(const FstabRewriterRegExpHandler &rewriter,
                                                          QString *failure)
{
    for (const DeviceRecord *row : rewriter.rows()) {
        QStringList arguments;
        switch (row->cleanType) {
        case DeviceRecord::CleanSignature:
        case DeviceRecord::CleanRandom:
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
            return false;
        }
        if (!runSecdelControl(arguments, failure))
            return false;
    }
    return true;
}

void LocalPolicyCleanMemoryUpdateTask::run()
{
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
    setStatus(TaskStatus::DoneWithWarning);
    setMessage(errorText.isEmpty() ? notice : errorText + QLatin1Char('\n') + notice);
    AbstractTask::run();
}

/*
 * Applies the edited policy by two routes: each changed fstab row becomes one call of the control
 * program, while the swap wiper's file is rewritten line by line here. run() first does all its
 * checks: refusal() vets the rows, and a trial pass over the wiper's file tells whether it would
 * change. Only then does it call the program and, last, rewrite the file. The line handlers read
 * the wanted values from the same CleanMemoryElementData, which must outlive them.
 */
#include "localpolicycleanmemoryupdatetask.h"

#include "cleanmemoryelementdata.h"
#include "devicerecord.h"
#include "fstabfield.h"
#include "localpolicycleanmemoryreadtask.h"
#include "programrun.h"
#include "systemroot.h"
#include "taskconventions.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QObject>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

LocalPolicyCleanMemoryUpdateTask::FstabRewriterRegExpHandler::FstabRewriterRegExpHandler(CleanMemoryElementData *data)
    : RegExpHandler(FstabReaderRegExpHandler::pattern)
    , m_data(data)
{
    // The rows the page marked changed; the others are as fstab has them.
    for (DeviceRecord *record : qAsConst(m_data->records)) {
        if (!record || !record->isChanged())
            continue;
        const Key key(record->fsSpec, record->mountPoint);
        // m_rows is looked up by spec and mount point together. With three changed rows of one
        // key, the second and third land in m_repeated, and refusal() then turns the whole update
        // down.
        if (m_rows.contains(key))
            m_repeated.append(record);
        m_rows.insert(key, record);
    }
}

// Leaves the line alone. run() uses this class for its rows() and repeated() and passes no file
// through it.
bool LocalPolicyCleanMemoryUpdateTask::FstabRewriterRegExpHandler::handleRegExp(QByteArray *)
{
    return true;
}

LocalPolicyCleanMemoryUpdateTask::SwapwiperRewriterRegExpHandler::SwapwiperRewriterRegExpHandler(
    CleanMemoryElementData *data)
    : RegExpHandler(SwapwiperReaderRegExpHandler::pattern)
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
    // For /dev/sda2 and /dev/sdb1 this gives IGNORE="/dev/sda2 /dev/sdb1".
    return "IGNORE=\"" + names.toLocal8Bit() + '"';
}

bool LocalPolicyCleanMemoryUpdateTask::SwapwiperRewriterRegExpHandler::handleRegExp(QByteArray *line)
{
    // A line whose value stays as it reads is left byte for byte (its
    // blanks, quotes and carriage return with it); a new one keeps the
    // line's carriage return.
    const QString key = cap(1);
    const QByteArray end = line->endsWith('\r') ? QByteArrayLiteral("\r") : QByteArray();
    if (key == QLatin1String("ENABLED")) {
        if (SwapwiperReaderRegExpHandler::readsEnabled(cap(2)) != m_data->swapCleanupEnabled) {
            *line = enabledLine() + end;
            m_changes = true;
        }
        // Set even when the line was left as it is: the bit means that the key is present, and
        // without it finalHandleRegExp() would append a second line for the key.
        m_written |= EnabledWritten;
    } else if (key == QLatin1String("IGNORE")) {
        if (SwapwiperReaderRegExpHandler::readsIgnored(cap(2)) != m_data->ignoredSwaps) {
            *line = ignoreLine() + end;
            m_changes = true;
        }
        m_written |= IgnoreWritten;
    }
    return true;
}

// Adds a line for each key that no line of the file had, and returns whether it added any. A file
// with only an ENABLED line gets an IGNORE line at its end.
bool LocalPolicyCleanMemoryUpdateTask::SwapwiperRewriterRegExpHandler::finalHandleRegExp(QByteArray *text)
{
    if (m_written == (EnabledWritten | IgnoreWritten))
        return false;
    if (!(m_written & EnabledWritten))
        text->append(enabledLine() + '\n');
    if (!(m_written & IgnoreWritten))
        text->append(ignoreLine() + '\n');
    // A missing key counts as a change whatever its value, so such a file is rewritten even if no
    // existing line differs.
    m_changes = true;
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
    // Tested from start to end to exit code, since the code of a program that never started or did
    // not end normally says nothing. The first test that fails fills *failure.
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

namespace {

// The control program's range of a count.
constexpr int maxProgramCount = 999999999;

// Why path cannot be rewritten through RegExpHandler (the file, a lock file
// beside it, a temporary file in its folder), or an empty text.
QString rewriteBlocker(const QString &path)
{
    const QFileInfo info(path);
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray lock = file + ".lock";
    QString blocked;
    // Once blocked has a text, later checks are skipped, so the message names the first obstacle
    // and errno belongs to that path. AT_EACCESS tests the effective user and group, which also
    // decide when a file is opened; without it the real ones would be tested.
    const auto check = [&blocked](const QByteArray &name, int mode) {
        if (blocked.isEmpty() && ::faccessat(AT_FDCWD, name.constData(), mode, AT_EACCESS) != 0)
            blocked = QObject::tr("Cannot write \"%1\": %2")
                          .arg(QFile::decodeName(name), QString::fromLocal8Bit(std::strerror(errno)));
    };
    // A file that does not exist fails here too, with ENOENT.
    check(file, W_OK);
    // Making a new entry in a folder takes both write and search permission.
    check(folder, W_OK | X_OK);
    // A lock file serves when it can be opened at all (flock needs no write
    // access); the folder, writable, may make one.
    if (blocked.isEmpty() && QFileInfo::exists(QFile::decodeName(lock)))
        check(lock, R_OK);
    return blocked;
}

} // namespace

// Returns the first reason against the update, or a null string. It changes nothing, and it must
// run before applySecdelChanges(), which relies on the types and counts tested here.
QString LocalPolicyCleanMemoryUpdateTask::refusal(const FstabRewriterRegExpHandler &rewriter)
{
    for (const DeviceRecord *row : rewriter.rows()) {
        const bool on = row->cleanType == DeviceRecord::CleanSignature || row->cleanType == DeviceRecord::CleanRandom;
        if (!on && row->cleanType != DeviceRecord::CleanOff)
            return QObject::tr("The clean type %1 of %2 is none of off, signature and random.")
                .arg(row->cleanType)
                .arg(row->mountPoint);
        // The count matters only while cleaning is on: an off row with count 0 passes, a signature
        // row with count 0 is refused. 999999999 is still accepted, 1000000000 is not.
        if (on && (row->cleanCount < 1 || row->cleanCount > maxProgramCount))
            return QObject::tr("The count %1 of %2 is outside 1 to %3.")
                .arg(row->cleanCount)
                .arg(row->mountPoint)
                .arg(maxProgramCount);
    }
    if (!rewriter.repeated().isEmpty()) {
        const DeviceRecord *row = rewriter.repeated().first();
        return QObject::tr("/etc/fstab has more than one line for %1 on %2; the control program cannot change only "
                           "one of them.")
            .arg(row->fsSpec, row->mountPoint);
    }
    // With no changed row fstab is not opened, so an update of the swap settings alone does not
    // depend on it.
    if (rewriter.rows().isEmpty())
        return QString();
    const QString path = SystemRoot::path(QStringLiteral("/etc/fstab"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return RegExpHandler::tr("Cannot read \"%1\": %2").arg(path, file.errorString());
    const QByteArray content = file.readAll();
    // readAll() reports no failure itself and may return part of the file; without this test a
    // mount point in the unread part would be taken for one that is gone.
    if (file.error() != QFileDevice::NoError)
        return RegExpHandler::tr("Cannot read \"%1\": %2").arg(path, file.errorString());
    const QHash<QByteArray, int> lines = FstabField::linesPerMountPoint(content);
    for (const DeviceRecord *row : rewriter.rows()) {
        // Counted afresh, as fstab may have changed since the page was filled. value() gives 0 for
        // a mount point that is not in the hash.
        const int count = lines.value(FstabField::decoded(row->mountPoint));
        if (count == 0)
            return QObject::tr("/etc/fstab has no line for %1 any more; read the policy again.").arg(row->mountPoint);
        if (count > 1)
            return QObject::tr("/etc/fstab has %1 lines for the mount point %2; the control program would change "
                               "them all, so none is changed here.")
                .arg(count)
                .arg(row->mountPoint);
    }
    return QString();
}

// Runs the program once per row and stops at the first failure; rows handled before it stay
// changed.
bool LocalPolicyCleanMemoryUpdateTask::applySecdelChanges(const FstabRewriterRegExpHandler &rewriter, QString *failure)
{
    for (const DeviceRecord *row : rewriter.rows()) {
        QStringList arguments;
        switch (row->cleanType) {
        case DeviceRecord::CleanSignature:
        case DeviceRecord::CleanRandom:
            // A signature row for /data with count 3 becomes "enable -m /data -s secdel=3", a
            // random one "enable -m /data -s secdelrnd=3". The mount point is an argument of its
            // own, spelled as the record has it.
            arguments << QStringLiteral("enable") << QStringLiteral("-m") << row->mountPoint << QStringLiteral("-s")
                      << QStringLiteral("%1=%2")
                             .arg(row->cleanType == DeviceRecord::CleanSignature ? QStringLiteral("secdel")
                                                                                 : QStringLiteral("secdelrnd"))
                             .arg(row->cleanCount);
            break;
        case DeviceRecord::CleanOff:
            arguments << QStringLiteral("disable") << QStringLiteral("-m") << row->mountPoint;
            break;
        // refusal() has already turned such a type away. *failure stays empty here, and run() then
        // shows only its general message.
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
    const QString fstabMessage = QObject::tr("An error occurred while updating fstab.");
    // Everything is checked before the first file changes: the rows, and
    // whether the swap wiper file changes at all and can then be written.
    // A file that does not change is neither locked nor written.
    if (const QString refused = refusal(fstab); !refused.isEmpty()) {
        TaskConventions::fail(this, fstabMessage + QLatin1Char('\n') + refused);
        AbstractTask::run();
        return;
    }
    const QString swapwiperFile = QStringLiteral("/etc/velcor/swap_wiper.conf");
    // The rewriting handler is used on a plain read: the lines it changes are not saved, but its
    // flags tell what a rewrite would do.
    SwapwiperRewriterRegExpHandler probe(memory);
    // Takes what the file holds now, apart from the wanted values in memory. If the file ignores
    // /dev/sda2 and the page /dev/sda2 and /dev/sdb1, only /dev/sdb1 is tested below.
    CleanMemoryElementData current;
    SwapwiperReaderRegExpHandler reader(&current);
    if (!RegExpHandler::readSystemConfigureFile(swapwiperFile, &probe, &errorText)
        || !RegExpHandler::readSystemConfigureFile(swapwiperFile, &reader, &errorText)) {
        TaskConventions::fail(this, errorText);
        AbstractTask::run();
        return;
    }
    // The wiper reads its file with a shell: a name the file does not hold
    // yet goes in only when it is a device path.
    const QString unsafe = CleanMemoryElementData::unsafeDeviceName(memory->ignoredSwaps - current.ignoredSwaps);
    if (!unsafe.isEmpty()) {
        TaskConventions::fail(this, QObject::tr("The ignored swap partition \"%1\" holds characters that no device "
                                                "path holds.")
                                        .arg(unsafe));
        AbstractTask::run();
        return;
    }
    // A scratch text that is thrown away; the call is made so that a missing key is counted in
    // changesFile().
    QByteArray tail;
    probe.finalHandleRegExp(&tail);
    const bool swapwiperChanges = probe.changesFile();
    // Tested before the control program runs, because its changes to fstab are not taken back if
    // the wiper's file then proves unwritable.
    if (swapwiperChanges) {
        if (const QString blocked = rewriteBlocker(SystemRoot::path(swapwiperFile)); !blocked.isEmpty()) {
            TaskConventions::fail(this, blocked);
            AbstractTask::run();
            return;
        }
    }

    QString failure;
    if (!applySecdelChanges(fstab, &failure)) {
        // The swap wiper file is then left as it is.
        TaskConventions::fail(this, failure.isEmpty() ? fstabMessage : fstabMessage + QLatin1Char('\n') + failure);
        AbstractTask::run();
        return;
    }
    // A fresh handler, since probe already carries the keys seen in its own pass; reused, it could
    // take a key for present that the file has lost since.
    SwapwiperRewriterRegExpHandler swapwiper(memory);
    if (swapwiperChanges && !RegExpHandler::rewriteSystemConfigureFile(swapwiperFile, &swapwiper, &errorText, true)) {
        TaskConventions::fail(this, errorText);
        AbstractTask::run();
        return;
    }
    const QString notice = QObject::tr("The changes will take effect after mounting the partitions.");
    // A full success ends with this status too, so that it carries the notice about mounting.
    setStatus(TaskStatus::DoneWithWarning);
    setMessage(errorText.isEmpty() ? notice : errorText + QLatin1Char('\n') + notice);
    AbstractTask::run();
}

#include "localpolicycleanmemoryreadtask.h"

#include "cleanmemoryelementdata.h"
#include "devicerecord.h"
#include "swapdevicetreenode.h"
#include "systemroot.h"
#include "taskconventions.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QRegularExpression>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

const QString LocalPolicyCleanMemoryReadTask::fstabPattern =
    QStringLiteral("\\s*(\\S+)\\s+(\\S+)\\s+(ext[2-4]|xfs|auto|swap)\\s+(\\S+)(.*)");
const QString LocalPolicyCleanMemoryReadTask::optionPattern = QStringLiteral("(secdel(?:rnd)?)=?(\\d*)");
const QString LocalPolicyCleanMemoryReadTask::swapwiperPattern = QStringLiteral("(\\S+)\\s*=\\s*(\\S+.*)");

namespace {
const QString labelPrefix = QStringLiteral("LABEL=");
const QString uuidPrefix = QStringLiteral("UUID=");
} // namespace

LocalPolicyCleanMemoryReadTask::FstabReaderRegExpHandler::FstabReaderRegExpHandler(CleanMemoryElementData *data)
    : RegExpHandler(fstabPattern)
    , m_data(data)
{
}

bool LocalPolicyCleanMemoryReadTask::FstabReaderRegExpHandler::mayMatch(const QByteArray &line) const
{
    return mayBeFstabLine(line);
}

bool LocalPolicyCleanMemoryReadTask::mayBeFstabLine(const QByteArray &line)
{
    // Blanks as the pattern's \s sees them in ASCII; any other byte below
    // 32 or above 126 leaves the decision to the pattern.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; };
    for (const char c : line) {
        if ((c < 32 || c > 126) && !isBlank(c))
            return true;
    }
    int at = 0;
    const int size = line.size();
    QByteArray field;
    for (int n = 0; n < 3; ++n) {
        while (at < size && isBlank(line[at]))
            ++at;
        const int start = at;
        while (at < size && !isBlank(line[at]))
            ++at;
        if (start == at)
            return false; // fewer than three fields: no match
        if (n == 2)
            field = line.mid(start, at - start);
    }
    static const char *const types[] = {"ext2", "ext3", "ext4", "xfs", "auto", "swap"};
    for (const char *type : types) {
        if (field == type)
            return true;
    }
    return false;
}

bool LocalPolicyCleanMemoryReadTask::FstabReaderRegExpHandler::handleRegExp(QByteArray *)
{
    const QString fsSpec = cap(1);
    const QString type = cap(3);
    if (type.startsWith(QLatin1String("swap"))) {
        m_data->fstabSwaps.insert(fsSpec);
        return true;
    }
    auto *record = new DeviceRecord;
    record->fsSpec = fsSpec;
    record->mountPoint = cap(2);
    record->fsType = type;

    // Searched anywhere in each option (QRegExp syntax, as the fstab
    // pattern; matching is reentrant, so reads may share it).
    static const QRegularExpression option(optionPattern, QRegularExpression::UseUnicodePropertiesOption);
    const QStringList options = cap(4).split(QLatin1Char(','));
    for (const QString &text : options) {
        // The pattern needs the word; most options have none.
        if (!text.contains(QLatin1String("secdel")))
            continue;
        const QRegularExpressionMatch found = option.match(text);
        if (!found.hasMatch())
            continue;
        record->cleanType = found.captured(1) == QLatin1String("secdel") ? DeviceRecord::CleanSignature
                                                                         : DeviceRecord::CleanRandom;
        // No digits, "0" or a number too large for an int all read as 0,
        // and a cleaned file system is cleaned at least once.
        const int count = found.captured(2).toInt();
        record->cleanCount = count > 0 ? count : 1;
        break;
    }
    m_data->records.append(record);
    return true;
}

LocalPolicyCleanMemoryReadTask::SwapwiperReaderRegExpHandler::SwapwiperReaderRegExpHandler(
    CleanMemoryElementData *data)
    : RegExpHandler(swapwiperPattern)
    , m_data(data)
{
}

bool LocalPolicyCleanMemoryReadTask::SwapwiperReaderRegExpHandler::handleRegExp(QByteArray *)
{
    const QString key = cap(1);
    const QString value = cap(2);
    if (key == QLatin1String("ENABLED")) {
        m_data->swapCleanupEnabled = value.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    } else if (key == QLatin1String("IGNORE")) {
        QString names = value;
        names.remove(QLatin1Char('"'));
        const QStringList parts = names.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString &name : parts)
            m_data->ignoredSwaps.insert(name);
    }
    return true;
}

LocalPolicyCleanMemoryReadTask::LocalPolicyCleanMemoryReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setData(new CleanMemoryElementData);
    setDescription(QObject::tr("Read сlean memory policy"));
}

LocalPolicyCleanMemoryReadTask::~LocalPolicyCleanMemoryReadTask() = default;

void LocalPolicyCleanMemoryReadTask::readDiskLinks(const QString &directory, DiskLinkMap *map, QString *errorText)
{
    const QString path = SystemRoot::path(directory);
    const QByteArray encoded = QFile::encodeName(path);
    DIR *dir = ::opendir(encoded.constData());
    if (!dir) {
        errorText->append(QObject::tr("\"%1\" not found").arg(path));
        errorText->append(QLatin1Char('\n'));
        return;
    }
    // readdir() and readlinkat() on the open folder: a udev folder holds an
    // entry per disk and partition, and a path lookup and stat per entry
    // (QDir, QFileInfo) would cost more than the fstab itself. udev's links
    // point at block devices (a copy's at nothing), so every entry but
    // folders counts.
    const QString root = SystemRoot::root();
    const int fd = ::dirfd(dir);
    char target[PATH_MAX];
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        if (type == DT_DIR)
            continue;
        QString device;
        if (type == DT_LNK) {
            const ssize_t length = ::readlinkat(fd, name, target, sizeof target);
            if (length > 0 && size_t(length) < sizeof target) {
                device = QFile::decodeName(QByteArray(target, int(length)));
                if (!device.startsWith(QLatin1Char('/')))
                    device = QDir::cleanPath(path + QLatin1Char('/') + device);
                // The system's own path, not the path inside the root.
                if (!root.isEmpty() && device.startsWith(root + QLatin1Char('/')))
                    device = device.mid(root.size());
            }
        }
        map->insert(QFile::decodeName(name), device);
    }
    ::closedir(dir);
}

QString LocalPolicyCleanMemoryReadTask::resolve(const QString &fsSpec, QString *errorText)
{
    const bool label = fsSpec.startsWith(labelPrefix);
    if (!label && !fsSpec.startsWith(uuidPrefix))
        return fsSpec;
    DiskLinkMap &map = label ? m_labels : m_uuids;
    bool &read = label ? m_labelsRead : m_uuidsRead;
    if (!read) {
        readDiskLinks(label ? QStringLiteral("/dev/disk/by-label") : QStringLiteral("/dev/disk/by-uuid"), &map,
                      errorText);
        read = true;
    }
    const auto found = map.constFind(fsSpec.mid(label ? labelPrefix.size() : uuidPrefix.size()));
    // An entry that is no link names no device either.
    return found != map.constEnd() && !found.value().isEmpty() ? found.value() : QString();
}

void LocalPolicyCleanMemoryReadTask::run()
{
    auto *memory = TaskConventions::targetData<CleanMemoryElementData>(this);
    if (!memory) {
        AbstractTask::run();
        return;
    }
    QString errorText;
    FstabReaderRegExpHandler fstab(memory);
    if (!RegExpHandler::readSystemConfigureFile(QStringLiteral("/etc/fstab"), &fstab, &errorText)) {
        TaskConventions::fail(this, errorText);
        AbstractTask::run();
        return;
    }
    SwapwiperReaderRegExpHandler swapwiper(memory);
    if (!RegExpHandler::readSystemConfigureFile(QStringLiteral("/etc/velcor/swap_wiper.conf"), &swapwiper,
                                                &errorText)) {
        TaskConventions::fail(this, errorText);
        AbstractTask::run();
        return;
    }

    for (DeviceRecord *record : qAsConst(memory->records)) {
        const QString device = resolve(record->fsSpec, &errorText);
        record->device = device.isNull() ? QObject::tr("Not found") : device;
    }
    QStringList swaps;
    for (const QString &swap : CleanMemoryElementData::sorted(memory->fstabSwaps)) {
        const QString device = resolve(swap, &errorText);
        if (!device.isNull())
            swaps.append(device);
    }
    // In sorted order, so the list does not change from run to run.
    std::sort(swaps.begin(), swaps.end());
    for (const QString &device : qAsConst(swaps))
        memory->swapNodes.append(new SwapDeviceTreeNode(device));
    memory->fstabSwaps.clear();

    if (errorText.isEmpty()) {
        setStatus(TaskStatus::Done);
    } else {
        setStatus(TaskStatus::DoneWithWarning);
        setMessage(errorText);
    }
    AbstractTask::run();
}

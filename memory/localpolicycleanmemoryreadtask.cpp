#include "localpolicycleanmemoryreadtask.h"

#include "cleanmemoryelementdata.h"
#include "devicerecord.h"
#include "swapdevicetreenode.h"
#include "systemroot.h"
#include "taskconventions.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

#include <algorithm>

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

    QRegExp option(optionPattern);
    const QStringList options = cap(4).split(QLatin1Char(','));
    for (const QString &text : options) {
        if (option.indexIn(text) < 0)
            continue;
        record->cleanType = option.cap(1) == QLatin1String("secdel") ? DeviceRecord::CleanSignature
                                                                      : DeviceRecord::CleanRandom;
        // No digits, "0" or a number too large for an int all read as 0,
        // and a cleaned file system is cleaned at least once.
        const int count = option.cap(2).toInt();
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
        const QStringList parts = names.split(QRegExp(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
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
    const QDir dir(path);
    if (!dir.exists()) {
        errorText->append(QObject::tr("\"%1\" not found").arg(path));
        errorText->append(QLatin1Char('\n'));
        return;
    }
    // udev's links point at block devices and a copy's links at nothing:
    // both are System entries to QDir, not Files, so take every entry but
    // folders.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    const QString root = SystemRoot::root();
    for (const QFileInfo &entry : entries) {
        QString target = entry.symLinkTarget();
        // The system's own path, not the path inside the root.
        if (!root.isEmpty() && target.startsWith(root + QLatin1Char('/')))
            target = target.mid(root.size());
        map->insert(entry.fileName(), target);
    }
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

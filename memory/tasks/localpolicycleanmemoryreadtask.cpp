/*
 * Fills one CleanMemoryElementData from fstab and the swap wiper's file, then turns the device
 * specs it found into device paths. Both files are parsed first, because the later steps work on
 * the records and swap specs that the line handlers leave in the data. A file that cannot be read
 * fails the task, while trouble with a link folder only adds text and ends in a warning.
 */
#include "localpolicycleanmemoryreadtask.h"

#include "cleanmemoryelementdata.h"
#include "devicerecord.h"
#include "fstabfield.h"
#include "swapdevicetreenode.h"
#include "systemroot.h"
#include "taskconventions.h"

#include <QFile>
#include <QObject>

#include <algorithm>

LocalPolicyCleanMemoryReadTask::LocalPolicyCleanMemoryReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setData(new CleanMemoryElementData);
    setDescription(QObject::tr("Read сlean memory policy"));
}

LocalPolicyCleanMemoryReadTask::~LocalPolicyCleanMemoryReadTask() = default;

QString LocalPolicyCleanMemoryReadTask::resolve(const QString &fsSpec, QString *errorText)
{
    QString directory;
    QString name;
    QString plainName;
    // A spec that is no link form, such as /dev/sda2, is its own answer.
    if (!FstabField::linkOf(fsSpec, &directory, &name, &plainName))
        return fsSpec;
    // A reference to the map's own entry, null the first time a folder is asked for. A folder that
    // cannot be opened still leaves an object there, so its line reaches errorText once, however
    // many names follow.
    std::unique_ptr<DiskLinkFolder> &folder = m_folders[directory];
    if (!folder)
        folder = std::make_unique<DiskLinkFolder>(directory, errorText);
    // udev's name first, then the name as it stands.
    const QString device = folder->device(name);
    return device.isNull() && plainName != name ? folder->device(plainName) : device;
}

void LocalPolicyCleanMemoryReadTask::markSharedMountPoints(CleanMemoryElementData *memory)
{
    if (memory->records.isEmpty())
        return;
    QFile file(SystemRoot::path(QStringLiteral("/etc/fstab")));
    // Read a moment ago; a file gone since is the update's to report.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QHash<QByteArray, int> lines = FstabField::linesPerMountPoint(file.readAll());
    for (DeviceRecord *record : qAsConst(memory->records)) {
        // The record keeps the mount point as fstab spells it, so it is decoded for the lookup.
        // With two lines for /data the count is 2 and each row of /data gets the reason.
        const int count = lines.value(FstabField::decoded(record->mountPoint));
        if (count > 1)
            record->blockedReason = QObject::tr("%1 lines of /etc/fstab have this mount point; the control program "
                                                "would change them all, so none can be changed here.")
                                        .arg(count);
    }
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
    markSharedMountPoints(memory);
    QStringList swaps;
    for (const QString &swap : CleanMemoryElementData::sorted(memory->fstabSwaps)) {
        const QString device = resolve(swap, &errorText);
        // A swap spec without a device is left out of the list, unlike a record, which stays with
        // "Not found" as its device.
        if (!device.isNull())
            swaps.append(device);
    }
    // In sorted order, so the list does not change from run to run.
    std::sort(swaps.begin(), swaps.end());
    for (const QString &device : qAsConst(swaps))
        memory->swapNodes.append(new SwapDeviceTreeNode(device));
    // The specs were only carried from the line handler to the loop above. Clearing m_folders
    // closes the folder descriptors; the error returns come before any folder is opened.
    memory->fstabSwaps.clear();
    m_folders.clear();

    if (errorText.isEmpty()) {
        setStatus(TaskStatus::Done);
    } else {
        setStatus(TaskStatus::DoneWithWarning);
        setMessage(errorText);
    }
    AbstractTask::run();
}

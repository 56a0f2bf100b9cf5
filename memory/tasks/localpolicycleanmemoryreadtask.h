#pragma once

#include "disklinkfolder.h"
#include "fstabreaderregexphandler.h"
#include "readpropertyheavytask.h"
#include "swapwiperreaderregexphandler.h"

#include <QString>

#include <map>
#include <memory>

class CleanMemoryElementData;

// Reads the clean-memory policy (code 32): the secure-deletion options of
// /etc/fstab and the swap wiper's settings, resolves the devices that fstab
// names by label or UUID, and lists the swap devices for the page.
class LocalPolicyCleanMemoryReadTask : public ReadPropertyHeavyTask
{
public:
    // The line readers of the two files, each in its own file pair.
    using FstabReaderRegExpHandler = ::FstabReaderRegExpHandler;
    using SwapwiperReaderRegExpHandler = ::SwapwiperReaderRegExpHandler;

    explicit LocalPolicyCleanMemoryReadTask(Element *element);
    ~LocalPolicyCleanMemoryReadTask() override;

    void run() override;

private:
    // The device of a LABEL=, UUID=, PARTUUID= or PARTLABEL= form (escapes
    // and quotes as fstab takes them, FstabField), or fsSpec itself; a null
    // string when the link folder has no such name.
    QString resolve(const QString &fsSpec, QString *errorText);

    // Marks the rows whose mount point other lines of fstab have too (of
    // any type): the control program, given the mount point, would change
    // them all.
    static void markSharedMountPoints(CleanMemoryElementData *memory);

    // By folder: opened at the first name of their kind, closed at the end
    // of run().
    std::map<QString, std::unique_ptr<DiskLinkFolder>> m_folders;
};

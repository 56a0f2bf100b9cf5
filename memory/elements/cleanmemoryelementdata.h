#pragma once

#include "elementdata.h"

#include <QCoreApplication>
#include <QList>
#include <QSet>
#include <QStringList>

class DeviceRecord;
class SwapDeviceTreeNode;

// The clean-memory policy as the tasks and the page pass it around: the
// secure-deletion rows of /etc/fstab and the swap wiper's settings.
//
// Owns the rows in `records`, and the nodes still in `swapNodes`: the page
// takes both lists over (and empties them) when it shows a read, so nodes no
// page took are not left behind.
class CleanMemoryElementData : public ElementData
{
    Q_DECLARE_TR_FUNCTIONS(CleanMemoryElementData)
public:
    CleanMemoryElementData();
    CleanMemoryElementData(const CleanMemoryElementData &other);
    CleanMemoryElementData &operator=(const CleanMemoryElementData &) = delete;
    ~CleanMemoryElementData() override;

    QString kind() const override;
    ElementData *clone() const override;

    static QString kindName();

    // The swap wiper's settings a script gave; a scripted update leaves the
    // others as the page shows them. Data built by the page or a read gives
    // both.
    bool hasSwapCleanupEnabled() const;
    bool hasIgnoredSwaps() const;

    // The names of ignoredSwaps and fstabSwaps in sorted order, the order in
    // which the swap wiper file and the page list them.
    static QStringList sorted(const QSet<QString> &names);

    // Whether name holds only what a device path holds (letters, digits and
    // "/._-+:@=,", a backslash only in udev's "\x" escapes), so that the
    // IGNORE line, which the wiper reads with a shell, can hold it as it
    // stands: no "$", backquote, quote, blank or control character.
    static bool isDevicePath(const QString &name);
    // The first of names that is no device path, or a null string.
    static QString unsafeDeviceName(const QSet<QString> &names);

    // Registers the JSON form with ElementDataJson (docs/memory.md).
    static void registerJsonForm();

    QList<DeviceRecord *> records;
    bool swapCleanupEnabled = false;
    QSet<QString> ignoredSwaps;
    QSet<QString> fstabSwaps;
    QList<SwapDeviceTreeNode *> swapNodes;
};

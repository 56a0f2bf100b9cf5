/*
 * Holds one row of the table, gives out its cells by column and role, and takes edits. setData()
 * keeps clean type and count in step, so a change of type may change the count too. It checks the
 * value but not blockedReason, so a caller has to ask isEditable() first.
 */
#include "devicerecord.h"

#include "fstabfield.h"

#include <QObject>

DeviceRecord::~DeviceRecord() = default;

bool DeviceRecord::isEmpty() const
{
    return fsSpec.isEmpty() && device.isEmpty() && mountPoint.isEmpty();
}

bool DeviceRecord::isValid() const
{
    if (fsSpec.isEmpty() || device.isEmpty() || mountPoint.isEmpty())
        return false;
    // Both must be zero or both non-zero: type 0 with count 0 and type 1 with count 3 pass, type 2
    // with count 0 does not.
    return (cleanType == 0) == (cleanCount == 0);
}

bool DeviceRecord::isEditable(int column) const
{
    if (!blockedReason.isEmpty())
        return false;
    if (column == CleanColumn)
        return true;
    return column == CountColumn && (cleanType == CleanSignature || cleanType == CleanRandom);
}

QVariant DeviceRecord::data(int column, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return QVariant();
    switch (column) {
    case DeviceColumn:
        return device;
    case MountColumn:
        // As it is, not as fstab spells it ("\040" for a blank).
        return FstabField::shown(mountPoint);
    case TypeColumn:
        return fsType;
    case CleanColumn:
        if (role == Qt::ToolTipRole && !blockedReason.isEmpty())
            return blockedReason;
        // An editor gets the number that setData() takes back, while display and tool tip get the
        // translated word.
        return role == Qt::EditRole ? QVariant(cleanType) : QVariant(cleanTypeText(cleanType));
    case CountColumn:
        if (role == Qt::EditRole)
            return cleanCount;
        if (role == Qt::ToolTipRole && !blockedReason.isEmpty())
            return blockedReason;
        // An "off" row shows no count.
        return cleanType != CleanOff ? QVariant(cleanCount) : QVariant();
    default:
        return QVariant();
    }
}

bool DeviceRecord::setData(int column, const QVariant &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        return false;
    if (column == CleanColumn) {
        // Choosing the type already set returns false, so the row is not marked as changed.
        if (number < CleanOff || number > CleanRandom || number == cleanType)
            return false;
        cleanType = number;
        // From signature with count 5, random keeps the 5, off sets 0, and signature again starts
        // at 1, as the old count is not remembered.
        if (cleanType == CleanOff)
            cleanCount = 0;
        else if (cleanCount == 0)
            cleanCount = 1;
    } else if (column == CountColumn) {
        // An "off" row accepts nothing but 0, which it already has, so its count changes only
        // through the type.
        const bool allowed = cleanType == CleanOff ? number == 0 : number >= 1;
        if (!allowed || number == cleanCount)
            return false;
        cleanCount = number;
    } else {
        return false;
    }
    // Reached only when a value really changed, since refused and repeated values have returned
    // before.
    setChanged(true);
    return true;
}

int DeviceRecord::columnCount()
{
    // Must match the number of entries in Column.
    return 5;
}

QString DeviceRecord::header(int column)
{
    switch (column) {
    case DeviceColumn:
        return QObject::tr("Device");
    case MountColumn:
        return QObject::tr("Mount");
    case TypeColumn:
        return QObject::tr("Type");
    case CleanColumn:
        return QObject::tr("Clean");
    case CountColumn:
        return QObject::tr("Count");
    default:
        return QString();
    }
}

QString DeviceRecord::cleanTypeText(int cleanType)
{
    switch (cleanType) {
    case CleanOff:
        return QObject::tr("off");
    case CleanSignature:
        return QObject::tr("signature");
    case CleanRandom:
        return QObject::tr("random");
    default:
        return QString();
    }
}

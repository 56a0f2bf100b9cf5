#pragma once

#include "record.h"

#include <QString>

// The secure-deletion setting of one file system of /etc/fstab: one row of
// the clean-memory page's table.
//
// Columns: 0 device, 1 mount point, 2 type, 3 clean type, 4 clean count.
// Only the clean type may always be edited; the count only while the type is
// 1 or 2. The clean count is 0 exactly when the clean type is 0.
class DeviceRecord : public Record
{
public:
    // The clean types: no secure deletion, "secdel", "secdelrnd".
    enum CleanType { CleanOff = 0, CleanSignature = 1, CleanRandom = 2 };
    enum Column { DeviceColumn, MountColumn, TypeColumn, CleanColumn, CountColumn };

    DeviceRecord() = default;
    DeviceRecord(const DeviceRecord &) = default;
    DeviceRecord &operator=(const DeviceRecord &) = default;
    ~DeviceRecord() override;

    bool isEmpty() const override;
    bool isValid() const override;
    bool isEditable(int column) const override;
    QVariant data(int column, int role) const override;
    bool setData(int column, const QVariant &value) override;

    // For the page's record model.
    static int columnCount();
    static QString header(int column);
    // "off", "signature", "random" (translated, context QObject); empty for
    // any other value.
    static QString cleanTypeText(int cleanType);

    QString fsSpec;
    QString device;
    QString mountPoint;
    QString fsType;
    int cleanType = CleanOff;
    int cleanCount = 0;
    // Why the row cannot be changed (its mount point names more than one
    // line of fstab), set by the read; shown as the tool tip of the clean
    // columns, which are then not editable. Empty for a row that can be.
    QString blockedReason;
};

#pragma once

#include "audit.h"

// The audit events of files and device files, as device access control
// records mark them for success and for failure.
class TESK_FRAMEWORK_EXPORT FileAudit : public Audit
{
public:
    static FileAudit *instance();

    // open 0x1, create 0x2, read 0x4, write 0x8, exec 0x10, delete 0x20,
    // chmod 0x40, chown 0x80, mount 0x100, umount 0x200.
    QList<Event> events() const override;

private:
    FileAudit() = default;
};

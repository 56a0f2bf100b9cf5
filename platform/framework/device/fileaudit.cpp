/*
 * Supplies the file audit events, each with its bit, an untranslated name and a translated title,
 * through one shared object.
 */
#include "fileaudit.h"

#include <QCoreApplication>

// Built on the first call and kept until the program ends; callers must not delete it.
FileAudit *FileAudit::instance()
{
    static FileAudit audit;
    return &audit;
}

QList<Audit::Event> FileAudit::events() const
{
    // Translated at every call, so a catalogue installed later is used.
    auto text = [](const char *source) { return QCoreApplication::translate("FileAudit", source); };
    // Each event has a bit of its own, so a mask combines them: open and read give 0x1 | 0x4 =
    // 0x5.
    return {
        {0x1, QStringLiteral("open"), text("Open")},
        {0x2, QStringLiteral("create"), text("Create")},
        {0x4, QStringLiteral("read"), text("Read")},
        {0x8, QStringLiteral("write"), text("Write")},
        {0x10, QStringLiteral("exec"), text("Execute")},
        {0x20, QStringLiteral("delete"), text("Delete")},
        {0x40, QStringLiteral("chmod"), text("Change mode")},
        {0x80, QStringLiteral("chown"), text("Change owner")},
        {0x100, QStringLiteral("mount"), text("Mount")},
        {0x200, QStringLiteral("umount"), text("Unmount")},
    };
}

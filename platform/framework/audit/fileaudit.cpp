/*
 * Supplies the catalogue of file and device events, the bits 0x1 to 0x200, through one shared
 * object. The conversions inherited from Audit search this list and name events in its order.
 */
#include "fileaudit.h"

#include <QCoreApplication>

FileAudit *FileAudit::instance()
{
    // Made at the first call and owned by the function, so callers must not delete it.
    static FileAudit audit;
    return &audit;
}

QList<Audit::Event> FileAudit::events() const
{
    // Translated at every call, so a catalogue installed later is used.
    auto text = [](const char *source) { return QCoreApplication::translate("FileAudit", source); };
    // The names stay untranslated because maskFromJson() compares them with script input;
    // QT_TRANSLATE_NOOP marks the texts for extraction, which the lambda's variable argument could
    // not do.
    return {
        {0x1, QStringLiteral("open"), text(QT_TRANSLATE_NOOP("FileAudit", "Open"))},
        {0x2, QStringLiteral("create"), text(QT_TRANSLATE_NOOP("FileAudit", "Create"))},
        {0x4, QStringLiteral("read"), text(QT_TRANSLATE_NOOP("FileAudit", "Read"))},
        {0x8, QStringLiteral("write"), text(QT_TRANSLATE_NOOP("FileAudit", "Write"))},
        {0x10, QStringLiteral("exec"), text(QT_TRANSLATE_NOOP("FileAudit", "Execute"))},
        {0x20, QStringLiteral("delete"), text(QT_TRANSLATE_NOOP("FileAudit", "Delete"))},
        {0x40, QStringLiteral("chmod"), text(QT_TRANSLATE_NOOP("FileAudit", "Change mode"))},
        {0x80, QStringLiteral("chown"), text(QT_TRANSLATE_NOOP("FileAudit", "Change owner"))},
        {0x100, QStringLiteral("mount"), text(QT_TRANSLATE_NOOP("FileAudit", "Mount"))},
        {0x200, QStringLiteral("umount"), text(QT_TRANSLATE_NOOP("FileAudit", "Unmount"))},
    };
}

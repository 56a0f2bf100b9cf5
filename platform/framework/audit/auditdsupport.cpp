/*
 * Scans the audit daemon's configuration afresh on every call, with nothing cached, so an edit to
 * the file shows at the next call.
 */
#include "auditdsupport.h"

#include "systemroot.h"

#include <QFile>

namespace {

// More than any real auditd.conf; a larger file is read only this far.
constexpr qint64 maxConfigSize = 1024 * 1024;

} // namespace

QString AuditdSupport::configFileName()
{
    return SystemRoot::path(QStringLiteral("/etc/audit/auditd.conf"));
}

bool AuditdSupport::managesSettings()
{
    QFile file(configFileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.read(maxConfigSize);
    bool manages = false;
    for (const QByteArray &rawLine : content.split('\n')) {
        QByteArray line = rawLine;
        const int comment = line.indexOf('#');
        if (comment >= 0)
            line.truncate(comment);
        const int equals = line.indexOf('=');
        // The key must match in case, the value need not: "manage_velcor_settings = Yes # on" is
        // cut at "#" and gives "yes". There is no break, so a later line overrides.
        if (equals < 0 || line.left(equals).trimmed() != "manage_velcor_settings")
            continue;
        const QByteArray value = line.mid(equals + 1).trimmed().toLower();
        manages = value == "yes" || value == "true" || value == "1";
    }
    return manages;
}

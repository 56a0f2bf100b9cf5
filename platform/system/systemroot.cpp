/*
 * Puts the system root in front of absolute paths by joining strings.
 */
#include "systemroot.h"

#include "sysroot.h"

#include <QDir>
#include <QFile>

QString SystemRoot::root()
{
    QString r = QFile::decodeName(tesk_sysroot());
    // "/" becomes empty, so path("/etc") does not turn into "//etc".
    while (r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r;
}

QString SystemRoot::path(const QString &absolute)
{
    if (!absolute.startsWith(QLatin1Char('/')))
        return absolute;
    return root() + absolute;
}

void SystemRoot::setRoot(const QString &dir)
{
    // QDir("") would mean the current directory.
    const QString absolute = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
    qputenv("TESK_SYSROOT", QFile::encodeName(absolute));
}

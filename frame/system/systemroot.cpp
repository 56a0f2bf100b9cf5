#include "systemroot.h"

#include "sysroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>

QString SystemRoot::root()
{
    QString r = QFile::decodeName(tesk_sysroot());
    while (r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r;
}

QString SystemRoot::path(const QString &absolute)
{
    if (!absolute.startsWith(QLatin1Char('/')))
        return absolute;
    const QString base = root();
    if (base.isEmpty())
        return absolute;
    char *const mapped = tesk_sysroot_path(QFile::encodeName(absolute).constData());
    // A loop of links: the plain path, which the system then refuses
    // (ELOOP) when it is opened.
    if (!mapped)
        return base + absolute;
    const QString result = QFile::decodeName(mapped);
    std::free(mapped);
    return result;
}

QString SystemRoot::program(const QString &program)
{
    const QString base = root();
    // A path already inside the root (mapped by the caller) is resolved
    // again all the same: its links must not lead out of the root.
    if (program.startsWith(QLatin1Char('/'))) {
        if (!base.isEmpty() && program.startsWith(base + QLatin1Char('/')))
            return path(program.mid(base.size()));
        return path(program);
    }
    if (base.isEmpty()) {
        const QString found = QStandardPaths::findExecutable(program);
        return found.isEmpty() ? program : found;
    }
    // A name with a slash is not a name of the search path: keep it inside
    // the root all the same.
    if (program.isEmpty() || program.contains(QLatin1Char('/')))
        return base + QStringLiteral("/usr/sbin/") + program;
    static const char *const folders[] = {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"};
    for (const char *folder : folders) {
        const QString candidate = path(QLatin1String(folder) + program);
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return base + QLatin1String(folders[0]) + program;
}

void SystemRoot::setRoot(const QString &dir)
{
    const QString absolute = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
    qputenv("TESK_SYSROOT", QFile::encodeName(absolute));
}

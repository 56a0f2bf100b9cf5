/*
 * Builds a temporary directory that stands in for the system root and fills it with the files,
 * links and control script a test needs. The constructor redirects SystemRoot there and the
 * destructor puts the earlier value back. Tests and script talk through small files at the top of
 * the root: fail and hang go in, calls.log and hung.pid come out.
 */
#include "memorytestroot.h"

#include "systemroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

MemoryTestRoot::MemoryTestRoot()
    : m_oldRoot(qgetenv("TESK_SYSROOT"))
{
    SystemRoot::setRoot(m_dir.path());
}

MemoryTestRoot::~MemoryTestRoot()
{
    SystemRoot::setRoot(QString::fromLocal8Bit(m_oldRoot));
}

bool MemoryTestRoot::write(const QString &absolute, const QByteArray &contents) const
{
    QFile out(file(absolute));
    // Opening a QFile does not create its folders. A failure here shows up as a failed open on the
    // next line.
    QDir().mkpath(QFileInfo(out).absolutePath());
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(contents) == contents.size();
}

QByteArray MemoryTestRoot::read(const QString &absolute) const
{
    QFile in(file(absolute));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

bool MemoryTestRoot::link(const QString &directory, const QMap<QString, QString> &links) const
{
    if (!QDir().mkpath(file(directory)))
        return false;
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        // The target is stored as given, so it may be relative and need not exist. A name that is
        // already there makes symlink() fail.
        if (::symlink(QFile::encodeName(it.value()).constData(),
                      QFile::encodeName(file(directory + QLatin1Char('/') + it.key())).constData())
            != 0)
            return false;
    }
    return true;
}

bool MemoryTestRoot::makeAdministrator() const
{
    return write(QStringLiteral("/etc/group"), "orvel-admin:x:900:root," + qgetenv("USER") + "\n")
        && write(QStringLiteral("/etc/passwd"), "root:x:0:0:root:/root:/bin/sh\n");
}

bool MemoryTestRoot::installRecordingProgram() const
{
    const QString program = file(QStringLiteral("/usr/sbin/orvel-secdel-control"));
    // The third argument is the mount point, as in "enable -m /a -s secdel=1". The call is logged
    // before either check, so failing and hanging runs are recorded too. exec keeps the shell's
    // process id, so the noted id is that of the sleep.
    const QByteArray script = "#!/bin/sh\n"
                              "root=${TESK_SYSROOT:-}\n"
                              "printf '%s\\n' \"$*\" >> \"$root/calls.log\"\n"
                              "if [ -f \"$root/hang\" ] && [ \"$(cat \"$root/hang\")\" = \"$3\" ]; then\n"
                              "  echo $$ > \"$root/hung.pid\"\n"
                              "  exec sleep 30\n"
                              "fi\n"
                              "if [ -f \"$root/fail\" ] && [ \"$(cat \"$root/fail\")\" = \"$3\" ]; then\n"
                              "  echo \"cannot switch $3\" >&2\n"
                              "  exit 4\n"
                              "fi\n"
                              "exit 0\n";
    return write(QStringLiteral("/usr/sbin/orvel-secdel-control"), script)
        && QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QStringList MemoryTestRoot::calls() const
{
    QFile log(file(QStringLiteral("/calls.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void MemoryTestRoot::failOn(const QString &mountPoint) const
{
    write(QStringLiteral("/fail"), mountPoint.toLocal8Bit());
}

void MemoryTestRoot::hangOn(const QString &mountPoint) const
{
    write(QStringLiteral("/hang"), mountPoint.toLocal8Bit());
}

qint64 MemoryTestRoot::hungPid() const
{
    // A missing file reads as "<missing>", which converts to 0.
    return read(QStringLiteral("/hung.pid")).trimmed().toLongLong();
}

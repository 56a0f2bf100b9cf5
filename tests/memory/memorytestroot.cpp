/*
 * Puts a shell script in the control program's place and talks to it through small files at the
 * top of the root. The files fail and hang carry a mount point to the script, calls.log and
 * hung.pid bring its answers back. The script reads them at each run, so failOn() and hangOn()
 * also work after it is installed.
 */
#include "memorytestroot.h"

#include <QFile>

bool MemoryTestRoot::installRecordingProgram() const
{
    const QString program = file(QStringLiteral("/usr/sbin/orvel-secdel-control"));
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
    // Without the file read() gives "<missing>", which converts to 0, so a caller has to check for
    // a value above 0 before using it.
    return read(QStringLiteral("/hung.pid")).trimmed().toLongLong();
}

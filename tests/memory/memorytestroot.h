#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A throw-away system root for the clean-memory tests: TESK_SYSROOT points
// at it while it lives. It can hold an fstab, the swap wiper file, device
// links the way udev makes them, an /etc/group that makes the user running
// the test an administrator, and a recording stand-in of the secure
// deletion control program.
class MemoryTestRoot
{
public:
    MemoryTestRoot();
    ~MemoryTestRoot();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // absolute (a system path) inside the root.
    QString file(const QString &absolute) const { return m_dir.path() + absolute; }

    bool write(const QString &absolute, const QByteArray &contents) const;
    QByteArray read(const QString &absolute) const;
    // Links name -> target in /dev/disk/by-label or by-uuid ("../../sda2").
    bool link(const QString &directory, const QMap<QString, QString> &links) const;
    bool makeAdministrator() const;

    // Installs /usr/sbin/orvel-secdel-control as a script that appends its
    // arguments, one run a line, to calls(); a run for the mount point in
    // failOn() exits 4 with a message, one for hangOn() sleeps (and notes
    // its process id in hungPid()).
    bool installRecordingProgram() const;
    QStringList calls() const;
    void failOn(const QString &mountPoint) const;
    void hangOn(const QString &mountPoint) const;
    qint64 hungPid() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldRoot;
};

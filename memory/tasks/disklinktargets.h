#pragma once

#include <QString>
#include <QStringList>

// The device a link of a udev folder names: the system's own path of its
// target ("/dev/sda2", also under a system root).
class DiskLinkTargets
{
public:
    explicit DiskLinkTargets(const QString &path);

    // QFile::decodeName(), for a name of ASCII without the codec's overhead.
    QString decoded(const char *bytes, int size) const;

    // The device of the link named name in the open folder fd; a null
    // string when it is no link (or none at all). *error is readlink's.
    QString device(int fd, const char *name, int *error = nullptr) const;

private:
    // The quick form of a relative target, or a null string.
    QString joined(const char *bytes, int size) const;

    QString m_path;
    QString m_root;
    QString m_rootSlash;
    bool m_keepsAscii;
    QStringList m_ancestors; // with the root taken off, each ending in '/'
};

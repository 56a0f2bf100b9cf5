#include "disklinktargets.h"

#include "systemroot.h"

#include <QDir>
#include <QFile>
#include <QTextCodec>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <limits.h>
#include <unistd.h>

namespace {

// Whether the locale's 8-bit encoding reads ASCII bytes as ASCII (as
// Latin-1 does).
bool localeKeepsAscii()
{
    const QTextCodec *codec = QTextCodec::codecForLocale();
    const int mib = codec ? codec->mibEnum() : 0;
    return mib == 106 /* UTF-8 */ || mib == 4 /* Latin-1 */ || mib == 3 /* US-ASCII */;
}

} // namespace

DiskLinkTargets::DiskLinkTargets(const QString &path)
    : m_path(path)
    , m_root(SystemRoot::root())
    , m_rootSlash(m_root + QLatin1Char('/'))
    , m_keepsAscii(localeKeepsAscii())
{
    // A relative link the way udev makes them ("../../sda2": some "../"
    // and a name) is the folder's ancestor and the name; the ancestors
    // of a clean folder path are known before the first link. Any other
    // target goes through QDir::cleanPath().
    if (!path.startsWith(QLatin1Char('/')) || QDir::cleanPath(path) != path)
        return;
    for (QString folder = path;;) {
        QString prefix = folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
        if (!m_root.isEmpty() && prefix.startsWith(m_rootSlash))
            prefix = prefix.mid(m_root.size());
        m_ancestors.append(prefix);
        if (folder == QLatin1String("/"))
            break;
        const int slash = folder.lastIndexOf(QLatin1Char('/'));
        folder = slash == 0 ? QStringLiteral("/") : folder.left(slash);
    }
}

QString DiskLinkTargets::decoded(const char *bytes, int size) const
{
    const bool ascii = std::all_of(bytes, bytes + size, [](char c) { return uchar(c) < 0x80; });
    return m_keepsAscii && ascii ? QString::fromLatin1(bytes, size)
                                 : QFile::decodeName(QByteArray::fromRawData(bytes, size));
}

QString DiskLinkTargets::device(int fd, const char *name, int *error) const
{
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(fd, name, target, sizeof target);
    if (error)
        *error = length < 0 ? errno : 0;
    if (length <= 0 || size_t(length) >= sizeof target)
        return QString();
    QString device;
    if (target[0] != '/')
        device = joined(target, int(length));
    if (device.isNull()) {
        device = decoded(target, int(length));
        if (!device.startsWith(QLatin1Char('/')))
            device = QDir::cleanPath(m_path + QLatin1Char('/') + device);
        // The system's own path, not the path inside the root.
        if (!m_root.isEmpty() && device.startsWith(m_rootSlash))
            device = device.mid(m_root.size());
    }
    return device;
}

QString DiskLinkTargets::joined(const char *bytes, int size) const
{
    int up = 0;
    while (size - 3 * up >= 3 && std::memcmp(bytes + 3 * up, "../", 3) == 0)
        ++up;
    const char *const name = bytes + 3 * up;
    const int nameSize = size - 3 * up;
    // Above "/", or a name that is none: cleanPath() decides.
    if (up >= m_ancestors.size() || nameSize == 0 || std::memchr(name, '/', size_t(nameSize))
        || (name[0] == '.' && (nameSize == 1 || (nameSize == 2 && name[1] == '.'))))
        return QString();
    return m_ancestors.at(up) + decoded(name, nameSize);
}

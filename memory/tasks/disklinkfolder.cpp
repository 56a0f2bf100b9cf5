#include "disklinkfolder.h"

#include "systemroot.h"

#include <QFile>
#include <QObject>
#include <QTextCodec>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void appendNotFound(const QString &path, QString *errorText)
{
    errorText->append(QObject::tr("\"%1\" not found").arg(path));
    errorText->append(QLatin1Char('\n'));
}

} // namespace

DiskLinkFolder::DiskLinkFolder(const QString &directory, QString *errorText)
    : m_directory(directory)
    , m_path(SystemRoot::path(directory))
    , m_targets(m_path)
    , m_fd(::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    , m_utf8(QTextCodec::codecForLocale() && QTextCodec::codecForLocale()->mibEnum() == 106)
{
    if (m_fd < 0)
        appendNotFound(m_path, errorText);
}

DiskLinkFolder::~DiskLinkFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString DiskLinkFolder::device(const QString &name)
{
    if (m_fd < 0)
        return QString();
    if (!m_utf8 || name.contains(QChar::ReplacementCharacter) || name.startsWith(QChar::ByteOrderMark)) {
        if (!m_mapRead) {
            QString ignored; // the folder was there a moment ago
            readLinks(m_directory, &m_map, &ignored);
            m_mapRead = true;
        }
        // An entry that is no link names no device either.
        const QString device = m_map.value(name);
        return device.isEmpty() ? QString() : device;
    }
    // No entry of a folder has such a name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QChar(0)))
        return QString();
    const QByteArray encoded = QFile::encodeName(name);
    int error = 0;
    QString device = m_targets.device(m_fd, encoded.constData(), &error);
    // Decoding drops a byte order mark at the start of a name.
    if (error == ENOENT)
        device = m_targets.device(m_fd, QByteArray("\xef\xbb\xbf" + encoded).constData());
    return device.isEmpty() ? QString() : device;
}

void DiskLinkFolder::readLinks(const QString &directory, Map *map, QString *errorText)
{
    const QString path = SystemRoot::path(directory);
    const QByteArray encoded = QFile::encodeName(path);
    DIR *dir = ::opendir(encoded.constData());
    if (!dir) {
        appendNotFound(path, errorText);
        return;
    }
    // readdir() and readlinkat() on the open folder: a udev folder holds an
    // entry per disk and partition, and a path lookup and stat per entry
    // (QDir, QFileInfo) would cost more than the fstab itself. udev's links
    // point at block devices (a copy's at nothing), so every entry but
    // folders counts.
    const DiskLinkTargets targets(path);
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st
            {
            };
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        if (type == DT_DIR)
            continue;
        map->insert(targets.decoded(name, int(std::strlen(name))),
                    type == DT_LNK ? targets.device(fd, name) : QString());
    }
    ::closedir(dir);
}

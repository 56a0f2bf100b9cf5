#include "localpolicycleanmemoryreadtask.h"

#include "cleanmemoryelementdata.h"
#include "devicerecord.h"
#include "fstabfield.h"
#include "swapdevicetreenode.h"
#include "systemroot.h"
#include "taskconventions.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

const QString LocalPolicyCleanMemoryReadTask::fstabPattern =
    QStringLiteral("\\s*(\\S+)\\s+(\\S+)\\s+(ext[2-4]|xfs|auto|swap)\\s+(\\S+)(.*)");
const QString LocalPolicyCleanMemoryReadTask::optionPattern = QStringLiteral("(secdel(?:rnd)?)=?(\\d*)");
const QString LocalPolicyCleanMemoryReadTask::swapwiperPattern = QStringLiteral("(\\S+)\\s*=\\s*(\\S+.*)");

namespace {

// Whether the locale's 8-bit encoding reads ASCII bytes as ASCII (as
// Latin-1 does).
bool localeKeepsAscii()
{
    const QTextCodec *codec = QTextCodec::codecForLocale();
    const int mib = codec ? codec->mibEnum() : 0;
    return mib == 106 /* UTF-8 */ || mib == 4 /* Latin-1 */ || mib == 3 /* US-ASCII */;
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

LocalPolicyCleanMemoryReadTask::FstabReaderRegExpHandler::FstabReaderRegExpHandler(CleanMemoryElementData *data)
    : RegExpHandler(fstabPattern)
    , m_data(data)
{
}

RegExpHandler::QuickMatch
LocalPolicyCleanMemoryReadTask::FstabReaderRegExpHandler::quickMatch(const QByteArray &line, Spans *spans) const
{
    return matchFstabLine(line, spans);
}

RegExpHandler::QuickMatch LocalPolicyCleanMemoryReadTask::matchFstabLine(const QByteArray &line,
                                                                         RegExpHandler::Spans *spans)
{
    using Quick = RegExpHandler::QuickMatch;
    // Of the blanks only the blank and the tab: with them alone \s is a
    // blank, \S anything else and "." every byte of the line. Any other
    // byte below 33 or above 126 is left to the pattern.
    enum Kind : char { Other, Blank, Plain };
    static const auto kinds = [] {
        std::array<char, 256> table {};
        for (int c = 33; c <= 126; ++c)
            table[c] = Plain;
        table[' '] = Blank;
        table['\t'] = Blank;
        return table;
    }();
    const auto kind = [](char c) { return kinds[uchar(c)]; };
    const int size = line.size();
    const char *const text = line.constData();
    // "\s*(\S+)\s+(\S+)\s+(type)\s+(\S+)(.*)": four fields (a field ends at
    // a blank or the line's end), the third exactly one of the types, then
    // the rest.
    RegExpHandler::Span fields[4];
    int at = 0;
    for (int n = 0; n < 4; ++n) {
        while (at < size && kind(text[at]) == Blank)
            ++at;
        fields[n].start = at;
        while (at < size && kind(text[at]) == Plain)
            ++at;
        if (at < size && kind(text[at]) == Other)
            return Quick::Unknown;
        fields[n].length = at - fields[n].start;
        if (fields[n].length == 0)
            return Quick::NoMatch;
    }
    for (int rest = at; rest < size; ++rest) {
        if (kind(text[rest]) == Other)
            return Quick::Unknown;
    }
    static const char *const types[] = {"ext2", "ext3", "ext4", "xfs", "auto", "swap"};
    const char *const type = text + fields[2].start;
    const int typeSize = fields[2].length;
    const bool known = std::any_of(std::begin(types), std::end(types), [type, typeSize](const char *name) {
        return int(qstrlen(name)) == typeSize && std::memcmp(name, type, size_t(typeSize)) == 0;
    });
    if (!known)
        return Quick::NoMatch;
    spans->clear();
    spans->append({0, size});
    for (const RegExpHandler::Span &field : fields)
        spans->append(field);
    spans->append({at, size - at});
    return Quick::Match;
}

bool LocalPolicyCleanMemoryReadTask::FstabReaderRegExpHandler::handleRegExp(QByteArray *line)
{
    // A field whose bytes the locale cannot decode keeps them, spelled
    // with escapes (FstabField): the mount point goes back to the control
    // program as fstab has it.
    QString fsSpec = cap(1);
    QString mountPoint = cap(2);
    if (std::any_of(line->cbegin(), line->cend(), [](char c) { return uchar(c) >= 0x80; })) {
        const QList<QByteArray> fields = FstabField::fields(*line);
        if (fields.size() >= 2 && QString::fromLocal8Bit(fields.at(0)) == fsSpec
            && QString::fromLocal8Bit(fields.at(1)) == mountPoint) {
            fsSpec = FstabField::spelling(fields.at(0));
            mountPoint = FstabField::spelling(fields.at(1));
        }
    }
    const QStringView type = capView(3);
    if (type.startsWith(QLatin1String("swap"))) {
        m_data->fstabSwaps.insert(fsSpec);
        return true;
    }
    auto *record = new DeviceRecord;
    record->fsSpec = fsSpec;
    record->mountPoint = mountPoint;
    // One shared text for each of the few types.
    static const QString types[] = {QStringLiteral("ext2"), QStringLiteral("ext3"), QStringLiteral("ext4"),
                                    QStringLiteral("xfs"), QStringLiteral("auto")};
    const auto known = std::find_if(std::begin(types), std::end(types),
                                    [type](const QString &name) { return type == name; });
    record->fsType = known != std::end(types) ? *known : type.toString();

    // Searched anywhere in each option (QRegExp syntax, as the fstab
    // pattern; matching is reentrant, so reads may share it).
    static const QRegularExpression option(optionPattern, QRegularExpression::UseUnicodePropertiesOption);
    const QStringView options = capView(4);
    // The pattern needs the word; most lines have none.
    int from = options.indexOf(QLatin1String("secdel"));
    while (from >= 0) {
        // The option holding the word: from the comma before it to the next.
        const int begin = options.lastIndexOf(QLatin1Char(','), from) + 1;
        int end = options.indexOf(QLatin1Char(','), from);
        if (end < 0)
            end = options.size();
        const QStringView text = options.mid(begin, end - begin);
        bool random = false;
        // No digits, "0" or a number too large for an int all read as 0.
        int count = 0;
        if (isAscii(text)) {
            // What the pattern takes from the word on, where \d is 0 to 9.
            int at = from - begin + 6;
            random = text.mid(at, 3) == QLatin1String("rnd");
            at += random ? 3 : 0;
            at += at < text.size() && text.at(at) == QLatin1Char('=') ? 1 : 0;
            int last = at;
            while (last < text.size() && text.at(last).unicode() >= '0' && text.at(last).unicode() <= '9')
                ++last;
            count = text.mid(at, last - at).toInt();
        } else {
            const QRegularExpressionMatch found = option.match(text.toString());
            if (!found.hasMatch()) {
                from = options.indexOf(QLatin1String("secdel"), end);
                continue;
            }
            random = found.capturedView(1) != QLatin1String("secdel");
            count = found.capturedView(2).toInt();
        }
        record->cleanType = random ? DeviceRecord::CleanRandom : DeviceRecord::CleanSignature;
        // A cleaned file system is cleaned at least once.
        record->cleanCount = count > 0 ? count : 1;
        break;
    }
    m_data->records.append(record);
    return true;
}

LocalPolicyCleanMemoryReadTask::SwapwiperReaderRegExpHandler::SwapwiperReaderRegExpHandler(
    CleanMemoryElementData *data)
    : RegExpHandler(swapwiperPattern)
    , m_data(data)
{
}

bool LocalPolicyCleanMemoryReadTask::readsEnabled(const QString &value)
{
    // A file saved with CRLF line ends, or a blank after the value, still
    // says Y: read as N, the next save would switch the wiper off.
    return value.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

QSet<QString> LocalPolicyCleanMemoryReadTask::readsIgnored(const QString &value)
{
    QString names = value;
    names.remove(QLatin1Char('"'));
    const QStringList parts = names.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return QSet<QString>(parts.cbegin(), parts.cend());
}

bool LocalPolicyCleanMemoryReadTask::SwapwiperReaderRegExpHandler::handleRegExp(QByteArray *)
{
    const QString key = cap(1);
    if (key == QLatin1String("ENABLED"))
        m_data->swapCleanupEnabled = readsEnabled(cap(2));
    else if (key == QLatin1String("IGNORE"))
        m_data->ignoredSwaps.unite(readsIgnored(cap(2)));
    return true;
}

LocalPolicyCleanMemoryReadTask::LocalPolicyCleanMemoryReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setData(new CleanMemoryElementData);
    setDescription(QObject::tr("Read сlean memory policy"));
}

LocalPolicyCleanMemoryReadTask::~LocalPolicyCleanMemoryReadTask() = default;

namespace {

// The device a link of a udev folder names: the system's own path of its
// target ("/dev/sda2", also under a system root).
class LinkTargets
{
public:
    explicit LinkTargets(const QString &path)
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

    // QFile::decodeName(), for a name of ASCII without the codec's overhead.
    QString decoded(const char *bytes, int size) const
    {
        const bool ascii = std::all_of(bytes, bytes + size, [](char c) { return uchar(c) < 0x80; });
        return m_keepsAscii && ascii ? QString::fromLatin1(bytes, size)
                                     : QFile::decodeName(QByteArray::fromRawData(bytes, size));
    }

    // The device of the link named name in the open folder fd; a null
    // string when it is no link (or none at all). *error is readlink's.
    QString device(int fd, const char *name, int *error = nullptr) const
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

private:
    // The quick form of a relative target, or a null string.
    QString joined(const char *bytes, int size) const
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

    QString m_path;
    QString m_root;
    QString m_rootSlash;
    bool m_keepsAscii;
    QStringList m_ancestors; // with the root taken off, each ending in '/'
};

void appendNotFound(const QString &path, QString *errorText)
{
    errorText->append(QObject::tr("\"%1\" not found").arg(path));
    errorText->append(QLatin1Char('\n'));
}

} // namespace

void LocalPolicyCleanMemoryReadTask::readDiskLinks(const QString &directory, DiskLinkMap *map, QString *errorText)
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
    const LinkTargets targets(path);
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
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

// A udev link folder as the read looks the names of fstab up in it: each
// name with a readlinkat() of its own, so that the folder is neither listed
// nor held in a map. The names of a folder are decoded as QFile does; where
// that may lose bytes (a name the decoding replaced characters of, a
// leading byte order mark) or the encoding is not UTF-8, the names are
// looked up in the folder's map (readDiskLinks()) instead.
class LocalPolicyCleanMemoryReadTask::LinkFolder
{
public:
    LinkFolder(const QString &directory, QString *errorText)
        : m_directory(directory)
        , m_path(SystemRoot::path(directory))
        , m_targets(m_path)
        , m_fd(::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        , m_utf8(QTextCodec::codecForLocale() && QTextCodec::codecForLocale()->mibEnum() == 106)
    {
        if (m_fd < 0)
            appendNotFound(m_path, errorText);
    }
    ~LinkFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LinkFolder(const LinkFolder &) = delete;
    LinkFolder &operator=(const LinkFolder &) = delete;

    // The device of the link name; a null string when there is none.
    QString device(const QString &name)
    {
        if (m_fd < 0)
            return QString();
        if (!m_utf8 || name.contains(QChar::ReplacementCharacter) || name.startsWith(QChar::ByteOrderMark)) {
            if (!m_mapRead) {
                QString ignored; // the folder was there a moment ago
                readDiskLinks(m_directory, &m_map, &ignored);
                m_mapRead = true;
            }
            // An entry that is no link names no device either.
            const QString device = m_map.value(name);
            return device.isEmpty() ? QString() : device;
        }
        // No entry of a folder has such a name.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
            || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
            return QString();
        const QByteArray encoded = QFile::encodeName(name);
        int error = 0;
        QString device = m_targets.device(m_fd, encoded.constData(), &error);
        // Decoding drops a byte order mark at the start of a name.
        if (error == ENOENT)
            device = m_targets.device(m_fd, QByteArray("\xef\xbb\xbf" + encoded).constData());
        return device.isEmpty() ? QString() : device;
    }

private:
    QString m_directory;
    QString m_path;
    LinkTargets m_targets;
    int m_fd;
    bool m_utf8;
    DiskLinkMap m_map;
    bool m_mapRead = false;
};

QString LocalPolicyCleanMemoryReadTask::resolve(const QString &fsSpec, QString *errorText)
{
    QString directory;
    QString name;
    QString plainName;
    if (!FstabField::linkOf(fsSpec, &directory, &name, &plainName))
        return fsSpec;
    std::unique_ptr<LinkFolder> &folder = m_folders[directory];
    if (!folder)
        folder = std::make_unique<LinkFolder>(directory, errorText);
    // udev's name first, then the name as it stands.
    const QString device = folder->device(name);
    return device.isNull() && plainName != name ? folder->device(plainName) : device;
}

void LocalPolicyCleanMemoryReadTask::markSharedMountPoints(CleanMemoryElementData *memory)
{
    if (memory->records.isEmpty())
        return;
    QFile file(SystemRoot::path(QStringLiteral("/etc/fstab")));
    // Read a moment ago; a file gone since is the update's to report.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QHash<QByteArray, int> lines = FstabField::linesPerMountPoint(file.readAll());
    for (DeviceRecord *record : qAsConst(memory->records)) {
        const int count = lines.value(FstabField::decoded(record->mountPoint));
        if (count > 1)
            record->blockedReason = QObject::tr("%1 lines of /etc/fstab have this mount point; the control program "
                                                "would change them all, so none can be changed here.")
                                        .arg(count);
    }
}

void LocalPolicyCleanMemoryReadTask::run()
{
    auto *memory = TaskConventions::targetData<CleanMemoryElementData>(this);
    if (!memory) {
        AbstractTask::run();
        return;
    }
    QString errorText;
    FstabReaderRegExpHandler fstab(memory);
    if (!RegExpHandler::readSystemConfigureFile(QStringLiteral("/etc/fstab"), &fstab, &errorText)) {
        TaskConventions::fail(this, errorText);
        AbstractTask::run();
        return;
    }
    SwapwiperReaderRegExpHandler swapwiper(memory);
    if (!RegExpHandler::readSystemConfigureFile(QStringLiteral("/etc/velcor/swap_wiper.conf"), &swapwiper,
                                                &errorText)) {
        TaskConventions::fail(this, errorText);
        AbstractTask::run();
        return;
    }

    for (DeviceRecord *record : qAsConst(memory->records)) {
        const QString device = resolve(record->fsSpec, &errorText);
        record->device = device.isNull() ? QObject::tr("Not found") : device;
    }
    markSharedMountPoints(memory);
    QStringList swaps;
    for (const QString &swap : CleanMemoryElementData::sorted(memory->fstabSwaps)) {
        const QString device = resolve(swap, &errorText);
        if (!device.isNull())
            swaps.append(device);
    }
    // In sorted order, so the list does not change from run to run.
    std::sort(swaps.begin(), swaps.end());
    for (const QString &device : qAsConst(swaps))
        memory->swapNodes.append(new SwapDeviceTreeNode(device));
    memory->fstabSwaps.clear();
    m_folders.clear();

    if (errorText.isEmpty()) {
        setStatus(TaskStatus::Done);
    } else {
        setStatus(TaskStatus::DoneWithWarning);
        setMessage(errorText);
    }
    AbstractTask::run();
}

#include "localpolicycleanmemoryreadtask.h"

#include "cleanmemoryelementdata.h"
#include "devicerecord.h"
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

const QString labelPrefix = QStringLiteral("LABEL=");
const QString uuidPrefix = QStringLiteral("UUID=");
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

bool LocalPolicyCleanMemoryReadTask::FstabReaderRegExpHandler::handleRegExp(QByteArray *)
{
    const QStringView type = capView(3);
    if (type.startsWith(QLatin1String("swap"))) {
        m_data->fstabSwaps.insert(cap(1));
        return true;
    }
    auto *record = new DeviceRecord;
    record->fsSpec = cap(1);
    record->mountPoint = cap(2);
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

bool LocalPolicyCleanMemoryReadTask::SwapwiperReaderRegExpHandler::handleRegExp(QByteArray *)
{
    const QString key = cap(1);
    const QString value = cap(2);
    if (key == QLatin1String("ENABLED")) {
        m_data->swapCleanupEnabled = value.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    } else if (key == QLatin1String("IGNORE")) {
        QString names = value;
        names.remove(QLatin1Char('"'));
        const QStringList parts = names.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString &name : parts)
            m_data->ignoredSwaps.insert(name);
    }
    return true;
}

LocalPolicyCleanMemoryReadTask::LocalPolicyCleanMemoryReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setData(new CleanMemoryElementData);
    setDescription(QObject::tr("Read сlean memory policy"));
}

LocalPolicyCleanMemoryReadTask::~LocalPolicyCleanMemoryReadTask() = default;

void LocalPolicyCleanMemoryReadTask::readDiskLinks(const QString &directory, DiskLinkMap *map, QString *errorText)
{
    const QString path = SystemRoot::path(directory);
    const QByteArray encoded = QFile::encodeName(path);
    DIR *dir = ::opendir(encoded.constData());
    if (!dir) {
        errorText->append(QObject::tr("\"%1\" not found").arg(path));
        errorText->append(QLatin1Char('\n'));
        return;
    }
    // readdir() and readlinkat() on the open folder: a udev folder holds an
    // entry per disk and partition, and a path lookup and stat per entry
    // (QDir, QFileInfo) would cost more than the fstab itself. udev's links
    // point at block devices (a copy's at nothing), so every entry but
    // folders counts.
    const QString root = SystemRoot::root();
    const QString rootSlash = root + QLatin1Char('/');
    // A relative link the way udev makes them ("../../sda2": some "../" and
    // a name) is the folder's ancestor and the name; the ancestors of a
    // clean folder path are known before the first link. Any other target
    // goes through QDir::cleanPath().
    QStringList ancestors; // with the root taken off, each ending in '/'
    if (path.startsWith(QLatin1Char('/')) && QDir::cleanPath(path) == path) {
        for (QString folder = path;;) {
            QString prefix = folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
            if (!root.isEmpty() && prefix.startsWith(rootSlash))
                prefix = prefix.mid(root.size());
            ancestors.append(prefix);
            if (folder == QLatin1String("/"))
                break;
            const int slash = folder.lastIndexOf(QLatin1Char('/'));
            folder = slash == 0 ? QStringLiteral("/") : folder.left(slash);
        }
    }
    const bool keepsAscii = localeKeepsAscii();
    // QFile::decodeName(), for a name of ASCII without the codec's overhead.
    const auto decoded = [keepsAscii](const char *bytes, int size) {
        const bool ascii = std::all_of(bytes, bytes + size, [](char c) { return uchar(c) < 0x80; });
        return keepsAscii && ascii ? QString::fromLatin1(bytes, size)
                                   : QFile::decodeName(QByteArray::fromRawData(bytes, size));
    };
    // The quick form of a relative target, or a null string.
    const auto joined = [&](const char *bytes, int size) {
        int up = 0;
        while (size - 3 * up >= 3 && std::memcmp(bytes + 3 * up, "../", 3) == 0)
            ++up;
        const char *const name = bytes + 3 * up;
        const int nameSize = size - 3 * up;
        // Above "/", or a name that is none: cleanPath() decides.
        if (up >= ancestors.size() || nameSize == 0 || std::memchr(name, '/', size_t(nameSize))
            || (name[0] == '.' && (nameSize == 1 || (nameSize == 2 && name[1] == '.'))))
            return QString();
        return ancestors.at(up) + decoded(name, nameSize);
    };
    const int fd = ::dirfd(dir);
    char target[PATH_MAX];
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
        QString device;
        if (type == DT_LNK) {
            const ssize_t length = ::readlinkat(fd, name, target, sizeof target);
            if (length > 0 && size_t(length) < sizeof target) {
                if (target[0] != '/')
                    device = joined(target, int(length));
                if (device.isNull()) {
                    device = decoded(target, int(length));
                    if (!device.startsWith(QLatin1Char('/')))
                        device = QDir::cleanPath(path + QLatin1Char('/') + device);
                    // The system's own path, not the path inside the root.
                    if (!root.isEmpty() && device.startsWith(rootSlash))
                        device = device.mid(root.size());
                }
            }
        }
        map->insert(decoded(name, int(std::strlen(name))), device);
    }
    ::closedir(dir);
}

QString LocalPolicyCleanMemoryReadTask::resolve(const QString &fsSpec, QString *errorText)
{
    const bool label = fsSpec.startsWith(labelPrefix);
    if (!label && !fsSpec.startsWith(uuidPrefix))
        return fsSpec;
    DiskLinkMap &map = label ? m_labels : m_uuids;
    bool &read = label ? m_labelsRead : m_uuidsRead;
    if (!read) {
        readDiskLinks(label ? QStringLiteral("/dev/disk/by-label") : QStringLiteral("/dev/disk/by-uuid"), &map,
                      errorText);
        read = true;
    }
    const auto found = map.constFind(fsSpec.mid(label ? labelPrefix.size() : uuidPrefix.size()));
    // An entry that is no link names no device either.
    return found != map.constEnd() && !found.value().isEmpty() ? found.value() : QString();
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

    if (errorText.isEmpty()) {
        setStatus(TaskStatus::Done);
    } else {
        setStatus(TaskStatus::DoneWithWarning);
        setMessage(errorText);
    }
    AbstractTask::run();
}

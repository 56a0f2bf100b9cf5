#include "velcorconffile.h"

#include "velcorconffileexceptions.h"

#include "filerewrite.h"
#include "filerewriter.h"
#include "systemroot.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <limits>

#include <sys/stat.h>

namespace {

// The fixed path is one constant, but it is mapped into the system root at
// every call: the root (TESK_SYSROOT) may be chosen after this library is
// loaded, by the console's --root or by a test.
const QString &absolutePath()
{
    static const QString path = QStringLiteral("/etc/velcor/velcor.conf");
    return path;
}

// A login_local setting: the value is exactly "all", "admin" or "no", and
// only a "#" comment may follow it.
const QRegularExpression &settingPattern()
{
    static const QRegularExpression pattern = [] {
        QRegularExpression re(QStringLiteral("^\\s*login_local\\s*(?P<value>all|admin|no)\\s*(?P<comment>#+.*)?$"));
        re.optimize();
        return re;
    }();
    return pattern;
}

// The buffer a thread reads the file into, kept for the thread's next read.
// Fresh pages for a large file cost more to fault in than the read itself,
// and one change reads the file three times in the same task thread (for
// the page, for the rewrite and for the page again). The pool ends idle
// threads, and with them their buffers.
QByteArray &readBuffer()
{
    thread_local QByteArray buffer;
    return buffer;
}

// The whole file, in the calling thread's read buffer: valid until the
// thread reads again. Reading it at once means a read error is seen before
// anything is rewritten, so a failed read never turns into a shortened file.
const QByteArray &readFile(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        throw FileNotExistException(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw OpenFileException(fileName, file.errorString(), QIODevice::ReadOnly);
    QByteArray &data = readBuffer();
    struct stat before;
    if (::fstat(file.handle(), &before) != 0)
        throw OpenFileException(fileName, QString::fromLocal8Bit(std::strerror(errno)), QIODevice::ReadOnly);
    // A byte more than the size found, so that the read that fills the
    // buffer also sees the end of a file that has not grown meanwhile.
    qint64 capacity = qMax<qint64>(qint64(before.st_size) + 1, 4096);
    qint64 size = 0;
    for (;;) {
        // Past what a QByteArray holds the file cannot be rewritten whole:
        // it is not read at all.
        if (capacity > std::numeric_limits<int>::max() / 2)
            throw OpenFileException(fileName, QString(), QIODevice::ReadOnly);
        data.resize(int(capacity));
        const qint64 got = file.read(data.data() + size, capacity - size);
        if (got < 0)
            throw OpenFileException(fileName, file.errorString(), QIODevice::ReadOnly);
        if (got == 0)
            break;
        size += got;
        if (size == capacity)
            capacity *= 2;
    }
    // A read that ended before the file's end, or a file that changed
    // meanwhile: a rewrite of this part would drop the rest.
    if (tesk_read_check(file.handle(), &before, size_t(size)) != 0)
        throw OpenFileException(fileName, QString::fromLocal8Bit(std::strerror(errno)), QIODevice::ReadOnly);
    data.resize(int(size));
    return data;
}

// Walks the file's lines that may set login_local, as raw bytes without
// their line feeds. A last line without a line feed is a line too; an empty
// file has none. Only a line holding the keyword can match the pattern (its
// letters are the same bytes in every local 8-bit encoding), so the others,
// nearly all of a large file, are neither decoded nor matched: they are
// handed on in runs, as the bytes they are.
class SettingLines
{
public:
    explicit SettingLines(const QByteArray &data)
        : m_data(data)
    {
    }

    // The next line holding the keyword, from the end of the last one. The
    // lines passed over are data()[runStart() .. lineStart()).
    bool next()
    {
        m_runStart = m_position;
        const int keyword = findKeyword();
        if (keyword < 0) {
            m_lineStart = m_lineEnd = m_data.size();
            return false;
        }
        m_lineStart = m_data.lastIndexOf('\n', keyword) + 1;
        const int feed = m_data.indexOf('\n', keyword);
        m_lineEnd = feed < 0 ? m_data.size() : feed;
        m_position = feed < 0 ? m_data.size() : feed + 1;
        return true;
    }

    int runStart() const { return m_runStart; }
    int lineStart() const { return m_lineStart; }
    QByteArray line() const
    {
        return QByteArray::fromRawData(m_data.constData() + m_lineStart, m_lineEnd - m_lineStart);
    }

private:
    // The offset of the next keyword from the current position, or -1. The
    // C library's search is several times faster on a large file than
    // QByteArray::indexOf, whose skip-table loop is most of a read's time.
    int findKeyword() const
    {
        static const char keyword[] = "login_local";
        const char *const begin = m_data.constData();
        const void *const found
            = ::memmem(begin + m_position, std::size_t(m_data.size() - m_position), keyword, sizeof keyword - 1);
        return found ? int(static_cast<const char *>(found) - begin) : -1;
    }

    const QByteArray &m_data;
    int m_position = 0;
    int m_runStart = 0;
    int m_lineStart = 0;
    int m_lineEnd = 0;
};

// The new contents on their way to the rewriter. Runs of unchanged lines,
// nearly all of a large file, are written straight from the old file's
// bytes rather than copied once more; the short pieces between them are
// gathered first, so that a file of many settings still takes few writes.
// After a failed write nothing more is written, and finish() says so.
class RewriteOutput
{
public:
    explicit RewriteOutput(FileRewriter &rewriter)
        : m_rewriter(rewriter)
    {
    }

    // data[from, to), every line ended by a line feed (the last line of the
    // file may have none).
    void appendLines(const QByteArray &data, int from, int to)
    {
        if (from >= to)
            return;
        if (to - from < directRun) {
            m_pending.append(data.constData() + from, to - from);
        } else {
            flush();
            write(QByteArray::fromRawData(data.constData() + from, to - from));
        }
        if (data.at(to - 1) != '\n')
            m_pending.append('\n');
    }

    void append(const QByteArray &bytes) { m_pending.append(bytes); }
    void append(char byte) { m_pending.append(byte); }

    bool finish()
    {
        flush();
        return m_ok;
    }

private:
    static constexpr int directRun = 64 * 1024;

    void flush()
    {
        write(m_pending);
        m_pending.clear();
    }

    void write(const QByteArray &bytes)
    {
        if (m_ok && !bytes.isEmpty())
            m_ok = m_rewriter.write(bytes);
    }

    FileRewriter &m_rewriter;
    QByteArray m_pending;
    bool m_ok = true;
};

// The text of a line for matching, decoded in the locale's encoding. Only
// the match uses it: lines are written back from their original bytes, so a
// file in another encoding is not damaged. The carriage return of a "\r\n"
// ending is left out, as a text stream would.
QString lineText(const QByteArray &line)
{
    const int length = line.endsWith('\r') ? line.size() - 1 : line.size();
    return QString::fromLocal8Bit(line.constData(), length);
}

int modeOf(const QStringRef &value)
{
    if (value == QLatin1String("admin"))
        return VelcorConfFile::AllowedToAdmin;
    if (value == QLatin1String("no"))
        return VelcorConfFile::ForbiddenToAll;
    return VelcorConfFile::AllowedToAll;
}

} // namespace

QString VelcorConfFile::fileName()
{
    return SystemRoot::path(absolutePath());
}

QString VelcorConfFile::valueName(int mode)
{
    switch (mode) {
    case AllowedToAdmin:
        return QStringLiteral("admin");
    case ForbiddenToAll:
        return QStringLiteral("no");
    default:
        return QStringLiteral("all");
    }
}

int VelcorConfFile::readValue(const QString &fileName)
{
    int mode = NotDefined;
    const QByteArray &data = readFile(fileName);
    SettingLines lines(data);
    while (lines.next()) {
        const QString text = lineText(lines.line());
        if (text.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch match = settingPattern().match(text);
        // No break: when several lines set it, the last one wins.
        if (match.hasMatch())
            mode = modeOf(match.capturedRef(QStringLiteral("value")));
    }
    return mode;
}

void VelcorConfFile::writeValue(const QString &fileName, int mode)
{
    const QByteArray &data = readFile(fileName);

    FileRewriter rewriter(fileName);
    if (!rewriter.open())
        throw OpenFileException(fileName, rewriter.errorString(), QIODevice::WriteOnly);

    const QByteArray setting = QStringLiteral("login_local %1").arg(valueName(mode)).toLocal8Bit();
    RewriteOutput output(rewriter);
    bool written = false;
    SettingLines lines(data);
    while (lines.next()) {
        output.appendLines(data, lines.runStart(), lines.lineStart());
        const QByteArray line = lines.line();
        const QRegularExpressionMatch match = settingPattern().match(lineText(line));
        if (!match.hasMatch()) {
            output.append(line);
        } else if (written || !match.capturedRef(QStringLiteral("comment")).isEmpty()) {
            // A line with its own comment is never replaced: the comment may
            // say something about the old value.
            output.append('#');
            output.append(line);
        } else {
            output.append(setting);
            written = true;
        }
        output.append('\n');
    }
    output.appendLines(data, lines.runStart(), data.size());
    if (!written) {
        output.append(setting);
        output.append('\n');
    }

    // The rewriter checks every write and the commit; on failure it drops
    // the temporary file and the old file stays as it was.
    if (!output.finish() || !rewriter.commit())
        throw WriteFileException(fileName, rewriter.errorString());
}

template<typename Work> QList<VelcorConfFile::Error> VelcorConfFile::fileErrors(Work &&work)
{
    try {
        work();
    } catch (const FileNotExistException &e) {
        return {Error(tr("File '%1' not exist").arg(e.fileName()), e.errorString())};
    } catch (const OpenFileException &e) {
        return {Error(tr("Open file '%1' error").arg(e.fileName()), e.errorString())};
    } catch (const WriteFileException &e) {
        return {Error(tr("Write file '%1' error").arg(e.fileName()), e.errorString())};
    }
    return {};
}

VelcorConfFile::OperationResult VelcorConfFile::readLoginLocal()
{
    OperationResult result(NotDefined);
    const QString name = fileName();
    result.errors = fileErrors([&] { result.value = readValue(name); });
    return result;
}

VelcorConfFile::OperationResult VelcorConfFile::writeLoginLocal(int mode)
{
    OperationResult result(mode);
    const QString name = fileName();
    result.errors = fileErrors([&] { writeValue(name, mode); });
    return result;
}

/*
 * Applies a handler's pattern to a system configuration file, either to read it or to rewrite it.
 * The file is read whole and cut at its line feeds, and each line that matches goes to
 * handleRegExp(); a rewrite collects the new contents in memory and replaces the file only after
 * the last line and the handler's tail. The captures belong to one line at a time: they lie in
 * m_match, or after a quick match in m_spans and m_text, and m_quick tells cap() and capView()
 * which to use. A rewrite holds its lock from before the read until after the write.
 */
#include "regexphandler.h"

#include "filerewrite.h"
#include "filerewriter.h"
#include "systemroot.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextCodec>

#include <cerrno>
#include <cstring>

namespace {

// Puts each message on a line of its own: "A" followed by "B" becomes "A", a line feed, "B".
// Callers may pass null when they want no text.
void appendError(QString *errorText, const QString &line)
{
    if (!errorText)
        return;
    if (!errorText->isEmpty() && !errorText->endsWith(QLatin1Char('\n')))
        errorText->append(QLatin1Char('\n'));
    errorText->append(line);
}

bool readWhole(const QString &fileName, QByteArray *content, QString *errorText)
{
    // A read that ended early fails: a rewrite would drop the rest.
    QString reason;
    if (!FileRewriter::readWhole(fileName, content, &reason)) {
        appendError(errorText, RegExpHandler::tr("Cannot read \"%1\": %2").arg(fileName, reason));
        return false;
    }
    return true;
}

bool isAscii(const QByteArray &line)
{
    // Eight bytes at a time: no byte of them has its top bit set.
    const char *at = line.constData();
    const char *const end = at + line.size();
    for (; end - at >= 8; at += 8) {
        quint64 word;
        // Copied rather than read through a cast pointer, because a line may start at any address
        // and need not be aligned for a quint64.
        std::memcpy(&word, at, sizeof word);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    // The up to seven bytes left over: a line of 19 bytes takes two words and then three single
    // steps.
    for (; at != end; ++at) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass the comparison
        // without the cast.
        if (uchar(*at) >= 0x80)
            return false;
    }
    return true;
}

// Whether the locale's 8-bit encoding reads ASCII bytes as ASCII, so that a
// line of them decodes as Latin-1 does (without the codec's overhead).
bool localeKeepsAscii()
{
    const QTextCodec *codec = QTextCodec::codecForLocale();
    // Without a codec the 0 is none of the accepted numbers, so lines take the slower way through
    // fromLocal8Bit().
    const int mib = codec ? codec->mibEnum() : 0;
    return mib == 106 /* UTF-8 */ || mib == 4 /* Latin-1 */ || mib == 3 /* US-ASCII */;
}

bool isComment(const QByteArray &line)
{
    for (const char c : line) {
        if (c == '#')
            return true;
        if (c != ' ' && c != '\t')
            return false;
    }
    // An empty or blank line is no comment, so the pattern is still tried on it.
    return false;
}

// Holds the flock of "<file>.lock" while it lives.
class FileLock
{
public:
    explicit FileLock(const QString &fileName)
        : m_fd(tesk_lock(QFile::encodeName(fileName + QStringLiteral(".lock")).constData()))
        , m_error(m_fd < 0 ? errno : 0)
    {
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            tesk_unlock(m_fd);
    }
    // A copy would release the same descriptor a second time.
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const { return m_fd >= 0; }
    int error() const { return m_error; }

private:
    // Stays declared before m_error: members are initialised in this order, and the initialiser of
    // m_error tests m_fd.
    int m_fd;
    int m_error;
};

} // namespace

// The group around the pattern keeps an alternation behind the anchor: without it, "a|b" would
// become "^[ \t]*a|b" and find b anywhere in the line. It captures nothing, so the pattern's own
// groups keep their numbers.
RegExpHandler::RegExpHandler(const QString &pattern)
    : m_pattern(pattern)
    , m_anchored(QStringLiteral("^[ \\t]*(?:%1)").arg(pattern), QRegularExpression::UseUnicodePropertiesOption)
    , m_anchoredAscii(m_anchored.pattern())
{
    // An invalid pattern is only reported here; the object stays usable, but its expressions match
    // no line.
    if (!m_anchored.isValid())
        qWarning("RegExpHandler: invalid pattern \"%s\": %s", qPrintable(pattern),
                 qPrintable(m_anchored.errorString()));
    m_anchored.optimize();
    m_anchoredAscii.optimize();
}

RegExpHandler::~RegExpHandler() = default;

bool RegExpHandler::finalHandleRegExp(QByteArray *)
{
    return false;
}

RegExpHandler::QuickMatch RegExpHandler::quickMatch(const QByteArray &, Spans *) const
{
    return QuickMatch::Unknown;
}

QString RegExpHandler::cap(int n) const
{
    if (!m_quick)
        return m_match.captured(n);
    // A number out of range and a group that took no part both give a null string, as captured()
    // does.
    if (n < 0 || n >= m_spans.size() || m_spans.at(n).start < 0)
        return QString();
    // Spans count bytes, yet they serve as character positions, because a quick match is made only
    // for ASCII lines, where each byte becomes one character.
    return m_text.mid(m_spans.at(n).start, m_spans.at(n).length);
}

QStringView RegExpHandler::capView(int n) const
{
    if (!m_quick)
        return m_match.capturedView(n);
    if (n < 0 || n >= m_spans.size() || m_spans.at(n).start < 0)
        return QStringView();
    return QStringView(m_text).mid(m_spans.at(n).start, m_spans.at(n).length);
}

bool RegExpHandler::matches(const QString &text, bool ascii)
{
    // The expression's "^" anchors it: one start is tried, not every
    // position of the line. (AnchoredMatchOption would say the same, but
    // PCRE2 runs a match with that option in its interpreter instead of the
    // compiled code, several times slower.)
    m_match = (ascii ? m_anchoredAscii : m_anchored).match(text);
    return m_match.hasMatch();
}

// For "a", line feed, "b" the first round takes bytes 0 to 1 and goes on at 2; the second finds no
// line feed, ends at the size 3 and adds none. Contents that end in a line feed give no extra
// empty line, as start then equals the size.
bool RegExpHandler::handleLines(const QByteArray &content, QByteArray *rewritten)
{
    const bool keepsAscii = localeKeepsAscii();
    int start = 0;
    while (start < content.size()) {
        int end = content.indexOf('\n', start);
        const bool hasLineFeed = end >= 0;
        if (!hasLineFeed)
            end = content.size();
        // Only a line handed over is copied out of content: most lines of a
        // large file are comments or of no interest to the handler.
        const QByteArray view = QByteArray::fromRawData(content.constData() + start, end - start);
        const auto matched = [&]() {
            // Reset for each line, so that cap() does not read the spans of an earlier quick match
            // when the pattern decides this one.
            m_quick = false;
            if (isComment(view))
                return false;
            if (!keepsAscii || !isAscii(view))
                return matches(QString::fromLocal8Bit(view), false);
            // quickMatch() gets an empty list; whatever it leaves there is ignored unless it
            // answers Match.
            m_spans.clear();
            switch (quickMatch(view, &m_spans)) {
            case QuickMatch::NoMatch:
                return false;
            case QuickMatch::Match:
                m_quick = true;
                m_text = QString::fromLatin1(view);
                return true;
            case QuickMatch::Unknown:
                break;
            }
            return matches(QString::fromLatin1(view), true);
        };
        if (matched()) {
            // A deep copy, since view only borrows the bytes of content while the handler may
            // change its line.
            QByteArray line(view.constData(), view.size());
            if (!handleRegExp(&line))
                return false;
            if (rewritten)
                rewritten->append(line);
        } else if (rewritten) {
            rewritten->append(view);
        }
        // Added outside the handler's reach: a handler that clears its line leaves an empty line
        // behind instead of removing it.
        if (rewritten && hasLineFeed)
            rewritten->append('\n');
        start = end + 1;
    }
    return true;
}

bool RegExpHandler::readSystemConfigureFile(const QString &path, RegExpHandler *handler, QString *errorText)
{
    const QString fileName = SystemRoot::path(path);
    QByteArray content;
    // A null handler fails before the file is read and adds no message.
    if (!handler || !readWhole(fileName, &content, errorText))
        return false;
    if (!handler->handleLines(content, nullptr)) {
        appendError(errorText, RegExpHandler::tr("Reading \"%1\" was stopped").arg(fileName));
        return false;
    }
    return true;
}

bool RegExpHandler::rewriteSystemConfigureFile(const QString &path, RegExpHandler *handler, QString *errorText,
                                               bool keepUnchanged)
{
    const QString fileName = SystemRoot::path(path);
    if (!handler)
        return false;
    // The file must exist before the lock file is made beside it.
    if (!QFile::exists(fileName)) {
        appendError(
            errorText,
            RegExpHandler::tr("Cannot read \"%1\": %2").arg(fileName, QString::fromLocal8Bit(std::strerror(ENOENT))));
        return false;
    }
    // Taken before the read, so that no other holder of the lock can write between this read and
    // the replacement; the destructor releases it on each return below.
    const FileLock lock(fileName);
    if (!lock.isLocked()) {
        appendError(errorText,
                    RegExpHandler::tr("Cannot lock \"%1\": %2")
                        .arg(fileName + QStringLiteral(".lock"), QString::fromLocal8Bit(std::strerror(lock.error()))));
        return false;
    }

    QByteArray content;
    if (!readWhole(fileName, &content, errorText))
        return false;
    QByteArray rewritten;
    rewritten.reserve(content.size() + 64);
    // A stopped walk leaves rewritten incomplete; it is dropped here and the file has not been
    // touched.
    if (!handler->handleLines(content, &rewritten)) {
        appendError(errorText, RegExpHandler::tr("Rewriting \"%1\" was stopped").arg(fileName));
        return false;
    }
    QByteArray tail;
    if (handler->finalHandleRegExp(&tail) && !tail.isEmpty()) {
        // If the last line has no line feed, the tail would be glued to it: "a" and "b" would
        // become "ab". Empty contents get no leading blank line.
        if (!rewritten.isEmpty() && !rewritten.endsWith('\n'))
            rewritten.append('\n');
        rewritten.append(tail);
    }
    if (keepUnchanged && rewritten == content)
        return true;

    QString writeError;
    if (!FileRewriter::replace(fileName, rewritten, &writeError)) {
        appendError(errorText, RegExpHandler::tr("Cannot write \"%1\": %2").arg(fileName, writeError));
        return false;
    }
    return true;
}

#include "velcorconffile.h"

#include "velcorconffileexceptions.h"

#include "filerewriter.h"
#include "systemroot.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
        QRegularExpression re(QStringLiteral(
            "^\\s*login_local\\s*(?P<value>all|admin|no)\\s*(?P<comment>#+.*)?$"));
        re.optimize();
        return re;
    }();
    return pattern;
}

// The whole file. Reading it at once means a read error is seen before
// anything is rewritten, so a failed read never turns into a shortened file.
QByteArray readFile(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        throw FileNotExistException(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw OpenFileException(fileName, file.errorString(), QIODevice::ReadOnly);
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw OpenFileException(fileName, file.errorString(), QIODevice::ReadOnly);
    return data;
}

// The file's lines as raw bytes, without their line feeds. A last line
// without a line feed is a line too; an empty file has none.
QByteArrayList splitLines(const QByteArray &data)
{
    QByteArrayList lines = data.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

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
    const QByteArrayList lines = splitLines(readFile(fileName));
    for (const QByteArray &line : lines) {
        const QString text = lineText(line);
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
    const QByteArrayList lines = splitLines(readFile(fileName));

    FileRewriter rewriter(fileName);
    if (!rewriter.open())
        throw OpenFileException(fileName, rewriter.errorString(), QIODevice::WriteOnly);

    const QByteArray setting = QStringLiteral("login_local %1").arg(valueName(mode)).toLocal8Bit();
    QByteArray output;
    bool written = false;
    for (const QByteArray &line : lines) {
        const QRegularExpressionMatch match = settingPattern().match(lineText(line));
        if (!match.hasMatch()) {
            output += line;
        } else if (written || !match.capturedRef(QStringLiteral("comment")).isEmpty()) {
            // A line with its own comment is never replaced: the comment may
            // say something about the old value.
            output += '#';
            output += line;
        } else {
            output += setting;
            written = true;
        }
        output += '\n';
    }
    if (!written) {
        output += setting;
        output += '\n';
    }

    // The rewriter checks the write and the commit; on failure it drops the
    // temporary file and the old file stays as it was.
    if (!rewriter.write(output) || !rewriter.commit())
        throw WriteFileException(fileName, rewriter.errorString());
}

template <typename Work>
QList<VelcorConfFile::Error> VelcorConfFile::fileErrors(Work &&work)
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

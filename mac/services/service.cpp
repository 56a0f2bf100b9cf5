#include "service.h"

#include "filerewriter.h"
#include "systemdservice.h"
#include "systemroot.h"

#include <QFile>
#include <QObject>
#include <QRegularExpression>

namespace Mac {

Service::Service(const QString &name)
    : m_name(name)
{
}

Service::~Service() = default;

QString Service::name() const
{
    return m_name;
}

bool Service::hasError() const
{
    return m_hasError;
}

QString Service::errorString() const
{
    return m_errorString;
}

QString Service::description() const
{
    return QString();
}

void Service::clearError()
{
    m_hasError = false;
    m_errorString.clear();
}

void Service::setError(const QString &text)
{
    m_hasError = true;
    m_errorString = text;
}

bool Service::readMode(const QString &path, const QString &directive)
{
    clearError();
    QFile file(path);
    // Not in text mode: that would drop carriage returns that writeMode
    // sees as white space, and the two would disagree about a line.
    if (!file.open(QIODevice::ReadOnly)) {
        setError(QObject::tr("Can't open file %1!").arg(path));
        return false;
    }
    // Only white space may stand before the directive: a commented-out one
    // does not count.
    const QRegularExpression pattern(
        QStringLiteral("^\\s*%1\\s+(on|off)(\\s|$)").arg(QRegularExpression::escape(directive)));
    bool on = false;
    while (!file.atEnd()) {
        // Latin-1 maps every byte to one character, as writeMode reads.
        const QString line = QString::fromLatin1(file.readLine()).remove(QLatin1Char('\n'));
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch()) {
            on = match.captured(1) == QLatin1String("on");
            break;
        }
    }
    file.close();
    return on;
}

bool Service::writeMode(const QString &path, const QString &directive, bool on)
{
    clearError();
    // The whole file or nothing: a part read would be written back as all.
    QByteArray contents;
    if (!FileRewriter::readWhole(path, &contents)) {
        setError(QObject::tr("Can't open file %1!").arg(path));
        return false;
    }
    // Latin-1 maps each byte to one character and back, so every byte that
    // no match replaces is written back as it was, whatever the file's
    // encoding. The directive and its values are plain ASCII.
    QString text = QString::fromLatin1(contents);

    // The leading \s* spans line breaks, so blank lines right before a
    // matched line go with it; commented-out directives are uncommented.
    // The value must end the word, as readMode wants it: "OrvelMode
    // offline" is no "off" to replace (it would become "online", which no
    // read takes for "on"). The rest of the line after the value is kept.
    const QRegularExpression pattern(
        QStringLiteral("^\\s*#*\\s*%1\\s+(on|off)(?=\\s|$)").arg(QRegularExpression::escape(directive)),
        QRegularExpression::MultilineOption);
    const QString line = QStringLiteral("%1 %2").arg(directive, on ? QStringLiteral("on") : QStringLiteral("off"));
    if (pattern.match(text).hasMatch())
        text.replace(pattern, line);
    else
        text += QLatin1Char('\n') + line + QLatin1Char('\n');

    QString rewriteError;
    if (!FileRewriter::replace(path, text.toLatin1(), &rewriteError)) {
        setError(QObject::tr("Can't write file %1: %2").arg(path, rewriteError));
        return false;
    }
    return true;
}

void Service::switchMode(const QString &path, const QString &directive, const QString &unit, bool on)
{
    if (!writeMode(SystemRoot::path(path), directive, on))
        return;
    VornAdmin::SystemdService service(unit);
    if (service.isActive())
        service.restart();
}

} // namespace Mac

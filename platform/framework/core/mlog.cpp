#include "mlog.h"

#include "filerewrite.h"
#include "systemroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The records of one line of the log: one, or several where a record was
// appended to a last line that had no line feed ("{...}{...}").
QList<QJsonObject> lineRecords(const QByteArray &line)
{
    QList<QJsonObject> objects;
    QByteArray rest = line.trimmed();
    while (!rest.isEmpty()) {
        QJsonParseError error;
        QJsonDocument document = QJsonDocument::fromJson(rest, &error);
        int used = rest.size();
        if (error.error == QJsonParseError::GarbageAtEnd && error.offset > 0) {
            used = error.offset;
            document = QJsonDocument::fromJson(rest.left(used), &error);
        }
        if (error.error != QJsonParseError::NoError)
            break;
        if (!document.object().isEmpty())
            objects.append(document.object());
        rest = rest.mid(used).trimmed();
    }
    return objects;
}

} // namespace

MLog *MLog::instance()
{
    static MLog log;
    return &log;
}

QString MLog::logFileName()
{
    return SystemRoot::path(QStringLiteral("/var/log/tesk/user-actions.log"));
}

bool MLog::writeUserLog(MLogLogType type, bool success, const QString &object, const QString &text,
                        const QString &extra)
{
    const QString fileName = logFileName();
    QDir().mkpath(QFileInfo(fileName).absolutePath());

    QJsonObject record;
    record.insert(QStringLiteral("type"), int(type));
    record.insert(QStringLiteral("success"), success);
    record.insert(QStringLiteral("object"), object);
    record.insert(QStringLiteral("text"), text);
    record.insert(QStringLiteral("extra"), extra);
    record.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';

    // One write of the whole line to a file opened for appending keeps
    // records of concurrent writers apart; the lock covers writers that
    // still see a short write.
    const int lock = tesk_lock(QFile::encodeName(fileName + QStringLiteral(".lock")).constData());
    if (lock < 0)
        return false;
    // A new log takes the group of its folder and the group's bits of the
    // folder's mode (never others'), so every administrator who may write
    // the folder can append to it, whoever wrote first.
    // Read access too, for a look at the last byte (below); a log this user
    // may only append to is appended to all the same.
    const QByteArray encoded = QFile::encodeName(fileName);
    int fd = tesk_open_shared(encoded.constData(), O_RDWR | O_APPEND, 0660);
    if (fd < 0 && errno == EACCES)
        fd = tesk_open_shared(encoded.constData(), O_WRONLY | O_APPEND, 0660);
    bool stored = false;
    if (fd >= 0) {
        struct stat before;
        const bool sized = ::fstat(fd, &before) == 0;
        // A last line without its line feed (a record cut short that could
        // not be taken back, an edit by hand) would swallow this record:
        // it starts a line of its own.
        char last = '\n';
        if (sized && before.st_size > 0 && ::pread(fd, &last, 1, before.st_size - 1) == 1 && last != '\n')
            line.prepend('\n');
        const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
        stored = written == line.size() && ::fsync(fd) == 0;
        // A record cut short (full disk) would swallow the next one into its
        // damaged line: take it back out. It is reported as not stored
        // either way; a failing truncation leaves nothing more to do.
        if (written > 0 && written != line.size() && sized && ::ftruncate(fd, before.st_size) != 0)
            stored = false;
        if (::close(fd) != 0)
            stored = false;
    }
    tesk_unlock(lock);
    return stored;
}

QList<MLog::Record> MLog::records() const
{
    QList<Record> result;
    QFile file(logFileName());
    if (!file.open(QIODevice::ReadOnly))
        return result;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        for (const QJsonObject &object : lineRecords(line)) {
            Record record;
            record.type = object.value(QStringLiteral("type")).toInt();
            record.success = object.value(QStringLiteral("success")).toBool();
            record.object = object.value(QStringLiteral("object")).toString();
            record.text = object.value(QStringLiteral("text")).toString();
            record.extra = object.value(QStringLiteral("extra")).toString();
            record.time = QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
            result.append(record);
        }
    }
    return result;
}

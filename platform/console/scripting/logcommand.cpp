/*
 * Turns the stored log records into one JSON document and writes it to the session's stream at
 * once; it opens no tree and does not go through finish(), so the result has no "tasks" or
 * "dialogs".
 */
#include "mlog.h"
#include "scriptcommand.h"
#include "scriptsession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

// log: the user-action log records, oldest first.
int runLogCommand(ScriptSession &session, const QStringList &)
{
    QJsonArray records;
    const QList<MLog::Record> stored = MLog::instance()->records();
    for (const MLog::Record &record : stored) {
        QJsonObject object;
        object.insert(QStringLiteral("type"), record.type);
        object.insert(QStringLiteral("success"), record.success);
        object.insert(QStringLiteral("object"), record.object);
        object.insert(QStringLiteral("text"), record.text);
        object.insert(QStringLiteral("extra"), record.extra);
        // Written in UTC with milliseconds, so 14:05:09.120 at UTC+2 becomes 12:05:09.120Z and
        // records compare across time zones.
        object.insert(QStringLiteral("time"), record.time.toUTC().toString(Qt::ISODateWithMs));
        records.append(object);
    }
    QJsonObject result;
    result.insert(QStringLiteral("records"), records);
    result.insert(QStringLiteral("file"), MLog::logFileName());
    session.out() << QJsonDocument(result).toJson(QJsonDocument::Indented);
    session.out().flush();
    return ScriptSession::Success;
}

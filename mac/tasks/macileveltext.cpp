/*
 * An exact-match lookup whose default is the input itself: a text such as "31" comes back
 * unchanged.
 */
#include "macileveltext.h"

#include <QHash>
#include <QObject>

QString MacILevelText::shown(const QString &libraryText)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("0"), QObject::tr("Low")},
        {QStringLiteral("63"), QObject::tr("High")},
    };
    return table.value(libraryText, libraryText);
}

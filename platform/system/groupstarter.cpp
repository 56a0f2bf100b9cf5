/*
 * Finds the starter program and builds the argument list for it.
 */
#include "groupstarter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

QString GroupStarter::path()
{
    // The search runs at the first call only, and an empty result is kept too.
    static const QString found = [] {
        const QString dir = QCoreApplication::applicationDirPath();
        for (const QString &candidate :
             {dir + QStringLiteral("/tesk-run-group"),
              QDir::cleanPath(dir + QStringLiteral("/" TESK_STARTER_FROM_BINDIR))}) {
            if (QFileInfo(candidate).isExecutable())
                return candidate;
        }
        return QString();
    }();
    return found;
}

QStringList GroupStarter::arguments(const QString &program, const QStringList &arguments)
{
    // From process 42, "ls" with "-l" becomes "42", "ls", "-l".
    return QStringList{QString::number(::getpid()), program} + arguments;
}

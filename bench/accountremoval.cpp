// Times only the account files' part of a user's removal
// (LocalAccountRemoval::removeUser: the lock, the reads, the checks and the
// rewrites of passwd and group), on a copy of ROOT's account files so that
// every round removes the same user from the same files. The whole console
// command adds the plug-ins' drops, which their own measures cover.
//
//   bench_accountremoval ROOT USER
//
// Prints "seconds S", the time of the removal alone. Exit code 1 when it
// fails.
#include "localaccountremoval.h"

#include "systemroot.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: bench_accountremoval ROOT USER\n", stderr);
        return 2;
    }
    QTemporaryDir copy;
    if (!copy.isValid() || !QDir(copy.path()).mkpath(QStringLiteral("etc"))) {
        std::fputs("bench_accountremoval: no temporary folder\n", stderr);
        return 1;
    }
    for (const char *file : {"/etc/passwd", "/etc/group", "/etc/shadow", "/etc/gshadow"}) {
        const QString source = arguments.at(1) + QLatin1String(file);
        if (QFile::exists(source) && !QFile::copy(source, copy.path() + QLatin1String(file))) {
            std::fprintf(stderr, "bench_accountremoval: cannot copy %s\n", file);
            return 1;
        }
    }
    SystemRoot::setRoot(copy.path());
    QElapsedTimer timer;
    timer.start();
    const LocalAccountRemoval::Outcome outcome = LocalAccountRemoval::removeUser(arguments.at(2), {});
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!outcome.removed) {
        std::fprintf(stderr, "bench_accountremoval: %s\n", qPrintable(outcome.error));
        return 1;
    }
    std::printf("seconds %.6f\n", seconds);
    return 0;
}

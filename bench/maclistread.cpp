// Times only the run() of the MAC plug-in's category or level list read
// (LocalMacCategoriesReadTask, LocalMacLevelsReadTask): the users list, the
// database reads and the sorting of users into the lists, without the start
// of the console, its own account lists, the after-run and the output. The
// whole command is measured by scripts/bench beside this part.
//
//   bench_maclistread ROOT categories|levels
//
// Prints "seconds S", the time of run() alone, which scripts/bench takes in
// place of the process's time. Exit code 1 when the read fails.
#include "localmaccategoriesreadtask.h"
#include "localmaclevelsreadtask.h"

#include "systemroot.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3
        || (arguments.at(2) != QLatin1String("categories") && arguments.at(2) != QLatin1String("levels"))) {
        std::fputs("usage: bench_maclistread ROOT categories|levels\n", stderr);
        return 2;
    }
    SystemRoot::setRoot(arguments.at(1));
    QElapsedTimer timer;
    int status = 0;
    int items = 0;
    if (arguments.at(2) == QLatin1String("categories")) {
        LocalMacCategoriesReadTask task(nullptr, nullptr);
        timer.start();
        task.run();
        status = task.status();
        items = int(task.items().size());
    } else {
        LocalMacLevelsReadTask task(nullptr, nullptr);
        timer.start();
        task.run();
        status = task.status();
        items = int(task.items().size());
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (status != 2 || items == 0) {
        std::fprintf(stderr, "bench_maclistread: the read failed (status %d, %d items)\n", status, items);
        return 1;
    }
    std::printf("seconds %.6f\n", seconds);
    return 0;
}

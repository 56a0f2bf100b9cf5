// Times the capabilities users list read of the capabilities plug-in
// (LocalCapabilitiesUsersReadTask): its run() (the database read) and its
// after-run (one item node per entry in place of the list's old items),
// without the start of the console and its output. The whole command is
// measured by scripts/bench beside this part.
//
//   bench_capabilitieslistread ROOT
//
// Prints "seconds S", the time of run() and afterRun(), which scripts/bench
// takes in place of the process's time. Exit code 1 when the read fails.
#include "localcapabilitiesuserselement.h"
#include "localcapabilitiesusersreadtask.h"

#include "module.h"
#include "systemroot.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: bench_capabilitieslistread ROOT\n", stderr);
        return 2;
    }
    SystemRoot::setRoot(arguments.at(1));
    Module module(QStringLiteral("LocalCapabilitiesModule"), nullptr);
    auto *list = new LocalCapabilitiesUsersElement(&module, &Module::isAdministratorHierarchy);
    module.appendElement(list);

    QElapsedTimer timer;
    LocalCapabilitiesUsersReadTask task(list);
    timer.start();
    task.run();
    if (task.status() == 2)
        task.afterRun();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const int items = list->childNodes().size();
    if (task.status() != 2 || items == 0) {
        std::fprintf(stderr, "bench_capabilitieslistread: the read failed (status %d, %d items)\n", task.status(),
                     items);
        return 1;
    }
    std::printf("seconds %.6f\n", seconds);
    return 0;
}

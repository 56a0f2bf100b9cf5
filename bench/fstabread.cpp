// Times the clean-memory read task's run() alone: /etc/fstab and the swap
// wiper file of ROOT read, every LABEL= and UUID= device resolved through
// the root's /dev/disk links, the swap device list built. The console around
// it (start, tree, JSON output) is not timed.
//
//   bench_fstabread ROOT
//
// Prints "seconds S" for the run() and "rows N" for the rows it found;
// exit code 1 when the read failed.
#include "cleanmemoryelementdata.h"
#include "localpolicycleanmemoryreadtask.h"
#include "systemroot.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: bench_fstabread ROOT\n", stderr);
        return 2;
    }
    SystemRoot::setRoot(QString::fromLocal8Bit(argv[1]));
    LocalPolicyCleanMemoryReadTask task(nullptr);
    QElapsedTimer clock;
    clock.start();
    task.run();
    const double seconds = clock.nsecsElapsed() / 1e9;
    const auto *data = static_cast<const CleanMemoryElementData *>(task.data());
    std::printf("seconds %.6f\nrows %d\n", seconds, data ? int(data->records.size()) : 0);
    if (task.status() == 1) {
        std::fprintf(stderr, "bench_fstabread: %s\n", qPrintable(task.message()));
        return 1;
    }
    return 0;
}

// Opens the console window on a system root and browses it as an
// administrator would: every list read, a user, the user's MAC label, a
// group, the MAC lists and the login policy, each made current in turn. It
// measures what the window costs with every list read (peak memory, taken
// by scripts/bench) and, with TESK_HEARTBEAT_LOG set, how long the GUI
// thread stalls meanwhile (the console's heartbeat, docs/benchmarks.md).
//
//   bench_window ROOT USERS
//
// ROOT is a system made by bench_gensystem with USERS people. The window
// runs on the offscreen platform; settings go to Qt's test location, so the
// user's own window settings are left alone. Exit code 1 when a node is
// missing or a read failed.
#include "console.h"
#include "consoleicons.h"
#include "heartbeat.h"
#include "mainwindow.h"
#include "nodepath.h"
#include "taskobserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Lets the window paint and answer for a moment, as between two clicks.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: bench_window ROOT USERS\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Console::useSystemRoot(QString::fromLocal8Bit(argv[1]));
    const int users = QByteArray(argv[2]).toInt();

    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ConsoleIcons::install();
    const std::unique_ptr<Heartbeat> heartbeat = Heartbeat::fromEnvironment();

    // Each step's start on standard error, on the heartbeat's clock (it
    // starts with the heartbeat), to tell which step a gap in the log is.
    QElapsedTimer clock;
    clock.start();
    auto step = [&clock](const QString &what) {
        std::fprintf(stderr, "bench_window: %.1f ms %s\n", clock.nsecsElapsed() / 1e6, qPrintable(what));
    };
    int result = 0;
    {
        Console console;
        QString message;
        if (!console.loadPlugins(Console::defaultPluginDirectory(), &message)) {
            std::fprintf(stderr, "bench_window: %s\n", qPrintable(message));
            return 1;
        }
        console.buildTree();
        // The window goes before the console shuts down, as in main().
        auto window = std::make_unique<MainWindow>(console);
        window->show();
        step(QStringLiteral("open on load"));
        console.openOnLoad();
        TaskObserver::instance(nullptr)->waitForIdle();
        pause(50);

        const QString lastUser = QStringLiteral("u%1").arg(users - 1, 6, 10, QLatin1Char('0'));
        const QStringList paths{
            QStringLiteral("LocalComputer/LocalUsers"),
            QStringLiteral("LocalComputer/LocalUsers/u000000"),
            QStringLiteral("LocalComputer/LocalUsers/u000000/LocalUserMac"),
            QStringLiteral("LocalComputer/LocalUsers/%1/LocalUserMac").arg(lastUser),
            QStringLiteral("LocalComputer/LocalGroups"),
            QStringLiteral("LocalComputer/LocalGroups/team0000"),
            QStringLiteral("LocalComputer/LocalMac/LocalMacCategories"),
            QStringLiteral("LocalComputer/LocalMac/LocalMacCategories/3"),
            QStringLiteral("LocalComputer/LocalMac/LocalMacLevels"),
            QStringLiteral("LocalComputer/LocalMac/LocalMacILevels"),
            QStringLiteral("LocalComputer/LocalPolicyAccount/VelcorLocalLogin"),
            QStringLiteral("LocalComputer/LocalUsers/u000001/LocalUserMac"),
        };
        for (const QString &path : paths) {
            QString error;
            TreeNode *node = NodePath::resolve(console.topNodes(), path, NodePath::ReadAlongAndLast, &error);
            if (!node) {
                std::fprintf(stderr, "bench_window: %s\n", qPrintable(error));
                result = 1;
                break;
            }
            step(path);
            window->setCurrentNode(node);
            TaskObserver::instance(nullptr)->waitForIdle();
            pause(50);
        }
        window.reset();
        console.shutDown();
    }
    if (heartbeat)
        std::printf("largest gap %.1f ms\n", heartbeat->largestGapMs());
    return result;
}

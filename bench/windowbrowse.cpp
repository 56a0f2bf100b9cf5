// Opens the console window on a system root and uses it as an administrator
// would: every page of every plug-in opened (the first node of each kind,
// each list read on the way, and the last user's label), every list
// refreshed, the tree filter typed into letter by letter and cleared, and
// the window quit. It measures what the window costs with every list read
// (peak memory, taken by scripts/bench) and, with TESK_HEARTBEAT_LOG set,
// how long the GUI thread stalls meanwhile, for each step apart (the
// console's heartbeat, docs/benchmarks.md). The quit's time is printed as
// "quit N ms".
//
//   bench_window ROOT USERS
//
// ROOT is a system made by bench_gensystem with USERS people. The window
// runs on the offscreen platform; settings go to Qt's test location, so the
// user's own window settings are left alone. Exit code 1 when a node is
// missing or a read failed.
#include "console.h"
#include "consoleicons.h"
#include "element.h"
#include "heartbeat.h"
#include "mainwindow.h"
#include "nodepath.h"
#include "taskobserver.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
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

// The nodes whose pages the walk opens: depth first, the first node of
// each kind (a list's other items have the same page), read on the way.
void collectPages(TreeNode *node, QSet<QString> *kinds, QList<QPointer<Element>> *pages)
{
    auto *element = qobject_cast<Element *>(node);
    if (!element)
        return;
    const QString kind = element->elementType() + QLatin1Char('/') + QString::number(element->kind());
    if (kinds->contains(kind))
        return;
    kinds->insert(kind);
    pages->append(element);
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
    // starts with the heartbeat), to tell which step a gap in the log is;
    // the heartbeat notes each step's longest stall.
    QElapsedTimer clock;
    clock.start();
    auto step = [&clock, &heartbeat](const QString &what) {
        std::fprintf(stderr, "bench_window: %.1f ms %s\n", clock.nsecsElapsed() / 1e6, qPrintable(what));
        if (heartbeat)
            heartbeat->setStep(what);
    };
    const auto settle = [] {
        TaskObserver::instance(nullptr)->waitForIdle();
        pause(50);
    };
    int result = 0;
    double quitMs = 0;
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
        settle();

        // Every page: the walk reads each list as it opens it, so the
        // nodes below are known when it gets there.
        QSet<QString> kinds;
        QList<QPointer<Element>> pages;
        for (TreeNode *top : console.topNodes())
            collectPages(top, &kinds, &pages);
        QList<QPointer<Element>> lists;
        for (int i = 0; i < pages.size(); ++i) {
            Element *page = pages.at(i);
            if (!page)
                continue;
            step(QStringLiteral("open ") + NodePath::pathOf(page));
            window->setCurrentNode(page);
            settle();
            if (page->availableOperations() & Operation::ReadChildren)
                lists.append(page);
            for (TreeNode *child : page->childNodes())
                collectPages(child, &kinds, &pages);
        }
        const QString lastUser
            = QStringLiteral("LocalComputer/LocalUsers/u%1/LocalUserMac").arg(users - 1, 6, 10, QLatin1Char('0'));
        QString error;
        TreeNode *last = NodePath::resolve(console.topNodes(), lastUser, NodePath::ReadAlongAndLast, &error);
        if (!last) {
            std::fprintf(stderr, "bench_window: %s\n", qPrintable(error));
            result = 1;
        } else {
            step(QStringLiteral("open ") + lastUser);
            window->setCurrentNode(last);
            settle();
        }

        for (const QPointer<Element> &list : qAsConst(lists)) {
            if (!list)
                continue;
            const QString path = NodePath::pathOf(list);
            window->setCurrentNode(list);
            settle();
            step(QStringLiteral("refresh ") + path);
            window->action(MainWindow::RefreshAction)->trigger();
            settle();
        }

        // Typed at some eight letters a second, then taken back and cleared;
        // the last filter matches every user.
        for (const QString &text : {QStringLiteral("u00012"), QStringLiteral("team"), QStringLiteral("u")}) {
            step(QStringLiteral("filter ") + text);
            for (int length = 1; length <= text.size(); ++length) {
                window->filterEdit()->setText(text.left(length));
                pause(120);
            }
            pause(400);
            step(QStringLiteral("filter cleared after ") + text);
            window->filterEdit()->clear();
            pause(400);
        }

        step(QStringLiteral("quit"));
        QElapsedTimer quit;
        quit.start();
        window->close();
        window.reset();
        console.shutDown();
        quitMs = quit.nsecsElapsed() / 1e6;
        step(QString());
    }
    std::printf("quit %.1f ms\n", quitMs);
    if (heartbeat)
        std::printf("largest gap %.1f ms\n", heartbeat->largestGapMs());
    return result;
}

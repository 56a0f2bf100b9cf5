// The window on a real (virtual) display, with every plug-in loaded on a copy
// of the sample system: opened at a user's MAC label page in Russian, and
// every page of every plug-in photographed at 1024x768 in the language the
// run is in (Testing/screenshots/<language>/, one PNG a page, to be looked
// at). Run under xvfb-run; skipped on any other platform.

#include "console.h"
#include "consoletranslations.h"
#include "element.h"
#include "mainwindow.h"
#include "nodepath.h"
#include "systemroot.h"
#include "taskobserver.h"
#include "vieweditelementwidget.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// One character from U+0400 to U+04FF is enough, so a Russian text with Latin names in it passes;
// an empty text does not.
bool hasCyrillic(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            return true;
    }
    return false;
}

} // namespace

// The tests share no members: each makes its own copy, catalogs, console and window. The locale of
// the run decides the language, so both languages take two runs.
class tst_WindowScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void userLabelPageInRussian();
    void everyPageAt1024x768();
};

void tst_WindowScreenshot::userLabelPageInRussian()
{
    // Comes before any setup, as the pictures are taken from the screen and need a window system
    // that shows the window.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display: this test runs under xvfb-run");
    if (QLocale().language() != QLocale::Russian)
        QSKIP("the Russian run's test");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("root"));
    QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(TESK_SAMPLE_ROOT), root}),
             0);
    Console::useSystemRoot(root);

    // Declared outside the block below, so the catalogs outlive the console and the window that
    // use them.
    QTranslator qtCatalog;
    QTranslator consoleCatalog;
    ConsoleTranslations::install(&qtCatalog, &consoleCatalog);
    // Tests Qt's own catalog, which supplies standard button texts. The checks on the window
    // further down look at the console's texts and would not notice its absence.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));

    {
        Console console;
        QVERIFY(console.loadPlugins(QStringLiteral(TESK_BUILT_PLUGIN_DIR)));
        console.buildTree();
        // Holds on to the console, so it is declared after it and destroyed before it.
        MainWindow window(console);
        window.resize(1100, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        console.openOnLoad();
        QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(20000));
        TreeNode *node = NodePath::resolve(
            console.topNodes(), QStringLiteral("LocalComputer/LocalUsers/alice/LocalUserMac"), NodePath::ReadAlongPath);
        QVERIFY(node);
        window.setCurrentNode(node);
        QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(20000));
        // Idle tasks do not mean a painted window; the pause lets pending paint events reach the
        // screen.
        QTest::qWait(500);

        QVERIFY2(hasCyrillic(window.captionLabel()->text()), qPrintable(window.captionLabel()->text()));
        QVERIFY2(hasCyrillic(window.action(MainWindow::ApplyAction)->text()),
                 qPrintable(window.action(MainWindow::ApplyAction)->text()));
        QVERIFY2(hasCyrillic(window.windowTitle()), qPrintable(window.windowTitle()));

        // Copies the pixels on the screen, unlike QWidget::grab(), which would render the widget
        // even if it had never been shown properly.
        const QPixmap shot = window.screen()->grabWindow(window.winId());
        // The picture is in device pixels: 1100x720 at a ratio of 1, 2200x1440 at a ratio of 2.
        QCOMPARE(shot.size(), window.size() * window.devicePixelRatioF());
        const QImage image = shot.toImage();
        // Not blank: a page with text, a tree and a tool bar has many colours.
        QSet<QRgb> colours;
        // Every third pixel in both directions is enough to count colours: at a ratio of 1 that is
        // 367 by 240, or 88,080 samples instead of 792,000.
        for (int y = 0; y < image.height(); y += 3) {
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        }
        QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
        const QString file = QStringLiteral(TESK_SCREENSHOT_FILE);
        QVERIFY2(shot.save(file), qPrintable(file));
        qInfo("screenshot: %s", qPrintable(file));
    }
    SystemRoot::setRoot(QString());
}

// Walks the tree breadth first, with pages as both the queue and the list of what was
// photographed. Opening a page reads its children, and those of a new kind join the end of the
// queue.
void tst_WindowScreenshot::everyPageAt1024x768()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display: this test runs under xvfb-run");
    const bool russian = QLocale().language() == QLocale::Russian;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("root"));
    QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(TESK_SAMPLE_ROOT), root}),
             0);
    Console::useSystemRoot(root);
    QTranslator qtCatalog;
    QTranslator consoleCatalog;
    ConsoleTranslations::install(&qtCatalog, &consoleCatalog);

    const QDir shots(QStringLiteral(TESK_SCREENSHOT_DIR) + (russian ? QStringLiteral("/ru") : QStringLiteral("/en")));
    // Clears the pictures of an earlier run, so that none stays for a page that no longer exists.
    // The call is made on a second QDir because shots is const.
    QVERIFY(QDir(shots.path()).removeRecursively() || !shots.exists());
    QVERIFY(QDir().mkpath(shots.path()));
    {
        Console console;
        QVERIFY(console.loadPlugins(QStringLiteral(TESK_BUILT_PLUGIN_DIR)));
        console.buildTree();
        MainWindow window(console);
        window.resize(1024, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        console.openOnLoad();
        QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(20000));

        // The first node of each kind, each list read as it is opened.
        QSet<QString> kinds;
        // Opening a page may make the tree replace nodes that are still waiting here; a QPointer
        // turns null when its element is deleted.
        QList<QPointer<Element>> pages;
        // Two elements with the same type and kind number share a key, so only the first is
        // queued. A node that is not an Element is dropped, and its children are not reached
        // through it.
        const auto collect = [&kinds, &pages](TreeNode *node) {
            auto *element = qobject_cast<Element *>(node);
            if (!element)
                return;
            const QString kind = element->elementType() + QLatin1Char('/') + QString::number(element->kind());
            if (!kinds.contains(kind)) {
                kinds.insert(kind);
                pages.append(element);
            }
        };
        for (TreeNode *top : console.topNodes())
            collect(top);
        QString cut;
        // Goes by index and asks for the size each time, as collect() appends during the loop and
        // would invalidate iterators. It ends because each kind is queued once.
        for (int i = 0; i < pages.size(); ++i) {
            Element *page = pages.at(i);
            if (!page)
                continue;
            window.setCurrentNode(page);
            QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(20000));
            QTest::qWait(150);
            // Only after the page is open and the tasks are idle, when its list has been read.
            for (TreeNode *child : page->childNodes())
                collect(child);
            // A page with too large a minimum size would push the window beyond the size set
            // above.
            QCOMPARE(window.size(), QSize(1024, 768));
            if (russian)
                QVERIFY2(hasCyrillic(window.captionLabel()->text()), qPrintable(window.captionLabel()->text()));
            // The number gives the files the order of the visit: the eighth page, at
            // LocalComputer/LocalUsers, would be 07-LocalComputer_LocalUsers.png. A page skipped
            // as deleted leaves a gap.
            const QString name = QStringLiteral("%1-%2.png")
                                     .arg(i, 2, 10, QLatin1Char('0'))
                                     .arg(NodePath::pathOf(page).replace(QLatin1Char('/'), QLatin1Char('_')));
            const QPixmap shot = window.screen()->grabWindow(window.winId());
            QVERIFY2(shot.save(shots.filePath(name)), qPrintable(shots.filePath(name)));
            // Nothing below the fold at the default size: a page one edits
            // fits its frame, buttons, hints and all (a read-only report,
            // such as the security summary, may scroll).
            QWidget *frame
                = qobject_cast<ViewEditElementWidget *>(window.currentPage()) ? window.currentPage() : nullptr;
            // Climbs from the page to the scroll area around it. For a page that is not an edit
            // page frame is null from the start, and without a scroll area it ends null; either
            // way the check below is passed over.
            while (frame && !qobject_cast<QScrollArea *>(frame))
                frame = frame->parentWidget();
            if (auto *area = qobject_cast<QScrollArea *>(frame)) {
                // Noted and not failed at once, so that every page is still photographed and the
                // final message names all that do not fit.
                if (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible())
                    cut += name + QLatin1Char(' ');
            }
            // And each further tab of a page with tabs.
            const QList<QTabWidget *> tabSets
                = window.currentPage() ? window.currentPage()->findChildren<QTabWidget *>() : QList<QTabWidget *>();
            for (QTabWidget *tabs : tabSets) {
                // Starts at 1, as the picture above stands for the first tab.
                for (int tab = 1; tab < tabs->count(); ++tab) {
                    tabs->setCurrentIndex(tab);
                    QTest::qWait(50);
                    // Replaces in a copy, since name is needed unchanged for the next tab:
                    // 07-X.png becomes 07-X-tab1.png.
                    const QString tabName
                        = QString(name).replace(QStringLiteral(".png"), QStringLiteral("-tab%1.png").arg(tab));
                    QVERIFY(window.screen()->grabWindow(window.winId()).save(shots.filePath(tabName)));
                }
                // Back to the first tab before the next tab set of the same page is photographed.
                tabs->setCurrentIndex(0);
            }
        }
        // Catches a walk that ended early, for instance because a list stayed empty; the checks in
        // the loop would pass on a handful of pages.
        QVERIFY2(pages.size() > 20, qPrintable(QString::number(pages.size())));
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("taller than the window: ") + cut));
        qInfo("screenshots: %d in %s", int(pages.size()), qPrintable(shots.path()));
    }
    SystemRoot::setRoot(QString());
}

QTEST_MAIN(tst_WindowScreenshot)
#include "tst_windowscreenshot.moc"

// The window in Russian on a real (virtual) display: opened at a user's MAC
// label page on a copy of the sample system, with every plug-in loaded, and
// photographed. Run under xvfb-run; skipped on any other platform.

#include "console.h"
#include "consoletranslations.h"
#include "element.h"
#include "mainwindow.h"
#include "nodepath.h"
#include "systemroot.h"
#include "taskobserver.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// Stops at the first UTF-16 unit from U+0400 to U+04FF, so one Cyrillic letter is enough: "&Да"
// passes through Д (U+0414), while an empty or purely Latin text does not.
bool hasCyrillic(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            return true;
    }
    return false;
}

} // namespace

class tst_WindowScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void userLabelPageInRussian();
};

void tst_WindowScreenshot::userLabelPageInRussian()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display: this test runs under xvfb-run");
    // The test never sets a language itself, so the process must start under a Russian locale; a
    // wrong environment shows here, before any window exists.
    QCOMPARE(QLocale().language(), QLocale::Russian);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("root"));
    // The target does not exist yet, so cp makes it the copy itself instead of putting the sample
    // in a folder below it; -a keeps modes, times and links.
    QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(TESK_SAMPLE_ROOT), root}), 0);
    Console::useSystemRoot(root);

    // Both translators live outside the inner block, so they stay installed until the window is
    // gone: a QTranslator removes itself from the application when destroyed.
    QTranslator qtCatalog;
    QTranslator consoleCatalog;
    ConsoleTranslations::install(&qtCatalog, &consoleCatalog);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));

    {
        Console console;
        QVERIFY(console.loadPlugins(QStringLiteral(TESK_BUILT_PLUGIN_DIR)));
        console.buildTree();
        // Declared after the console it refers to, so it is destroyed first.
        MainWindow window(console);
        window.resize(1100, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        console.openOnLoad();
        QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(20000));
        TreeNode *node = NodePath::resolve(console.topNodes(), QStringLiteral("LocalComputer/LocalUsers/alice/LocalUserMac"),
                                           NodePath::ReadAlongPath);
        QVERIFY(node);
        window.setCurrentNode(node);
        QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(20000));
        // Idle tasks do not mean a painted window; this runs the event loop for half a second so
        // that pending paints reach the display.
        QTest::qWait(500);

        QVERIFY2(hasCyrillic(window.captionLabel()->text()), qPrintable(window.captionLabel()->text()));
        QVERIFY2(hasCyrillic(window.action(MainWindow::ApplyAction)->text()),
                 qPrintable(window.action(MainWindow::ApplyAction)->text()));
        QVERIFY2(hasCyrillic(window.windowTitle()), qPrintable(window.windowTitle()));

        const QPixmap shot = window.screen()->grabWindow(window.winId());
        // The grab is in device pixels, the window size in logical ones: at a ratio of 2, 1100x720
        // gives 2200x1440.
        QCOMPARE(shot.size(), window.size() * window.devicePixelRatioF());
        const QImage image = shot.toImage();
        // Not blank: a page with text, a tree and a tool bar has many colours.
        QSet<QRgb> colours;
        // Every third pixel each way is enough: 367 x 240 samples at 1100x720.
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

QTEST_MAIN(tst_WindowScreenshot)
#include "tst_windowscreenshot.moc"

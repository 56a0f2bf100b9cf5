/*
 * Checks that VornIcon::fromTheme() paints an overlay icon into a chosen corner of a base icon,
 * and what it returns when either is missing from the theme. initTestCase() builds a small theme
 * in a temporary directory with a red base and a blue overlay. The tests then read single pixels
 * to tell which image is visible at a place.
 */
#include "vornicon.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

void writeIcon(const QString &dir, const QString &name, const QColor &colour)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    // mkpath() also creates the theme directory above, which initTestCase() needs for its index
    // file.
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/32x32")));
    QVERIFY(image.save(dir + QStringLiteral("/32x32/") + name + QStringLiteral(".png")));
}

} // namespace

class tst_VornIcon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void overlayInCorner_data();
    void overlayInCorner();
    void fallbacks();

private:
    // The theme files must outlast all the tests, so the directory belongs to the test object and
    // is removed with it.
    QTemporaryDir m_themes;
};

void tst_VornIcon::initTestCase()
{
    const QString theme = m_themes.path() + QStringLiteral("/test");
    // The icons come first because writing them creates the theme directory; QFile does not create
    // a missing one.
    writeIcon(theme, QStringLiteral("base"), Qt::red);
    writeIcon(theme, QStringLiteral("overlay"), Qt::blue);
    QFile index(theme + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=test\nDirectories=32x32\n\n[32x32]\nSize=32\nType=Fixed\n");
    // Closing flushes the index to disk before the theme is looked up below.
    index.close();
    // The search path is replaced, not extended, so the icons of the desktop's own theme cannot be
    // picked up.
    QIcon::setThemeSearchPaths({m_themes.path()});
    QIcon::setThemeName(QStringLiteral("test"));
}

void tst_VornIcon::overlayInCorner_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPoint>("overlaid");
    QTest::addColumn<QPoint>("plain");
    // In a 32 by 32 image the coordinates run from 0 to 31, so 28 and 3 both lie three pixels in
    // from an edge. The second point is in the opposite corner, where the base must stay visible.
    QTest::newRow("bottom right") << int(Qt::BottomRightCorner) << QPoint(28, 28) << QPoint(3, 3);
    QTest::newRow("top left") << int(Qt::TopLeftCorner) << QPoint(3, 3) << QPoint(28, 28);
    QTest::newRow("top right") << int(Qt::TopRightCorner) << QPoint(28, 3) << QPoint(3, 28);
}

void tst_VornIcon::overlayInCorner()
{
    QFETCH(int, corner);
    QFETCH(QPoint, overlaid);
    QFETCH(QPoint, plain);
    // The fallback is a null icon, so if the base were not found the next check would fail.
    const QIcon icon
        = VornIcon::fromTheme(QStringLiteral("base"), QStringLiteral("overlay"), Qt::Corner(corner), QIcon());
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage();
    QCOMPARE(image.pixelColor(overlaid), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(plain), QColor(Qt::red));
}

void tst_VornIcon::fallbacks()
{
    // No overlay in the theme: the base alone.
    const QIcon noOverlay
        = VornIcon::fromTheme(QStringLiteral("base"), QStringLiteral("missing"), Qt::BottomRightCorner, QIcon());
    // The corner where an overlay would be painted still shows the red of the base.
    QCOMPARE(noOverlay.pixmap(32, 32).toImage().pixelColor(28, 28), QColor(Qt::red));

    // No base: the fallback, or nothing.
    QPixmap green(32, 32);
    green.fill(Qt::green);
    const QIcon withFallback = VornIcon::fromTheme(QStringLiteral("missing"), QStringLiteral("overlay"),
                                                   Qt::BottomRightCorner, QIcon(green));
    QVERIFY(!withFallback.isNull());
    // Green in the overlay's corner, though that overlay exists, shows that the fallback is
    // returned without it.
    QCOMPARE(withFallback.pixmap(32, 32).toImage().pixelColor(28, 28), QColor(Qt::green));
    const QIcon empty
        = VornIcon::fromTheme(QStringLiteral("missing"), QStringLiteral("overlay"), Qt::BottomRightCorner, QIcon());
    QVERIFY(empty.isNull());
}

// QPixmap needs a GUI application, so the guiless main used for plain data tests would not do.
QTEST_MAIN(tst_VornIcon)
#include "tst_vornicon.moc"

/*
 * Checks that an icon set maps keys to theme icons and that the innermost living set is the
 * current one. Icons are compared by cacheKey(), which copies of one QIcon share. The first test
 * also follows when an icon is made, the second the nesting of sets by scope.
 */
#include "iconset.h"

#include <QtTest>

class tst_IconSet : public QObject
{
    Q_OBJECT
private slots:
    void iconsByKey();
    void currentFollowsLifetime();
};

void tst_IconSet::iconsByKey()
{
    const IconSet set({{"levels", "tesk-levels"}, {"ilevels", "tesk-levels"}, {"category", "tesk-category", true}});
    QVERIFY(set.isMade("levels"));
    QVERIFY(set.isMade("ilevels"));
    QCOMPARE(set.themeName("ilevels"), QString("tesk-levels"));
    QCOMPARE(set.icon("ilevels").cacheKey(), QIcon::fromTheme("tesk-levels").cacheKey());

    // Made on first use only, then kept.
    QVERIFY(set.contains("category"));
    // Has to precede icon(), which makes the icon: the entry's third value, true, puts that off
    // until first use.
    QVERIFY(!set.isMade("category"));
    const QIcon category = set.icon("category");
    QCOMPARE(category.cacheKey(), QIcon::fromTheme("tesk-category").cacheKey());
    QVERIFY(set.isMade("category"));
    QCOMPARE(set.icon("category").cacheKey(), category.cacheKey());

    QVERIFY(set.icon("unknown").isNull());
    QVERIFY(set.themeName("unknown").isEmpty());
    QVERIFY(!set.isMade("unknown"));
}

void tst_IconSet::currentFollowsLifetime()
{
    QVERIFY(!IconSet::current());
    QVERIFY(IconSet::currentIcon("users").isNull());
    {
        const IconSet set({{"users", "tesk-audit-users"}});
        QCOMPARE(IconSet::current(), &set);
        QCOMPARE(IconSet::currentIcon("users").cacheKey(), QIcon::fromTheme("tesk-audit-users").cacheKey());
        {
            const IconSet inner({{"group", "tesk-audit-group"}});
            QCOMPARE(IconSet::current(), &inner);
        }
        // The end of `inner` brings back the outer set, not null.
        QCOMPARE(IconSet::current(), &set);
    }
    QVERIFY(!IconSet::current());
    QVERIFY(IconSet::currentIcon("users").isNull());
}

QTEST_MAIN(tst_IconSet)
#include "tst_iconset.moc"

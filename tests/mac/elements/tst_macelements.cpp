/*
 * Checks the tree nodes for mandatory access control: their names and captions, icons, removal
 * questions, permitted operations and pages. The plugin, its modules and four item nodes are built
 * once and shared by the cases, which look nodes up by operation type through element(). State
 * that the cases change lives outside the nodes, in the MAC and MIC switches and the account files
 * of a test root, and init() turns both switches on again before a case. Where rights matter, the
 * question is asked under a test account, so the answer does not depend on whether the tests run
 * as root.
 */
#include "localmaccategoryelement.h"
#include "localmacilevelelement.h"
#include "localmaclevelelement.h"
#include "localmacmodule.h"
#include "localusermacelement.h"
#include "localusermacmodule.h"
#include "macicons.h"
#include "macmodule.h"
#include "mactestroot.h"

#include "elementwidget.h"
#include "plugin.h"

#include <QtTest>

#include <QHash>

#include <memory>

#include <unistd.h>

namespace {

// Makes the data an item node carries, with the number also used as its name: value 3 with
// "Secret" leads to the caption "MAC category: 3:Secret". The result is a new object for
// setElementData(); it is not deleted here.
MacElementData *macData(int value, const QString &synonym)
{
    auto *data = new MacElementData;
    data->setValue(value);
    data->setSynonym(synonym);
    data->setName(QString::number(value));
    return data;
}

// The account whose rights the operation cases look at: the running user, or,
// when the tests run as root (an administrator whatever the groups say), an
// account of the temporary root taken on for each call.
uid_t testUser()
{
    // Running as user 1000 gives 1000, running as root gives 4242. The answer also stays 4242
    // while root has taken on that account, because the effective user is then no longer 0.
    return ::geteuid() == 0 ? 4242 : ::geteuid();
}

// The temporary root's accounts: the test user, named in "orvel-admin" or
// not, in files that account can read.
bool writeAccounts(const MacTestRoot &root, bool administrator)
{
    // Used as both the user and the group number: for 4242 the line is
    // "tester:x:4242:4242::/home/tester:/bin/sh". Since that primary group is not 900, the member
    // list of "orvel-admin" alone decides whether the tester belongs to it.
    const QByteArray id = QByteArray::number(qulonglong(testUser()));
    if (!root.writeFile("/etc/passwd", "tester:x:" + id + ':' + id + "::/home/tester:/bin/sh\n")
        || !root.writeFile("/etc/group", administrator ? "orvel-admin:x:900:tester\n" : "orvel-admin:x:900:\n"))
        return false;
    // Group too: an account taken on by root keeps root's group.
    const QFileDevice::Permissions readable
        = QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // Adds to the permissions the directories already have. A directory needs the execute right to
    // be passed through, so without it the account could not reach the files inside.
    for (const QString &path : {root.path(), root.path() + "/etc"}) {
        if (!QFile::setPermissions(path, QFile::permissions(path) | readable))
            return false;
    }
    return true;
}

// Returns the node's operations as the test account sees them, leaving the process under its
// former user. If the switch fails, the result has every bit set, which matches no expected value,
// so the caller's comparison fails.
OperationType operationsForTestUser(const Element *node)
{
    const uid_t self = ::geteuid();
    // When not running as root, the test account is the running user and both switches are left
    // out.
    if (self != testUser() && ::seteuid(testUser()) != 0)
        return ~OperationType(0);
    // The module must be told after the user changes, here and again after switching back, so that
    // rights found for one account are not used for another.
    Module::effectiveUserChanged();
    const OperationType operations = node->availableOperations();
    // Returning to root is possible because seteuid() leaves the saved user alone. Failure ends
    // the program, since later cases would otherwise run under the wrong account.
    if (self != testUser() && ::seteuid(self) != 0)
        qFatal("cannot switch back to the effective user %u", unsigned(self));
    Module::effectiveUserChanged();
    return operations;
}

} // namespace

class tst_MacElements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void identity_data();
    void identity();
    void icons_data();
    void icons();
    void itemIconsAreMadeOnFirstUse();
    void userLabelShowsMaic();
    void removalQuestion_data();
    void removalQuestion();
    void operationsFollowMac_data();
    void operationsFollowMac();
    void pagesFollowSwitches_data();
    void pagesFollowSwitches();

private:
    // The node of that operation type.
    Element *element(const QString &type) const;

    // Declared first and therefore destroyed last, after the plugin and the nodes below.
    MacTestRoot m_root;
    std::unique_ptr<MacIcons> m_icons;
    std::unique_ptr<Plugin> m_plugin;
    // The modules are created with the plugin as their argument and are not deleted here. The item
    // nodes further down are declared after the plugin, so they are destroyed before it.
    LocalMacModule *m_macModule = nullptr;
    LocalUserMacModule *m_userMacModule = nullptr;
    MacModule *m_module = nullptr;
    // Items as the read tasks make them, and a user label node.
    std::unique_ptr<LocalMacCategoryElement> m_category;
    std::unique_ptr<LocalMacLevelElement> m_level;
    std::unique_ptr<LocalMacILevelElement> m_iLevel;
    std::unique_ptr<LocalUserMacElement> m_label;
    // Finds the four item nodes by operation type. It holds plain pointers to the objects owned by
    // the members above.
    QHash<QString, Element *> m_items;
};

void tst_MacElements::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Made before the plugin and the modules, so that an icon set is current when nodes are built
    // and asked for icons.
    m_icons = std::make_unique<MacIcons>();
    m_plugin = std::make_unique<Plugin>();
    m_macModule = new LocalMacModule(m_plugin.get());
    m_userMacModule = new LocalUserMacModule(m_macModule, m_plugin.get());
    m_module = new MacModule(m_plugin.get());

    // The second argument is the function that decides whether the user counts as an
    // administrator. The user label node below is given the hierarchy variant instead.
    m_category = std::make_unique<LocalMacCategoryElement>(m_macModule, &Module::isAdministrator);
    m_category->setTitle("3");
    m_category->setElementData(macData(3, "Secret"));
    m_level = std::make_unique<LocalMacLevelElement>(m_macModule, &Module::isAdministrator);
    m_level->setTitle("2");
    m_level->setElementData(macData(2, "Confidential"));
    m_iLevel = std::make_unique<LocalMacILevelElement>(m_macModule, &Module::isAdministrator);
    m_iLevel->setTitle("63");
    m_iLevel->setElementData(macData(63, "High"));
    m_label = std::make_unique<LocalUserMacElement>(m_userMacModule, &Module::isAdministratorHierarchy);
    m_label->setTitle("alice");
    // The casts give the list one common type; four different pointer types could not form an
    // initializer list. The key comes from the node itself, so a wrong operation type would show
    // up as a failed lookup.
    for (Element *item : {static_cast<Element *>(m_category.get()), static_cast<Element *>(m_level.get()),
                          static_cast<Element *>(m_iLevel.get()), static_cast<Element *>(m_label.get())})
        m_items.insert(item->operationType(), item);
}

void tst_MacElements::init()
{
    // Runs before each data row too, so a row that stopped with a switch off does not affect the
    // next one.
    QVERIFY(m_root.setMacEnabled(true));
    QVERIFY(m_root.setMicEnabled(true));
}

Element *tst_MacElements::element(const QString &type) const
{
    // Items come first because they are made by this test and not fetched from a module. Fixed
    // nodes are then looked for in the local module, and what is left, such as "Mac", is asked of
    // the last one.
    if (Element *item = m_items.value(type))
        return item;
    if (Element *fixed = m_macModule->element(type))
        return fixed;
    return m_module->element(type);
}

void tst_MacElements::identity_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("elementName");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");

    QTest::newRow("LocalMac") << "LocalMac"
                              << "LocalMac"
                              << "LocalComputer" << 2 << "MAIC"
                              << "Mandatory access & integrity control";
    QTest::newRow("LocalMacCategories") << "LocalMacCategories"
                                        << "LocalMacCategories"
                                        << "LocalMac" << 3 << "Categories"
                                        << "MAC categories";
    QTest::newRow("LocalMacLevels") << "LocalMacLevels"
                                    << "LocalMacLevels"
                                    << "LocalMac" << 3 << "Levels"
                                    << "MAC levels";
    QTest::newRow("LocalMacILevels") << "LocalMacILevels"
                                     << "LocalMacILevels"
                                     << "LocalMac" << 3 << "Integrity levels"
                                     << "MIC integrity levels";
    // Item nodes have no fixed place in the tree: name and parent are empty and the level is 0,
    // where the fixed nodes have 2 or 3. Their captions combine a prefix with the title or data
    // set in initTestCase().
    QTest::newRow("LocalMacCategory") << "LocalMacCategory"
                                      << ""
                                      << "" << 0 << "3"
                                      << "MAC category: 3:Secret";
    QTest::newRow("LocalMacLevel") << "LocalMacLevel"
                                   << ""
                                   << "" << 0 << "2"
                                   << "MAC level: 2:Confidential";
    QTest::newRow("LocalMacILevel") << "LocalMacILevel"
                                    << ""
                                    << "" << 0 << "63"
                                    << "MIC integrity level: 63:High";
    QTest::newRow("LocalUserMac") << "LocalUserMac"
                                  << ""
                                  << "" << 0 << "alice"
                                  << "MAC label user: alice";
    QTest::newRow("Mac") << "Mac"
                         << "Mac"
                         << "LocalComputer" << 2 << "Mandatory access control"
                         << "Mandatory access control settings";
}

void tst_MacElements::identity()
{
    QFETCH(QString, type);
    QFETCH(QString, elementName);
    QFETCH(QString, parentName);
    QFETCH(int, level);
    QFETCH(QString, title);
    QFETCH(QString, caption);

    const Element *node = element(type);
    QVERIFY(node);
    QCOMPARE(node->operationType(), type);
    // Both types are compared with the same text, so a node whose two types differ fails even if
    // one is right.
    QCOMPARE(node->elementType(), type);
    QCOMPARE(node->elementName(), elementName);
    QCOMPARE(node->parentElementName(), parentName);
    QCOMPARE(node->level(), level);
    QCOMPARE(node->title(), title);
    QCOMPARE(node->caption(), caption);
}

void tst_MacElements::icons_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("key");
    // Tells how many columns, counted from the first, carry the icon: 1 means column 0 alone, 2
    // means columns 0 and 1.
    QTest::addColumn<int>("columns");

    QTest::newRow("LocalMac") << "LocalMac" << MacIcons::MacAttributes << 1;
    QTest::newRow("LocalMacCategories") << "LocalMacCategories" << MacIcons::Categories << 1;
    QTest::newRow("LocalMacLevels") << "LocalMacLevels" << MacIcons::Levels << 1;
    QTest::newRow("LocalMacILevels") << "LocalMacILevels" << MacIcons::ILevels << 1;
    QTest::newRow("LocalMacCategory") << "LocalMacCategory" << MacIcons::Category << 2;
    QTest::newRow("LocalMacLevel") << "LocalMacLevel" << MacIcons::Level << 2;
    QTest::newRow("LocalMacILevel") << "LocalMacILevel" << MacIcons::ILevel << 2;
    QTest::newRow("LocalUserMac") << "LocalUserMac" << MacIcons::MacUser << 1;
    QTest::newRow("Mac") << "Mac" << MacIcons::SecurityMac << 1;
}

void tst_MacElements::icons()
{
    QFETCH(QString, type);
    QFETCH(QString, key);
    QFETCH(int, columns);

    const Element *node = element(type);
    QVERIFY(node);
    const QIcon expected = m_icons->icon(key);
    // An icon without a theme name is ruled out here, so the comparison below is not between two
    // icons that were not set up.
    QVERIFY(!m_icons->themeName(key).isEmpty());
    // Three columns are tried although the largest count is 2, so each node has at least one
    // column that must give no icon.
    for (int column = 0; column < 3; ++column) {
        for (int role : {int(Qt::DecorationRole), ElementRole::SecondDecorationRole}) {
            const QVariant value = node->data(column, role);
            if (column < columns) {
                QVERIFY2(value.canConvert<QIcon>(), qPrintable(QString("column %1 role %2").arg(column).arg(role)));
                // QIcon has no equality operator. Copies of one icon share a cache key, so equal
                // keys show that the node took its icon from the set.
                QCOMPARE(value.value<QIcon>().cacheKey(), expected.cacheKey());
            } else {
                QVERIFY2(!value.isValid(), qPrintable(QString("column %1 role %2").arg(column).arg(role)));
            }
        }
    }
}

void tst_MacElements::itemIconsAreMadeOnFirstUse()
{
    // A set of its own, which is current while it lives.
    const MacIcons icons;
    // The shared set may already have made these icons in an earlier case. A new one gives a known
    // start whatever ran before.
    QCOMPARE(IconSet::current(), &icons);
    // These seven exist as soon as the set does, while the category and level icons wait for a
    // node to ask. The integrity level icon is in the first group although it belongs to an item.
    for (const char *key : {MacIcons::MacAttributes, MacIcons::Categories, MacIcons::Levels, MacIcons::ILevels,
                            MacIcons::ILevel, MacIcons::MacUser, MacIcons::SecurityMac})
        QVERIFY2(icons.isMade(key), key);
    QCOMPARE(icons.themeName(MacIcons::ILevels), icons.themeName(MacIcons::Levels));
    QCOMPARE(icons.themeName(MacIcons::Level), QString("tesk-level"));
    QVERIFY(!icons.isMade(MacIcons::Category));
    QVERIFY(!icons.isMade(MacIcons::Level));

    // Called for its effect on the icon set; the value is dropped. One item's request must not
    // make the other item's icon, hence the check on the level icon before its own node is asked.
    m_category->data(0, Qt::DecorationRole);
    QVERIFY(icons.isMade(MacIcons::Category));
    QVERIFY(!icons.isMade(MacIcons::Level));
    // Uses another column and role than the category did, so either way of asking is shown to make
    // the icon.
    m_level->data(1, ElementRole::SecondDecorationRole);
    QVERIFY(icons.isMade(MacIcons::Level));
}

void tst_MacElements::userLabelShowsMaic()
{
    // Column 0 has a fixed text for both display and tooltip, so the user's name, set as the
    // title, does not appear there.
    QCOMPARE(m_label->data(0, Qt::DisplayRole).toString(), QString("MAIC"));
    QCOMPARE(m_label->data(0, Qt::ToolTipRole).toString(), QString("MAIC"));
    QCOMPARE(m_label->caption(), QString("MAC label user: alice"));
    // Other columns are the base's: the caption names the user.
    QCOMPARE(m_label->data(1, Qt::DisplayRole).toString(), QString("MAC label user: alice"));
}

void tst_MacElements::removalQuestion_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("question");

    // The stronger question is for categories and levels. An integrity level is an item as well
    // but gets the plain one, as do the container and the label.
    const QString mac("The element could be used in mandatory access control!\n"
                      "Do you really want to remove this element?");
    const QString base("Do you really want to remove this element?");
    QTest::newRow("LocalMacCategory") << "LocalMacCategory" << mac;
    QTest::newRow("LocalMacLevel") << "LocalMacLevel" << mac;
    // Everything else asks the console's question.
    QTest::newRow("LocalMacILevel") << "LocalMacILevel" << base;
    QTest::newRow("LocalMacCategories") << "LocalMacCategories" << base;
    QTest::newRow("LocalUserMac") << "LocalUserMac" << base;
    QTest::newRow("Mac") << "Mac" << base;
}

void tst_MacElements::removalQuestion()
{
    QFETCH(QString, type);
    QFETCH(QString, question);
    const Element *node = element(type);
    QVERIFY(node);
    // The texts are compared in full, line break included.
    QCOMPARE(node->questionForRemove(), question);
    // Made once, on first use: the next call gives the same text.
    QCOMPARE(node->questionForRemove(), question);
}

void tst_MacElements::operationsFollowMac_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<quint64>("macOff");
    QTest::addColumn<quint64>("macOn");

    // One entry becomes two test rows, administrator and other user. They share the macOff value
    // because with MAC off an administrator is offered no more than anyone else.
    struct Row
    {
        const char *type;
        quint64 macOff;
        quint64 macOnAdministrator;
        quint64 macOnOthers;
    };
    // The values are sets of bits. For a container 0xC is 0x8 plus the creating bit 0x4; for an
    // item 0xE0 is 0x20 plus 0x40 and 0x80. With MAC off or without administrator rights just the
    // first bit, 0x8 or 0x20, is left.
    const Row rows[] = {
        // The containers offer creating (4) to an administrator: the module
        // has a page for a new item.
        {"LocalMacCategories", 0x8, 0xC, 0x8},
        {"LocalMacLevels", 0x8, 0xC, 0x8},
        {"LocalMacCategory", 0x20, 0xE0, 0x20},
        {"LocalMacLevel", 0x20, 0xE0, 0x20},
        // Integrity levels are read only, whatever the MAC state.
        {"LocalMacILevels", 0x8, 0x8, 0x8},
        {"LocalMacILevel", 0x20, 0x20, 0x20},
    };
    // For "LocalMacLevel" this yields 0x20 with MAC off in both rows, and with MAC on 0xE0 for the
    // administrator but 0x20 for the other user.
    for (const Row &row : rows) {
        QTest::addRow("%s, administrator", row.type) << row.type << true << row.macOff << row.macOnAdministrator;
        QTest::addRow("%s, other user", row.type) << row.type << false << row.macOff << row.macOnOthers;
    }
}

void tst_MacElements::operationsFollowMac()
{
    QFETCH(QString, type);
    QFETCH(bool, administrator);
    QFETCH(quint64, macOff);
    QFETCH(quint64, macOn);

    const Element *node = element(type);
    QVERIFY(node);
    // The group file must be in place before the operations are asked for, since membership in it
    // decides whether the test account is an administrator.
    QVERIFY(writeAccounts(m_root, administrator));

    // MAC is on at this point because init() turned it on.
    QCOMPARE(operationsForTestUser(node), macOn);
    QVERIFY(m_root.setMacEnabled(false));
    QCOMPARE(operationsForTestUser(node), macOff);
    // Switching MAC on again restores the sets at the next call, on the same
    // node.
    QVERIFY(m_root.setMacEnabled(true));
    QCOMPARE(operationsForTestUser(node), macOn);
}

void tst_MacElements::pagesFollowSwitches_data()
{
    QTest::addColumn<bool>("mac");
    QTest::addColumn<bool>("mic");

    // The mixed rows show that the switches work apart: with MAC off and MIC on, the category and
    // level pages are disabled while the integrity level pages stay enabled.
    QTest::newRow("both on") << true << true;
    QTest::newRow("MAC off") << false << true;
    QTest::newRow("MIC off") << true << false;
    QTest::newRow("both off") << false << false;
}

void tst_MacElements::pagesFollowSwitches()
{
    QFETCH(bool, mac);
    QFETCH(bool, mic);

    // The modules are shared by all rows, so pages asked for again must follow the switches as
    // they are now, not as they were when the plugin was built.
    QVERIFY(m_root.setMacEnabled(mac));
    QVERIFY(m_root.setMicEnabled(mic));

    // Pairs a container with the type of its items and with the switch that must decide for both
    // of their pages.
    struct List
    {
        const char *type;
        const char *itemType;
        bool enabled;
    };
    const List lists[] = {
        {"LocalMacCategories", "LocalMacCategory", mac},
        {"LocalMacLevels", "LocalMacLevel", mac},
        {"LocalMacILevels", "LocalMacILevel", mic},
    };
    for (const List &list : lists) {
        const Element *node = element(list.type);
        QVERIFY(node);
        // The role chooses the page: the same container node gives its list for viewing and,
        // further down, the page of a new item for creating.
        ElementWidget *listPage = node->elementWidget(ViewEditRole);
        QVERIFY2(listPage, list.type);
        QCOMPARE(listPage->elementType(), QString(list.type));
        QCOMPARE(listPage->isEnabled(), list.enabled);
        ElementWidget *itemPage = node->elementWidget(CreateRole);
        QVERIFY2(itemPage, list.itemType);
        // The page comes from the container but carries the item's type, which proves that it is
        // not the list page again.
        QCOMPARE(itemPage->elementType(), QString(list.itemType));
        QCOMPARE(itemPage->isEnabled(), list.enabled);
    }
}

QTEST_MAIN(tst_MacElements)
#include "tst_macelements.moc"

// The audit plug-in's nodes: identity, captions, icons and the list items'
// columns.

#include "auditicons.h"
#include "localauditgroupelement.h"
#include "localauditgroupselement.h"
#include "localaudituserelement.h"
#include "localaudituserselement.h"
#include "localdefaultauditelement.h"
#include "localgroupauditelement.h"
#include "localuserauditelement.h"

#include "auditelementdata.h"
#include "module.h"

#include <QIcon>
#include <QtTest>

#include <memory>

namespace {

// A type that matches no branch ends as a LocalGroupAuditElement, not as a null pointer. A
// misspelt type in a row therefore shows up in identity(), where the type is compared with the
// row's.
std::unique_ptr<Element> make(const QString &type, Module *module)
{
    const AccessPredicate access = &Module::isAdministratorHierarchy;
    std::unique_ptr<Element> element;
    if (type == QLatin1String("LocalAudit"))
        element = std::make_unique<LocalDefaultAuditElement>(module, access);
    else if (type == QLatin1String("LocalAuditUsers"))
        element = std::make_unique<LocalAuditUsersElement>(module, access);
    else if (type == QLatin1String("LocalAuditGroups"))
        element = std::make_unique<LocalAuditGroupsElement>(module, access);
    else if (type == QLatin1String("LocalAuditUser"))
        element = std::make_unique<LocalAuditUserElement>(module, access);
    else if (type == QLatin1String("LocalAuditGroup"))
        element = std::make_unique<LocalAuditGroupElement>(module, access);
    else if (type == QLatin1String("LocalUserAudit"))
        element = std::make_unique<LocalUserAuditElement>(module, access);
    else
        element = std::make_unique<LocalGroupAuditElement>(module, access);
    return element;
}

} // namespace

class tst_LocalAuditElements : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its table by the "_data" suffix and runs the test once for each
    // row. Renaming one of the two without the other leaves the test without its columns.
    void identity_data();
    void identity();
    void itemColumns_data();
    void itemColumns();

private:
    // Shared by all rows. The elements are locals of the test functions, so each is gone before
    // the module is.
    Module m_module{QStringLiteral("LocalAuditModule"), nullptr};
    AuditIcons m_icons;
};

// One row for each node type. The three fixed nodes have a name, a parent and a level; items and
// account audit nodes expect empty texts and level 0, and get a title instead.
void tst_LocalAuditElements::identity_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("title"); // given to items, else the base's
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("iconKey");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("iconColumns");
    // Qt Test checks a value's type against its column, so the rows need quint64(0x60): a plain
    // 0x60 is an int.
    QTest::addColumn<quint64>("operations");

    // The empty title leaves the element's own caption in place. The mask 0x60 has bits 5 and 6
    // set and is compared as a whole, so an additional operation fails the row as much as a
    // lacking one.
    QTest::newRow("default") << "LocalAudit"
                             << "LocalAudit"
                             << "LocalComputer" << 2 << ""
                             << "Default audit settings"
                             << "audit"
                             << "tesk-audit" << 1 << quint64(0x60);
    // The two list nodes expect bit 3 alone (0x8), unlike the settings nodes and items with 0x60.
    QTest::newRow("users") << "LocalAuditUsers"
                           << "LocalAuditUsers"
                           << "LocalAudit" << 3 << ""
                           << "Users with personal audit settings"
                           << "audit-users"
                           << "tesk-audit-users" << 1 << quint64(0x8);
    QTest::newRow("groups") << "LocalAuditGroups"
                            << "LocalAuditGroups"
                            << "LocalAudit" << 3 << ""
                            << "Groups with personal audit settings"
                            << "audit-groups"
                            << "tesk-audit-groups" << 1 << quint64(0x8);
    // List items are the rows with two icon columns: a decoration in columns 0 and 1, none in
    // column 2.
    QTest::newRow("user item") << "LocalAuditUser"
                               << ""
                               << "" << 0 << "alice"
                               << "User with personal audit: alice"
                               << "audit-user"
                               << "tesk-audit-user" << 2 << quint64(0x60);
    QTest::newRow("group item") << "LocalAuditGroup"
                                << ""
                                << "" << 0 << "staff"
                                << "Group with personal audit: staff"
                                << "audit-group"
                                << "tesk-audit-group" << 2 << quint64(0x60);
    // Shows the same theme icon as the user item, but under an icon key of its own and in one
    // column only. The group node below relates to the group item in the same way.
    QTest::newRow("user node") << "LocalUserAudit"
                               << ""
                               << "" << 0 << "alice"
                               << "User audit settings: alice"
                               << "user-audit"
                               << "tesk-audit-user" << 1 << quint64(0x60);
    QTest::newRow("group node") << "LocalGroupAudit"
                                << ""
                                << "" << 0 << "staff"
                                << "Group audit settings: staff"
                                << "group-audit"
                                << "tesk-audit-group" << 1 << quint64(0x60);
}

void tst_LocalAuditElements::identity()
{
    QFETCH(QString, type);
    QFETCH(QString, title);
    QFETCH(QString, iconKey);
    QFETCH(QString, icon);
    QFETCH(int, iconColumns);
    const std::unique_ptr<Element> element = make(type, &m_module);
    // Setting an empty title would hide what the fixed nodes say by themselves.
    if (!title.isEmpty())
        element->setTitle(title);
    QCOMPARE(element->operationType(), type);
    QCOMPARE(element->elementType(), type);
    // QTEST() fetches the named column itself, which is why name, parent, level, caption and
    // operations have no QFETCH above.
    QTEST(element->elementName(), "name");
    QTEST(element->parentElementName(), "parent");
    QTEST(element->level(), "level");
    QTEST(element->caption(), "caption");
    // Tests run as root, the administrator of the computer.
    QTEST(element->availableOperations(), "operations");
    // Three columns go one past the largest iconColumns, 2, so every row also checks a column that
    // must have no icon. With iconColumns 1, column 0 is valid and columns 1 and 2 are not.
    for (int column = 0; column < 3; ++column) {
        // The cast gives both list elements the type int, without which the braced list has no
        // single element type.
        for (int role : {int(Qt::DecorationRole), ElementRole::SecondDecorationRole}) {
            const QVariant decoration = element->data(column, role);
            QCOMPARE(decoration.isValid(), column < iconColumns);
            // Copies of one QIcon share a cache key, while an icon built separately from the same
            // picture gets another. The comparison thus asks for the icon of this key, not for one
            // that looks alike.
            if (decoration.isValid())
                QCOMPARE(decoration.value<QIcon>().cacheKey(), m_icons.icon(iconKey).cacheKey());
        }
    }
    // A cache key does not tell which theme icon was asked for, so the name is checked separately.
    QCOMPARE(m_icons.themeName(iconKey), icon);
}

// Expected cell values of a user item titled "alice", for chosen pairs of column and role.
void tst_LocalAuditElements::itemColumns_data()
{
    QTest::addColumn<bool>("withData");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    // The values below are wrapped in QVariant to match this column's type; a bare text would be
    // stored as a QString and be refused.
    QTest::addColumn<QVariant>("value");

    // An invalid QVariant stands for no value at all, unlike QVariant(""), which is a value that
    // happens to be empty.
    const QVariant none;
    QTest::newRow("name") << true << 1 << int(Qt::DisplayRole) << QVariant("alice");
    QTest::newRow("name tip") << true << 1 << int(Qt::ToolTipRole) << QVariant("alice");
    // The text expected for the success mask 0x101 that itemColumns() sets: two bits, two names.
    QTest::newRow("success") << true << 2 << int(Qt::DisplayRole) << QVariant("open,exec");
    // itemColumns() sets no failure mask, so the tip is an empty text.
    QTest::newRow("failure tip") << true << 3 << int(Qt::ToolTipRole) << QVariant("");
    QTest::newRow("success, other role") << true << 2 << int(Qt::FontRole) << none;
    // Column 0 shows the bare name, not the caption with "User with personal audit:" before it.
    QTest::newRow("column 0") << true << 0 << int(Qt::DisplayRole) << QVariant("alice");
    // Column 3, the failure set, is the last one with audit data.
    QTest::newRow("column 4") << true << 4 << int(Qt::DisplayRole) << none;
    // Without audit data, the base: its caption in column 1, nothing after.
    QTest::newRow("no data, column 1") << false << 1 << int(Qt::DisplayRole)
                                       << QVariant("User with personal audit: alice");
    QTest::newRow("no data, column 2") << false << 2 << int(Qt::DisplayRole) << none;
}

void tst_LocalAuditElements::itemColumns()
{
    QFETCH(bool, withData);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    LocalAuditUserElement item(&m_module, &Module::isAdministratorHierarchy);
    item.setTitle(QStringLiteral("alice"));
    // The title is set in both cases, so the rows without data differ from the others by the
    // missing audit data alone.
    if (withData) {
        auto *data = new AuditElementData(QStringLiteral("alice"));
        data->setSuccessAudit(0x101);
        item.setElementData(data);
    }
    QCOMPARE(item.data(column, role), value);
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(tst_LocalAuditElements)
#include "tst_localauditelements.moc"

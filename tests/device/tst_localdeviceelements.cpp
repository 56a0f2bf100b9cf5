/*
 * Checks what the device elements show and offer: icons by column and role, captions, available
 * operations and the pages their lists hand out. Item nodes come from a DeviceTestTree, where the
 * test chooses whether access is editable. The list icons and pages are checked on a real
 * LocalDeviceModule, created after a temporary system root is in place. Icons are compared by
 * cache key with those DeviceIcons returns for the same name.
 */
#include "devicetestsupport.h"

#include "acceptormodule.h"
#include "deviceicons.h"
#include "elementwidget.h"
#include "localdevicedeviceelement.h"
#include "localdevicemodule.h"
#include "localdeviceruleelement.h"

#include <QIcon>
#include <QtTest>

#include <memory>

namespace {

// QIcon has no comparison operator, but copies of one icon share a cache key. A variant without an
// icon converts to a null QIcon, whose key is 0.
qint64 iconKey(const QVariant &value)
{
    return value.value<QIcon>().cacheKey();
}

} // namespace

// The elements' icons by column and role, their offered operations and the
// pages the lists hand out.
class tst_LocalDeviceElements : public QObject
{
    Q_OBJECT
private slots:
    void itemIcons_data();
    void itemIcons();
    void listIcons();
    void operations_data();
    void operations();
    void listPages();

private:
    DeviceIcons m_icons;
};

void tst_LocalDeviceElements::itemIcons_data()
{
    QTest::addColumn<bool>("rule");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("record on") << false << true << QByteArray(DeviceIcons::DeviceOn);
    QTest::newRow("record off") << false << false << QByteArray(DeviceIcons::DeviceOff);
    QTest::newRow("rule on") << true << true << QByteArray(DeviceIcons::RuleOn);
    QTest::newRow("rule off") << true << false << QByteArray(DeviceIcons::RuleOff);
}

void tst_LocalDeviceElements::itemIcons()
{
    QFETCH(bool, rule);
    QFETCH(bool, enabled);
    QFETCH(QByteArray, key);
    DeviceTestTree tree;
    // recordData() always enables its record, so the light data is built here by a lambda called
    // on the spot, which lets the row choose the state. ruleData() takes the state as an argument.
    Element *item = rule ? tree.addRuleNode(ruleData(QStringLiteral("r"), enabled))
                         : static_cast<Element *>(tree.addRecordNode([enabled] {
                               DeviceLightElementData data;
                               data.setName(QStringLiteral("r"));
                               data.setEnabled(enabled);
                               return data;
                           }()));
    const qint64 expected = DeviceIcons::icon(key.constData()).cacheKey();
    // Without this check, a missing icon on both sides would give 0 and 0 and pass as equal.
    QVERIFY(expected != 0);
    // Columns 0 and 1 carry the same icon in both roles, and it follows the enabled state; from
    // column 2 on there must be none, which the check after the loop samples.
    for (const int column : {0, 1}) {
        QCOMPARE(iconKey(item->data(column, Qt::DecorationRole)), expected);
        QCOMPARE(iconKey(item->data(column, ElementRole::SecondDecorationRole)), expected);
    }
    QVERIFY(!item->data(2, Qt::DecorationRole).isValid());
    QCOMPARE(item->data(0, Qt::DisplayRole).toString(), QStringLiteral("r"));
    QCOMPARE(item->caption(), rule ? QStringLiteral("Device access control rule: r")
                                   : QStringLiteral("Device access control record: r"));
    // A node without its kind of data is the base's.
    item->setElementData(new ElementData(QStringLiteral("r")));
    QVERIFY(!item->data(0, Qt::DecorationRole).isValid());
}

void tst_LocalDeviceElements::listIcons()
{
    DeviceTestRoot root;
    // One acceptor serves as all three donors, since neither the icons nor the pages depend on the
    // lists an acceptor would bring.
    AcceptorModule none(QStringLiteral("a"), 3, QStringLiteral("Nothing"), QString(), nullptr);
    LocalDeviceModule module(&none, &none, &none, nullptr);
    const struct
    {
        Element *element;
        const char *key;
    } lists[] = {{module.elements().at(0), DeviceIcons::RulesDevice},
                 {module.rules(), DeviceIcons::Rules},
                 {module.devices(), DeviceIcons::Devices}};
    for (const auto &list : lists) {
        const qint64 expected = DeviceIcons::icon(list.key).cacheKey();
        QCOMPARE(iconKey(list.element->data(0, Qt::DecorationRole)), expected);
        QCOMPARE(iconKey(list.element->data(0, ElementRole::SecondDecorationRole)), expected);
        // A list has its icon in column 0 only, unlike the items, which repeat theirs in column 1.
        QVERIFY(!list.element->data(1, Qt::DecorationRole).isValid());
    }
}

void tst_LocalDeviceElements::operations_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<OperationType>("list");
    QTest::addColumn<OperationType>("item");
    QTest::newRow("editable") << true << (Operation::ReadChildren | Operation::Commit)
                              << (Operation::ReadElement | Operation::Update | Operation::Remove | Operation::Commit);
    // The single values are converted to OperationType because Qt Test requires the streamed type
    // to match the column's type.
    QTest::newRow("not editable") << false << OperationType(Operation::ReadChildren)
                                  << OperationType(Operation::ReadElement);
}

void tst_LocalDeviceElements::operations()
{
    QFETCH(bool, editable);
    // The flag reaches the items too, as the nodes added below take the predicate of their list.
    // Without edit access only reading is left: children for a list, the element itself for an
    // item.
    DeviceTestTree tree(false, editable);
    QTEST(tree.devices->availableOperations(), "list");
    QTEST(tree.rules->availableOperations(), "list");
    QTEST(tree.addRecordNode(recordData(QStringLiteral("d")))->availableOperations(), "item");
    QTEST(tree.addRuleNode(ruleData(QStringLiteral("r"), true))->availableOperations(), "item");
}

void tst_LocalDeviceElements::listPages()
{
    DeviceTestRoot root;
    AcceptorModule none(QStringLiteral("a"), 3, QStringLiteral("Nothing"), QString(), nullptr);
    LocalDeviceModule module(&none, &none, &none, nullptr);
    // The role selects the page: ViewEditRole gives the list's own page, CreateRole the page of a
    // single item, whose type lacks the plural ending.
    QCOMPARE(module.devices()->elementWidget(ViewEditRole)->elementType(), QStringLiteral("LocalDeviceDevices"));
    QCOMPARE(module.devices()->elementWidget(CreateRole)->elementType(), QStringLiteral("LocalDeviceDevice"));
    QCOMPARE(module.rules()->elementWidget(ViewEditRole)->elementType(), QStringLiteral("LocalDeviceRules"));
    QCOMPARE(module.rules()->elementWidget(CreateRole)->elementType(), QStringLiteral("LocalDeviceRule"));
    // With the item pages, an editable list offers creating.
    if (module.devices()->isEditable())
        QVERIFY(module.devices()->availableOperations() & Operation::Create);
}

QTEST_MAIN(tst_LocalDeviceElements)
#include "tst_localdeviceelements.moc"

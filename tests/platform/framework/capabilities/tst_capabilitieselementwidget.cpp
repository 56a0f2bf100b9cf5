#include "capabilitieselementdata.h"
#include "capabilitieselementwidget.h"
#include "capabilitynames.h"

#include "element.h"
#include "module.h"
#include "ordinaryelement.h"

#include <QCheckBox>
#include <QStandardItemModel>
#include <QtTest>

#include <sys/capability.h>

#include <memory>

namespace {

bool allowed(const Module &)
{
    return true;
}

bool refused(const Module &)
{
    return false;
}

// The row of the list naming bit, else -1.
int rowOf(const QStandardItemModel *model, int bit)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->item(row, 0)->data(Qt::UserRole + 1).toInt() == bit)
            return row;
    }
    return -1;
}

QStandardItem *itemOf(const QStandardItemModel *model, int bit)
{
    const int row = rowOf(model, bit);
    return row < 0 ? nullptr : model->item(row, 0);
}

CapabilitiesElementData capabilities(const QString &name, unsigned long long linuxSet,
                                     unsigned long long velcorSet, bool valid = true)
{
    CapabilitiesElementData data(name);
    data.setLinuxCapabilities(linuxSet);
    data.setVelcorCapabilities(velcorSet);
    data.setValid(valid);
    return data;
}

std::unique_ptr<CapabilitiesElementData> exported(const CapabilitiesElementWidget &page)
{
    std::unique_ptr<ElementData> data(page.exportElementData());
    return std::unique_ptr<CapabilitiesElementData>(dynamic_cast<CapabilitiesElementData *>(data.release()));
}

} // namespace

class tst_CapabilitiesElementWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void linuxNamesAreLibcaps();
    void velcorNames();
    void showsRead();
    void edits_data();
    void edits();
    void unnamedBitsAreShownAndKept();
    void pageWithoutEditRightsChangesNothing();
    void followsItsElement();

private:
    // A page for bob's node, built as the plug-ins' pages are.
    void makePage(AccessPredicate access);

    std::unique_ptr<Module> m_module;
    std::unique_ptr<OrdinaryElement> m_bob;
    std::unique_ptr<CapabilitiesElementWidget> m_page;
};

void tst_CapabilitiesElementWidget::init()
{
    m_module = std::make_unique<Module>("LocalCapabilitiesModule", nullptr);
    m_bob = std::make_unique<OrdinaryElement>(m_module.get(), &allowed);
    m_bob->setTitle("bob");
    makePage(&allowed);
}

void tst_CapabilitiesElementWidget::cleanup()
{
    m_page.reset();
    m_bob.reset();
    m_module.reset();
}

void tst_CapabilitiesElementWidget::makePage(AccessPredicate access)
{
    m_page = std::make_unique<CapabilitiesElementWidget>(m_module.get(), access);
    m_page->loadSettings();
    m_page->setCurrentElement(m_bob.get());
}

void tst_CapabilitiesElementWidget::linuxNamesAreLibcaps()
{
    const QStandardItemModel *model = m_page->linuxModel();
    // Every capability libcap names, in bit order, and nothing beyond.
    int known = 0;
    while (known < 64) {
        char *name = cap_to_name(cap_value_t(known));
        const QString text = QString::fromLatin1(name);
        cap_free(name);
        bool number = false;
        text.toInt(&number);
        if (number)
            break;
        QVERIFY2(known < model->rowCount(), qPrintable(text));
        QCOMPARE(model->item(known, 0)->text(), text);
        QCOMPARE(model->item(known, 0)->data(Qt::UserRole + 1).toInt(), known);
        ++known;
    }
    QCOMPARE(model->rowCount(), known);
    // At least what the build's kernel headers name.
    QVERIFY(known > CAP_LAST_CAP);
    QCOMPARE(model->item(CAP_SYS_ADMIN, 0)->text(), QStringLiteral("cap_sys_admin"));
    // The capabilities of this table have a description each.
    for (int bit = 0; bit <= qMin(known - 1, int(CAP_CHECKPOINT_RESTORE)); ++bit)
        QVERIFY2(!model->item(bit, 1)->text().isEmpty(), qPrintable(model->item(bit, 0)->text()));
}

void tst_CapabilitiesElementWidget::velcorNames()
{
    const QList<CapabilityNames::Capability> names = CapabilityNames::velcorCapabilities();
    QVERIFY(!names.isEmpty());
    QSet<QString> seen;
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(names.at(i).bit, i);
        QVERIFY(names.at(i).bit < 32);
        QVERIFY(names.at(i).name.startsWith(QLatin1String("velcor_")));
        QVERIFY(!names.at(i).description.isEmpty());
        QVERIFY2(!seen.contains(names.at(i).name), qPrintable(names.at(i).name));
        seen.insert(names.at(i).name);
    }
    QCOMPARE(m_page->velcorModel()->rowCount(), names.size());
    QCOMPARE(m_page->velcorModel()->item(0, 0)->text(), names.first().name);
}

void tst_CapabilitiesElementWidget::showsRead()
{
    CapabilitiesElementData read = capabilities("bob", 0x3000, 0x3);
    m_page->afterSuccessfulRead(m_bob.get(), &read);

    QVERIFY(m_page->personalCheckBox()->isChecked());
    QVERIFY(m_page->personalCheckBox()->isEnabled());
    QVERIFY(!m_page->isChanged());
    for (int bit = 0; bit < m_page->linuxModel()->rowCount(); ++bit) {
        const bool held = bit == CAP_NET_ADMIN || bit == CAP_NET_RAW;
        QCOMPARE(itemOf(m_page->linuxModel(), bit)->checkState(), held ? Qt::Checked : Qt::Unchecked);
        QVERIFY(itemOf(m_page->linuxModel(), bit)->isCheckable());
    }
    QCOMPARE(itemOf(m_page->velcorModel(), 0)->checkState(), Qt::Checked);
    QCOMPARE(itemOf(m_page->velcorModel(), 1)->checkState(), Qt::Checked);
    QCOMPARE(itemOf(m_page->velcorModel(), 2)->checkState(), Qt::Unchecked);

    const auto data = exported(*m_page);
    QVERIFY(data);
    QCOMPARE(data->name(), QStringLiteral("bob"));
    QCOMPARE(data->linuxCapabilities(), 0x3000ULL);
    QCOMPARE(data->velcorCapabilities(), 0x3ULL);
    QVERIFY(data->isValid());

    // A user without an entry: the switch is off and the lists are locked.
    CapabilitiesElementData none = capabilities("bob", 0, 0, false);
    m_page->afterSuccessfulRead(m_bob.get(), &none);
    QVERIFY(!m_page->personalCheckBox()->isChecked());
    QVERIFY(!itemOf(m_page->linuxModel(), CAP_CHOWN)->isCheckable());
    QVERIFY(!exported(*m_page)->isValid());
}

void tst_CapabilitiesElementWidget::edits_data()
{
    QTest::addColumn<bool>("switchOff");
    QTest::addColumn<int>("linuxBit");  // checked (-1: none)
    QTest::addColumn<int>("velcorBit"); // unchecked (-1: none)
    QTest::addColumn<qulonglong>("linuxSet");
    QTest::addColumn<qulonglong>("velcorSet");
    QTest::addColumn<bool>("valid");
    QTest::newRow("check a Linux capability")
        << false << int(CAP_KILL) << -1 << (0x3000ULL | (1ULL << CAP_KILL)) << 0x3ULL << true;
    QTest::newRow("uncheck a velcor capability") << false << -1 << 1 << 0x3000ULL << 0x1ULL << true;
    // Switched off: the sets stay as they were, the data asks for removal.
    QTest::newRow("switch off") << true << -1 << -1 << 0x3000ULL << 0x3ULL << false;
}

void tst_CapabilitiesElementWidget::edits()
{
    QFETCH(bool, switchOff);
    QFETCH(int, linuxBit);
    QFETCH(int, velcorBit);
    QFETCH(qulonglong, linuxSet);
    QFETCH(qulonglong, velcorSet);
    QFETCH(bool, valid);
    CapabilitiesElementData read = capabilities("bob", 0x3000, 0x3);
    m_page->afterSuccessfulRead(m_bob.get(), &read);
    QSignalSpy changed(m_page.get(), &ViewEditElementWidget::changed);

    if (linuxBit >= 0)
        itemOf(m_page->linuxModel(), linuxBit)->setCheckState(Qt::Checked);
    if (velcorBit >= 0)
        itemOf(m_page->velcorModel(), velcorBit)->setCheckState(Qt::Unchecked);
    if (switchOff) {
        m_page->personalCheckBox()->click();
        QVERIFY(!itemOf(m_page->linuxModel(), CAP_CHOWN)->isCheckable());
    }

    QVERIFY(m_page->isChanged());
    QCOMPARE(changed.count(), 1);
    const auto data = exported(*m_page);
    QCOMPARE(data->linuxCapabilities(), linuxSet);
    QCOMPARE(data->velcorCapabilities(), velcorSet);
    QCOMPARE(data->isValid(), valid);
}

void tst_CapabilitiesElementWidget::unnamedBitsAreShownAndKept()
{
    const unsigned long long linuxSet = (1ULL << 63) | (1ULL << CAP_CHOWN);
    const unsigned long long velcorSet = (1ULL << 20) | (1ULL << 40) | 1ULL;
    CapabilitiesElementData read = capabilities("bob", linuxSet, velcorSet);
    m_page->afterSuccessfulRead(m_bob.get(), &read);

    QStandardItem *unknown = itemOf(m_page->linuxModel(), 63);
    QVERIFY(unknown);
    QCOMPARE(unknown->text(), QStringLiteral("Linux capability 63"));
    QCOMPARE(unknown->checkState(), Qt::Checked);
    QVERIFY(itemOf(m_page->velcorModel(), 20));
    QCOMPARE(itemOf(m_page->velcorModel(), 40)->text(), QStringLiteral("Velcor capability 40"));
    // Unset bits without a name are not listed.
    QVERIFY(!itemOf(m_page->velcorModel(), 21));

    // A change elsewhere keeps them.
    itemOf(m_page->linuxModel(), CAP_CHOWN)->setCheckState(Qt::Unchecked);
    QCOMPARE(exported(*m_page)->linuxCapabilities(), 1ULL << 63);
    QCOMPARE(exported(*m_page)->velcorCapabilities(), velcorSet);
    // And they can be taken away like any other.
    itemOf(m_page->velcorModel(), 40)->setCheckState(Qt::Unchecked);
    QCOMPARE(exported(*m_page)->velcorCapabilities(), velcorSet & ~(1ULL << 40));

    // The next read lists only what that user holds.
    CapabilitiesElementData plain = capabilities("bob", 0, 1);
    m_page->afterSuccessfulRead(m_bob.get(), &plain);
    QVERIFY(!itemOf(m_page->linuxModel(), 63));
    QVERIFY(!itemOf(m_page->velcorModel(), 40));
}

void tst_CapabilitiesElementWidget::pageWithoutEditRightsChangesNothing()
{
    makePage(&refused);
    CapabilitiesElementData read = capabilities("bob", 0x3000, 0x3);
    m_page->afterSuccessfulRead(m_bob.get(), &read);

    QVERIFY(m_page->isEditBlocked());
    QVERIFY(!m_page->personalCheckBox()->isEnabled());
    QVERIFY(!itemOf(m_page->linuxModel(), CAP_CHOWN)->isCheckable());
    QVERIFY(!itemOf(m_page->velcorModel(), 2)->isCheckable());

    // Whatever reaches the controls, the page keeps what it read.
    itemOf(m_page->linuxModel(), CAP_CHOWN)->setCheckState(Qt::Checked);
    itemOf(m_page->velcorModel(), 0)->setCheckState(Qt::Unchecked);
    m_page->personalCheckBox()->setChecked(false);
    QCOMPARE(itemOf(m_page->linuxModel(), CAP_CHOWN)->checkState(), Qt::Unchecked);
    QCOMPARE(itemOf(m_page->velcorModel(), 0)->checkState(), Qt::Checked);
    QVERIFY(m_page->personalCheckBox()->isChecked());
    QVERIFY(!m_page->isChanged());
    const auto data = exported(*m_page);
    QCOMPARE(data->linuxCapabilities(), 0x3000ULL);
    QCOMPARE(data->velcorCapabilities(), 0x3ULL);
    QVERIFY(data->isValid());
}

void tst_CapabilitiesElementWidget::followsItsElement()
{
    OrdinaryElement carol(m_module.get(), &allowed);
    carol.setTitle("carol");
    CapabilitiesElementData bobs = capabilities("bob", 0x3000, 0x3);
    m_page->afterSuccessfulRead(m_bob.get(), &bobs);

    // A read for another node leaves the page alone.
    CapabilitiesElementData carols = capabilities("carol", 0x1, 0x0);
    m_page->afterSuccessfulRead(&carol, &carols);
    QCOMPARE(m_page->linuxCapabilities(), 0x3000ULL);

    // Another node: nothing of bob stays while its read runs.
    m_page->setCurrentElement(&carol);
    QCOMPARE(m_page->linuxCapabilities(), 0ULL);
    QCOMPARE(m_page->velcorCapabilities(), 0ULL);
    QVERIFY(!m_page->personalCheckBox()->isChecked());
    QVERIFY(m_page->isEditBlocked());
    m_page->afterSuccessfulRead(&carol, &carols);
    QCOMPARE(exported(*m_page)->name(), QStringLiteral("carol"));
    QCOMPARE(exported(*m_page)->linuxCapabilities(), 0x1ULL);
}

QTEST_MAIN(tst_CapabilitiesElementWidget)
#include "tst_capabilitieselementwidget.moc"

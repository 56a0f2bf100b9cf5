/*
 * Runs the capabilities page through Qt Test without a real reading or writing back end: the tests
 * hand it data as if a read had succeeded, work its controls or load scripted data, then check the
 * lists and the exported data. Access predicates decide whether a page may be edited. Choices
 * looks at a check list through its proxy model, while capabilities() and exported() build the
 * input and unpack the output. Most expectations are bit sets, where bit n stands for capability
 * n. Each test starts with a page that shows bob's element but has had no read yet.
 */
#include "capabilitieselementdata.h"
#include "capabilitieselementwidget.h"
#include "capabilitynames.h"
#include "choicetreenodeproxymodel.h"
#include "choicewidget.h"

#include "element.h"
#include "module.h"
#include "ordinaryelement.h"

#include <QCheckBox>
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

// One of the page's check lists, by bit.
class Choices
{
public:
    // Keeps only a pointer to the model, which must outlive this object. A Choices taken from a
    // page must not be used once that page is replaced or destroyed.
    explicit Choices(const ChoiceWidget *choice)
        : m_model(choice->model())
    {
    }

    int rows() const { return m_model->rowCount(); }
    // The row of bit, else an invalid index.
    QModelIndex index(int bit) const
    {
        // Rows are searched because row and bit can differ. Unset bits without a name get no row,
        // so a held bit 40 sits on an earlier row than 40. The model's name for a row is the bit
        // as a decimal number.
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QModelIndex index = m_model->index(row, 0);
            if (m_model->name(index) == QString::number(bit))
                return index;
        }
        return QModelIndex();
    }
    bool has(int bit) const { return index(bit).isValid(); }
    // For a bit without a row the index is invalid and the text comes back empty, with no failure
    // reported.
    QString text(int bit) const { return index(bit).data().toString(); }
    QString description(int bit) const { return index(bit).siblingAtColumn(1).data().toString(); }
    // A bit without a row reads as unchecked too, since the missing value converts to 0. Use has()
    // to tell an absent bit from an unset one.
    bool checked(int bit) const { return index(bit).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
    bool checkable(int bit) const { return m_model->flags(index(bit)) & Qt::ItemIsUserCheckable; }
    // As a click on the check box does.
    void set(int bit, bool on) const
    {
        // The result of setData is dropped, so a refused edit shows only in a later checked() or
        // in the exported sets.
        m_model->setData(index(bit), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // The two lookups by row serve the tests that check the order of the list, where a search by
    // bit would hide a misplaced row.
    QString textAt(int row) const { return m_model->index(row, 0).data().toString(); }
    QString nameAt(int row) const { return m_model->name(m_model->index(row, 0)); }
    QString header(int column) const { return m_model->headerData(column, Qt::Horizontal).toString(); }

private:
    ChoiceTreeNodeProxyModel *m_model;
};

// With valid false the data stands for a user who has no entry of their own, whatever the sets
// hold.
CapabilitiesElementData capabilities(const QString &name, unsigned long long linuxSet, unsigned long long velcorSet,
                                     bool valid = true)
{
    CapabilitiesElementData data(name);
    data.setLinuxCapabilities(linuxSet);
    data.setVelcorCapabilities(velcorSet);
    data.setValid(valid);
    return data;
}

// The caller owns what the page exports, hence the unique_ptr. The downcast gives access to the
// two sets and is null if the page exported another type.
std::unique_ptr<CapabilitiesElementData> exported(const CapabilitiesElementWidget &page)
{
    std::unique_ptr<ElementData> data(page.exportElementData());
    return std::unique_ptr<CapabilitiesElementData>(dynamic_cast<CapabilitiesElementData *>(data.release()));
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and every row of a _data table, so
// no page state carries over from one row to the next.
class tst_CapabilitiesElementWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void linuxNamesAreLibcaps();
    void velcorNames();
    void showsRead();
    void exportsReadAsAfterTheFill_data();
    void exportsReadAsAfterTheFill();
    void edits_data();
    void edits();
    void unnamedBitsAreShownAndKept();
    void pageWithoutEditRightsChangesNothing();
    void followsItsElement();
    void takesScriptedData_data();
    void takesScriptedData();
    void refusesScriptedData_data();
    void refusesScriptedData();

private:
    // A page for bob's node, built as the plug-ins' pages are.
    void makePage(AccessPredicate access);

    std::unique_ptr<Module> m_module;
    std::unique_ptr<OrdinaryElement> m_bob;
    // Built anew on each call, so the lists always belong to the current page, also after
    // makePage() has replaced it.
    Choices linuxList() const { return Choices(m_page->linuxChoice()); }
    Choices velcorList() const { return Choices(m_page->velcorChoice()); }

    // Declared after the module and the element it was given pointers to, so that it is also
    // destroyed before them.
    std::unique_ptr<CapabilitiesElementWidget> m_page;
};

void tst_CapabilitiesElementWidget::init()
{
    m_module = std::make_unique<Module>("LocalCapabilitiesModule", nullptr);
    m_bob = std::make_unique<OrdinaryElement>(m_module.get(), &allowed);
    // The page compares this title with the user name in scripted data and exports it as the name.
    m_bob->setTitle("bob");
    makePage(&allowed);
}

void tst_CapabilitiesElementWidget::cleanup()
{
    // The page goes first and the module last, the reverse of init(), because each object was
    // built with a pointer to an earlier one.
    m_page.reset();
    m_bob.reset();
    m_module.reset();
}

void tst_CapabilitiesElementWidget::makePage(AccessPredicate access)
{
    m_page = std::make_unique<CapabilitiesElementWidget>(m_module.get(), access);
    m_page->loadSettings();
    // From here on the page accepts reads for bob. Until one arrives, its lists show no
    // capabilities of his.
    m_page->setCurrentElement(m_bob.get());
}

void tst_CapabilitiesElementWidget::linuxNamesAreLibcaps()
{
    const Choices list = linuxList();
    // Every capability libcap names, in bit order, and nothing beyond.
    int known = 0;
    // The sets are 64 bits wide, so 64 ends the loop even if libcap had a name for every bit.
    while (known < 64) {
        char *name = cap_to_name(cap_value_t(known));
        // fromLatin1 copies the text, so libcap's string can be freed right away.
        const QString text = QString::fromLatin1(name);
        cap_free(name);
        // For a bit it has no name for, cap_to_name returns the number as text. The first text
        // that parses as an integer therefore marks the end of the named capabilities.
        bool number = false;
        text.toInt(&number);
        if (number)
            break;
        // Checked before textAt(), so that a list that is too short fails with the name of the
        // first missing capability.
        QVERIFY2(known < list.rows(), qPrintable(text));
        QCOMPARE(list.textAt(known), text);
        QCOMPARE(list.nameAt(known), QString::number(known));
        ++known;
    }
    // Known is now both the count of named bits and the first bit without a name. Equal row counts
    // rule out extra rows on a page that has had no read.
    QCOMPARE(list.rows(), known);
    // At least what the build's kernel headers name.
    QVERIFY(known > CAP_LAST_CAP);
    // This looks the row up by bit, where the loop above went by row.
    QCOMPARE(list.text(CAP_SYS_ADMIN), QStringLiteral("cap_sys_admin"));
    // The capabilities of this table have a description each.
    for (int bit = 0; bit <= qMin(known - 1, int(CAP_CHECKPOINT_RESTORE)); ++bit)
        QVERIFY2(!list.description(bit).isEmpty(), qPrintable(list.text(bit)));
}

void tst_CapabilitiesElementWidget::velcorNames()
{
    const QList<CapabilityNames::Capability> names = CapabilityNames::velcorCapabilities();
    QVERIFY(!names.isEmpty());
    QSet<QString> seen;
    for (int i = 0; i < names.size(); ++i) {
        // The bits must run from 0 without gaps, so that in a list of named bits alone the row
        // equals the bit.
        QCOMPARE(names.at(i).bit, i);
        QVERIFY(names.at(i).bit < 32);
        QVERIFY(names.at(i).name.startsWith(QLatin1String("velcor_")));
        QVERIFY(!names.at(i).description.isEmpty());
        QVERIFY2(!seen.contains(names.at(i).name), qPrintable(names.at(i).name));
        seen.insert(names.at(i).name);
    }
    // No read has happened, so no held bit without a name can add a row.
    QCOMPARE(velcorList().rows(), names.size());
    QCOMPARE(velcorList().textAt(0), names.first().name);
}

void tst_CapabilitiesElementWidget::showsRead()
{
    // 0x3000 is bits 12 and 13, CAP_NET_ADMIN and CAP_NET_RAW; 0x3 is velcor bits 0 and 1.
    CapabilitiesElementData read = capabilities("bob", 0x3000, 0x3);
    m_page->afterSuccessfulRead(m_bob.get(), &read);

    QVERIFY(m_page->personalCheckBox()->isChecked());
    QVERIFY(m_page->personalCheckBox()->isEnabled());
    // Filling the page from a read must not count as an edit.
    QVERIFY(!m_page->isChanged());
    // Row numbers serve as bits here, which holds because the read sets no bit without a name.
    for (int bit = 0; bit < linuxList().rows(); ++bit) {
        const bool held = bit == CAP_NET_ADMIN || bit == CAP_NET_RAW;
        QCOMPARE(linuxList().checked(bit), held);
        QVERIFY(linuxList().checkable(bit));
    }
    QCOMPARE(velcorList().checked(0), true);
    QCOMPARE(velcorList().checked(1), true);
    QCOMPARE(velcorList().checked(2), false);
    // A fill keeps the column titles.
    for (const Choices &list : {linuxList(), velcorList()}) {
        QCOMPARE(list.header(0), QStringLiteral("Capability"));
        QCOMPARE(list.header(1), QStringLiteral("Description"));
    }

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
    QVERIFY(!linuxList().checkable(CAP_CHOWN));
    QVERIFY(!exported(*m_page)->isValid());
}

void tst_CapabilitiesElementWidget::exportsReadAsAfterTheFill_data()
{
    QTest::addColumn<QString>("readName");
    QTest::addColumn<qulonglong>("linuxSet");
    QTest::addColumn<qulonglong>("velcorSet");
    QTest::addColumn<bool>("valid");
    QTest::newRow("entry") << "bob" << 0x3000ULL << 0x3ULL << true;
    QTest::newRow("no entry") << "bob" << 0ULL << 0ULL << false;
    // The velcor set fills all 32 low bits, so named and unnamed ones must both come through,
    // along with Linux bit 63.
    QTest::newRow("bits without a name") << "bob" << (1ULL << 63) << 0xffffffffULL << true;
    // The page names what it shows after its element.
    QTest::newRow("read named otherwise") << "someone" << 0x20ULL << 0ULL << true;
}

void tst_CapabilitiesElementWidget::exportsReadAsAfterTheFill()
{
    QFETCH(QString, readName);
    QFETCH(qulonglong, linuxSet);
    QFETCH(qulonglong, velcorSet);
    QFETCH(bool, valid);
    CapabilitiesElementData read = capabilities(readName, linuxSet, velcorSet, valid);
    QVERIFY(m_page->exportsReadData());
    // Built before the page is filled, so the result cannot be taken from what the controls show.
    // The fill that follows supplies the values to compare with.
    const std::unique_ptr<ElementData> built(m_page->exportReadData(m_bob.get(), read));
    m_page->afterSuccessfulRead(m_bob.get(), &read);
    const auto shown = exported(*m_page);
    const auto *fromRead = dynamic_cast<const CapabilitiesElementData *>(built.get());
    QVERIFY(fromRead);
    QCOMPARE(fromRead->name(), shown->name());
    QCOMPARE(fromRead->linuxCapabilities(), shown->linuxCapabilities());
    QCOMPARE(fromRead->velcorCapabilities(), shown->velcorCapabilities());
    QCOMPARE(fromRead->isValid(), shown->isValid());
    // Other data is left to the page.
    QVERIFY(!m_page->exportReadData(m_bob.get(), ElementData(QStringLiteral("bob"))));
}

void tst_CapabilitiesElementWidget::edits_data()
{
    QTest::addColumn<bool>("switchOff");
    QTest::addColumn<int>("linuxBit");  // checked (-1: none)
    QTest::addColumn<int>("velcorBit"); // unchecked (-1: none)
    QTest::addColumn<qulonglong>("linuxSet");
    QTest::addColumn<qulonglong>("velcorSet");
    QTest::addColumn<bool>("valid");
    // CAP_KILL is bit 5, so 0x3000 becomes 0x3020 and the velcor set stays 0x3.
    QTest::newRow("check a Linux capability")
        << false << int(CAP_KILL) << -1 << (0x3000ULL | (1ULL << CAP_KILL)) << 0x3ULL << true;
    // Taking bit 1 out of 0x3 leaves 0x1.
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
    // Created after the fill, so signals sent while the read was shown are not counted.
    QSignalSpy changed(m_page.get(), &ViewEditElementWidget::changed);

    if (linuxBit >= 0)
        linuxList().set(linuxBit, true);
    if (velcorBit >= 0)
        velcorList().set(velcorBit, false);
    if (switchOff) {
        // The read was valid, so the switch is on and one click turns it off. That must lock the
        // lists as well.
        m_page->personalCheckBox()->click();
        QVERIFY(!linuxList().checkable(CAP_CHOWN));
    }

    QVERIFY(m_page->isChanged());
    // One user action must give exactly one signal, even when the switch also locks both lists.
    QCOMPARE(changed.count(), 1);
    const auto data = exported(*m_page);
    QCOMPARE(data->linuxCapabilities(), linuxSet);
    QCOMPARE(data->velcorCapabilities(), velcorSet);
    QCOMPARE(data->isValid(), valid);
}

void tst_CapabilitiesElementWidget::unnamedBitsAreShownAndKept()
{
    // The shifts need 1ULL, since a plain int cannot hold bits 40 or 63.
    const unsigned long long linuxSet = (1ULL << 63) | (1ULL << CAP_CHOWN);
    const unsigned long long velcorSet = (1ULL << 20) | (1ULL << 40) | 1ULL;
    CapabilitiesElementData read = capabilities("bob", linuxSet, velcorSet);
    m_page->afterSuccessfulRead(m_bob.get(), &read);

    // A held bit without a name gets a text made from its number, so it can still be seen and
    // unchecked.
    QCOMPARE(linuxList().text(63), QStringLiteral("Linux capability 63"));
    QVERIFY(linuxList().checked(63));
    QVERIFY(velcorList().checked(20));
    QCOMPARE(velcorList().text(40), QStringLiteral("Velcor capability 40"));
    // Unset bits without a name are not listed.
    QVERIFY(!velcorList().has(21));

    // A change elsewhere keeps them.
    linuxList().set(CAP_CHOWN, false);
    QCOMPARE(exported(*m_page)->linuxCapabilities(), 1ULL << 63);
    QCOMPARE(exported(*m_page)->velcorCapabilities(), velcorSet);
    // And they can be taken away like any other.
    velcorList().set(40, false);
    QCOMPARE(exported(*m_page)->velcorCapabilities(), velcorSet & ~(1ULL << 40));

    // The next read lists only what that user holds.
    CapabilitiesElementData plain = capabilities("bob", 0, 1);
    m_page->afterSuccessfulRead(m_bob.get(), &plain);
    QVERIFY(!linuxList().has(63));
    QVERIFY(!velcorList().has(40));
}

void tst_CapabilitiesElementWidget::pageWithoutEditRightsChangesNothing()
{
    // Replaces the editable page that init() built.
    makePage(&refused);
    CapabilitiesElementData read = capabilities("bob", 0x3000, 0x3);
    m_page->afterSuccessfulRead(m_bob.get(), &read);

    QVERIFY(m_page->isEditBlocked());
    QVERIFY(!m_page->personalCheckBox()->isEnabled());
    QVERIFY(!linuxList().checkable(CAP_CHOWN));
    QVERIFY(!velcorList().checkable(2));

    // Whatever reaches the controls, the page keeps what it read.
    linuxList().set(CAP_CHOWN, true);
    velcorList().set(0, false);
    // setChecked() works on a disabled check box, where click() would do nothing. The page itself
    // therefore has to put the old state back.
    m_page->personalCheckBox()->setChecked(false);
    QCOMPARE(linuxList().checked(CAP_CHOWN), false);
    QCOMPARE(velcorList().checked(0), true);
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
    // The element passed with the read decides, not the name in the data: the table above has a
    // read named "someone" that is accepted for bob's element.
    m_page->afterSuccessfulRead(&carol, &carols);
    QCOMPARE(m_page->linuxCapabilities(), 0x3000ULL);

    // Another node: nothing of bob stays while its read runs.
    m_page->setCurrentElement(&carol);
    QCOMPARE(m_page->linuxCapabilities(), 0ULL);
    QCOMPARE(m_page->velcorCapabilities(), 0ULL);
    QVERIFY(!m_page->personalCheckBox()->isChecked());
    // Editing stays blocked until carol's own read arrives, so no change can be based on the
    // emptied sets.
    QVERIFY(m_page->isEditBlocked());
    m_page->afterSuccessfulRead(&carol, &carols);
    QCOMPARE(exported(*m_page)->name(), QStringLiteral("carol"));
    QCOMPARE(exported(*m_page)->linuxCapabilities(), 0x1ULL);
}

void tst_CapabilitiesElementWidget::takesScriptedData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qulonglong>("linuxSet");
    QTest::addColumn<qulonglong>("velcorSet");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qulonglong>("exportedLinux");
    QTest::addColumn<qulonglong>("exportedVelcor");
    // The new sets replace the shown ones instead of being merged: bits 13 and 63 and velcor bits
    // 1 and 40 were held and are gone from the export.
    QTest::newRow("named capabilities") << "bob" << 0x1001ULL << 0x5ULL << true << 0x1001ULL << 0x5ULL;
    QTest::newRow("no name") << "" << 0x1ULL << 0x0ULL << true << 0x1ULL << 0x0ULL;
    // What the user holds already may stay, named or not.
    QTest::newRow("held unnamed bits") << "bob" << (0x3000ULL | (1ULL << 63)) << (0x3ULL | (1ULL << 40)) << true
                                       << (0x3000ULL | (1ULL << 63)) << (0x3ULL | (1ULL << 40));
    // Not valid turns the switch off; the sets stay as shown.
    QTest::newRow("not valid") << "bob" << 0x0ULL << 0x0ULL << false << (0x3000ULL | (1ULL << 63))
                               << (0x3ULL | (1ULL << 40));
    // Data that is not valid may carry either empty sets or exactly those on the page. Other sets
    // are refused, as refusesScriptedData() shows.
    QTest::newRow("not valid, sets as shown") << "bob" << (0x3000ULL | (1ULL << 63)) << (0x3ULL | (1ULL << 40)) << false
                                              << (0x3000ULL | (1ULL << 63)) << (0x3ULL | (1ULL << 40));
}

void tst_CapabilitiesElementWidget::takesScriptedData()
{
    QFETCH(QString, name);
    QFETCH(qulonglong, linuxSet);
    QFETCH(qulonglong, velcorSet);
    QFETCH(bool, valid);
    QFETCH(qulonglong, exportedLinux);
    QFETCH(qulonglong, exportedVelcor);
    // The page starts with Linux bits 12, 13 and 63 and velcor bits 0, 1 and 40, which the rows
    // above rely on as already held.
    CapabilitiesElementData read = capabilities("bob", 0x3000 | (1ULL << 63), 0x3 | (1ULL << 40));
    m_page->afterSuccessfulRead(m_bob.get(), &read);

    QString reason;
    QVERIFY2(m_page->loadElementData(capabilities(name, linuxSet, velcorSet, valid), &reason), qPrintable(reason));
    // Loading marks the page as changed even when the data equals what is shown, as in the row
    // with the held unnamed bits.
    QVERIFY(m_page->isChanged());
    QCOMPARE(m_page->personalCheckBox()->isChecked(), valid);
    QCOMPARE(linuxList().checked(0), (linuxSet & 1) != 0);
    const auto data = exported(*m_page);
    QCOMPARE(data->name(), QStringLiteral("bob"));
    QCOMPARE(data->linuxCapabilities(), exportedLinux);
    QCOMPARE(data->velcorCapabilities(), exportedVelcor);
    QCOMPARE(data->isValid(), valid);
}

void tst_CapabilitiesElementWidget::refusesScriptedData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qulonglong>("linuxSet");
    QTest::addColumn<qulonglong>("velcorSet");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("reason");
    // Only the name is wrong in this row, since bit 0 has a name and the data is valid.
    QTest::newRow("another user") << "carol" << 0x1ULL << 0x0ULL << true
                                  << "the data names the user \"carol\", the page shows \"bob\"";
    QTest::newRow("unknown Linux capability")
        << "bob" << (1ULL << 62) << 0x0ULL << true << "the Linux capability 62 is not known to this system";
    // An unnamed bit is refused here because bob does not hold it. takesScriptedData() loads
    // unnamed bits that he does hold.
    QTest::newRow("unnamed velcor bit") << "bob" << 0x0ULL << (1ULL << 31) << true
                                        << "the velcor capability 31 is not known to this system";
    QTest::newRow("velcor bit above 31") << "bob" << 0x0ULL << (1ULL << 32) << true
                                         << "the velcor capability 32 is not known to this system";
    // The set 0x1 is neither empty nor the 0x3000 on the page, so it contradicts the switch being
    // off.
    QTest::newRow("sets without personal capabilities")
        << "bob" << 0x1ULL << 0x0ULL << false << "capabilities cannot be set without personal capabilities";
}

void tst_CapabilitiesElementWidget::refusesScriptedData()
{
    QFETCH(QString, name);
    QFETCH(qulonglong, linuxSet);
    QFETCH(qulonglong, velcorSet);
    QFETCH(bool, valid);
    QFETCH(QString, reason);
    // Without unnamed bits in this read, none of those in the table can pass as already held.
    CapabilitiesElementData read = capabilities("bob", 0x3000, 0x3);
    m_page->afterSuccessfulRead(m_bob.get(), &read);

    QString refusal;
    QVERIFY(!m_page->loadElementData(capabilities(name, linuxSet, velcorSet, valid), &refusal));
    QCOMPARE(refusal, reason);
    // Nothing of the data shows.
    QVERIFY(!m_page->isChanged());
    // The switch must survive too: the last row asks for it to be off and is refused as a whole.
    QVERIFY(m_page->personalCheckBox()->isChecked());
    const auto data = exported(*m_page);
    QCOMPARE(data->linuxCapabilities(), 0x3000ULL);
    QCOMPARE(data->velcorCapabilities(), 0x3ULL);

    // A plain ElementData is refused for its type although its name matches the element. The call
    // overwrites the refusal left by the one above.
    const ElementData plain("bob");
    QVERIFY(!m_page->loadElementData(plain, &refusal));
    QCOMPARE(refusal, QStringLiteral("the page takes CapabilitiesElementData, not ElementData"));
}

// Supplies main() with the application object that widgets need before they can be created.
QTEST_MAIN(tst_CapabilitiesElementWidget)
#include "tst_capabilitieselementwidget.moc"

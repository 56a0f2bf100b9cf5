// The console's audit settings page: filled from a read, built into data,
// the personal switch and the defaults it replaces, the audit daemon check,
// and the data a script may give it.

#include "auditelementdata.h"
#include "auditeventtreemodel.h"
#include "module.h"
#include "objectauditelementwidget.h"
#include "ordinaryelement.h"
#include "processaudit.h"
#include "systemroot.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// Answers yes for whatever module it is asked about, so no outcome below depends on this callback
// saying no.
bool everybody(const Module &)
{
    return true;
}

// Builds data in one expression. Tests keep the result in a local variable because
// afterSuccessfulRead() takes a pointer and may write a property into the data, as auditdSupport()
// checks.
AuditElementData audit(const QString &name, quint64 success, quint64 failure, bool valid = true)
{
    AuditElementData data(name);
    data.setSuccessAudit(success);
    data.setFailAudit(failure);
    data.setValid(valid);
    return data;
}

} // namespace

// Drives the audit page the way the console does: set the catalogue, choose the current element,
// hand over a read, then look at the masks and the exported data. A page built with a default
// element shows personal settings, and one built with null shows the default settings themselves.
// The elements live as long as the test object, and init() puts the defaults and the audit
// daemon's file back to a known state before each test function and data row.
class tst_ObjectAuditElementWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void readAndExport();
    void defaultsApplyWithoutPersonalSettings();
    void defaultPage();
    void exportsReadAsAfterTheFill_data();
    void exportsReadAsAfterTheFill();
    void eventGroupsOpenWhenShown();
    void auditdSupport_data();
    void auditdSupport();
    void scriptedData_data();
    void scriptedData();
    void scriptedFieldsLeftOut();
    void editBlockLocksEverything();

private:
    std::unique_ptr<ObjectAuditElementWidget> personalPage();

    // Stands in for the system root, so that etc/audit/auditd.conf is looked up here and not on
    // the machine running the tests.
    QTemporaryDir m_root;
    // Declared before the elements, which are given its address: members are destroyed in reverse
    // order, so the module outlives them.
    Module m_module{QStringLiteral("AuditTestModule"), nullptr};
    // Its element data supplies the defaults that a personal page falls back to.
    std::unique_ptr<OrdinaryElement> m_defaultElement;
    std::unique_ptr<OrdinaryElement> m_user;
};

void tst_ObjectAuditElementWidget::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Must come before a page is used, so that no test depends on the audit configuration of the
    // host.
    SystemRoot::setRoot(m_root.path());
    m_defaultElement = std::make_unique<OrdinaryElement>(&m_module, &everybody);
    m_defaultElement->setTitle(QStringLiteral("Audit"));
    m_user = std::make_unique<OrdinaryElement>(&m_module, &everybody);
    m_user->setTitle(QStringLiteral("alice"));
}

void tst_ObjectAuditElementWidget::init()
{
    // The defaults are exec (0x100) on success and open with create (0x3) on failure. Tests that
    // expect 0x100 and 0x3 get them from here.
    m_defaultElement->setElementData(new AuditElementData(audit(QStringLiteral("root"), 0x100, 0x3)));
    // Removal fails when there is no such file, which is fine: either way the next test starts
    // without one.
    QFile::remove(m_root.filePath(QStringLiteral("etc/audit/auditd.conf")));
}

// Gives a page that is ready for a read but has not had one yet, so it is still blocked for
// editing. The caller makes the read and passes it to afterSuccessfulRead().
std::unique_ptr<ObjectAuditElementWidget> tst_ObjectAuditElementWidget::personalPage()
{
    auto page = std::make_unique<ObjectAuditElementWidget>(m_defaultElement.get(), m_module, &everybody);
    // The catalogue is set on the success model alone; readAndExport() checks that the failure
    // model ends up with the same root.
    page->eventModel()->setRootNode(ProcessAudit::instance()->auditRootNode(), false, 0);
    page->setCurrentElement(m_user.get());
    return page;
}

void tst_ObjectAuditElementWidget::readAndExport()
{
    const auto page = personalPage();
    // Until a read arrives there is nothing true to edit, and an early change would be overwritten
    // by the fill.
    QVERIFY(page->isEditBlocked());
    // Bit 31 of the failure mask names no event. It has to come through the page and back out in
    // the export, or saving would lose it.
    AuditElementData read = audit(QStringLiteral("alice"), 0x5, 0x80000007);
    page->afterSuccessfulRead(m_user.get(), &read);
    QVERIFY(!page->isEditBlocked());
    QVERIFY(!page->isChanged());
    QVERIFY(page->isPersonal());
    QCOMPARE(page->eventModel()->checkedMask(), quint64(0x5));
    QCOMPARE(page->failureEventModel()->checkedMask(), quint64(0x80000007));
    QCOMPARE(page->failureEventModel()->rootNode(), page->eventModel()->rootNode());

    // A read for another element leaves the page alone.
    AuditElementData other = audit(QStringLiteral("bob"), 0xff, 0xff);
    OrdinaryElement bob(&m_module, &everybody);
    // Reads can arrive after the user has moved to another element, so the page compares the
    // element and ignores one that is not current.
    page->afterSuccessfulRead(&bob, &other);
    QCOMPARE(page->successMask(), quint64(0x5));

    // exportElementData() returns a raw pointer that the caller has to delete, hence the
    // unique_ptr here and in the other tests.
    const std::unique_ptr<ElementData> exported(page->exportElementData());
    const auto *data = dynamic_cast<const AuditElementData *>(exported.get());
    QVERIFY(data);
    QCOMPARE(data->name(), QStringLiteral("alice"));
    QCOMPARE(data->successAudit(), quint64(0x5));
    QCOMPARE(data->failAudit(), quint64(0x80000007));
    QVERIFY(data->isValid());
    // The page's own mask text is plain hex; it does not use the event names that
    // ProcessAudit::auditToString() gives.
    QCOMPARE(page->maskToString(0x5), QStringLiteral("0x5"));
    // The view of the defaults, in the page's mask text.
    m_defaultElement->setElementData(new AuditElementData(audit(QStringLiteral("root"), 0, 0x3)));
    // The label is checked after a second fill, since the defaults changed after the first one.
    // The success default is now 0, so the text must say 0x0 and not leave the line out.
    page->afterSuccessfulRead(m_user.get(), &read);
    bool shown = false;
    for (const QLabel *label : page->findChildren<QLabel *>())
        shown = shown || label->text().contains(QStringLiteral("on success: 0x0\non failure: 0x3"));
    QVERIFY(shown);
}

void tst_ObjectAuditElementWidget::defaultsApplyWithoutPersonalSettings()
{
    const auto page = personalPage();
    AuditElementData read(QStringLiteral("alice"));
    read.setValid(false);
    page->afterSuccessfulRead(m_user.get(), &read);
    QVERIFY(!page->isPersonal());
    // The trees show the defaults that apply, and cannot be changed.
    QCOMPARE(page->eventModel()->checkedMask(), quint64(0x100));
    QCOMPARE(page->failureEventModel()->checkedMask(), quint64(0x3));
    QVERIFY(!page->eventModel()->isCheckable());

    auto *personal = page->findChild<QCheckBox *>();
    // The switch stays usable although the trees are locked: it is the way to start personal
    // settings.
    QVERIFY(personal && personal->isEnabled() && !personal->isChecked());
    // click() acts as the user would, running the handlers that unlock the trees and mark the page
    // as changed.
    personal->click();
    QVERIFY(page->isChanged());
    QVERIFY(page->eventModel()->isCheckable());
    // New personal settings start from the defaults they replace.
    QCOMPARE(page->successMask(), quint64(0x100));
    QCOMPARE(page->failureMask(), quint64(0x3));
    std::unique_ptr<ElementData> exported(page->exportElementData());
    QVERIFY(static_cast<AuditElementData *>(exported.get())->isValid());

    // Switching back makes the export not valid, which is how the data says that there are no
    // personal settings.
    personal->click();
    exported.reset(page->exportElementData());
    QVERIFY(!static_cast<AuditElementData *>(exported.get())->isValid());
}

void tst_ObjectAuditElementWidget::defaultPage()
{
    // With null for the default element there is nothing to fall back to, so the page shows the
    // default settings themselves.
    ObjectAuditElementWidget page(nullptr, m_module, &everybody);
    page.eventModel()->setRootNode(ProcessAudit::instance()->auditRootNode(), false, 0);
    page.setCurrentElement(m_defaultElement.get());
    // isHidden() reports that the box was hidden on its own account. isVisible() would prove
    // nothing, as the page is not shown and its children are invisible anyway.
    QVERIFY(page.findChild<QCheckBox *>()->isHidden());
    AuditElementData read = audit(QStringLiteral("root"), 0x1, 0x2);
    page.afterSuccessfulRead(m_defaultElement.get(), &read);
    QVERIFY(page.isPersonal());
    const std::unique_ptr<ElementData> exported(page.exportElementData());
    QCOMPARE(exported->name(), QStringLiteral("root"));
    QVERIFY(static_cast<AuditElementData *>(exported.get())->isValid());
}

void tst_ObjectAuditElementWidget::exportsReadAsAfterTheFill_data()
{
    QTest::addColumn<bool>("defaultSettings");
    QTest::addColumn<quint64>("success");
    QTest::addColumn<quint64>("failure");
    QTest::addColumn<bool>("valid");
    QTest::newRow("personal") << false << quint64(0x5) << quint64(0x80000007) << true;
    QTest::newRow("none: the defaults apply") << false << quint64(0) << quint64(0) << false;
    // The upper 32 bits lie outside the catalogue, so both ways of exporting must carry them
    // through unchanged.
    QTest::newRow("bits the catalogue lacks") << false << quint64(0xffffffff00000000) << quint64(0x1) << true;
    QTest::newRow("default settings") << true << quint64(0x1) << quint64(0x2) << true;
    // What the valid flag becomes here is not spelled out; the test asks that both ways of
    // exporting agree on it.
    QTest::newRow("default settings read as not valid") << true << quint64(0x1) << quint64(0x2) << false;
}

// Compares two routes to the same data: exportReadData() straight from a read, and a fill of the
// page followed by exportElementData(). If one of them changes how it treats unnamed bits, the
// name or the valid flag, the other has to follow.
void tst_ObjectAuditElementWidget::exportsReadAsAfterTheFill()
{
    QFETCH(bool, defaultSettings);
    QFETCH(quint64, success);
    QFETCH(quint64, failure);
    QFETCH(bool, valid);
    std::unique_ptr<ObjectAuditElementWidget> page;
    Element *element = m_user.get();
    if (defaultSettings) {
        page = std::make_unique<ObjectAuditElementWidget>(nullptr, m_module, &everybody);
        page->eventModel()->setRootNode(ProcessAudit::instance()->auditRootNode(), false, 0);
        element = m_defaultElement.get();
        page->setCurrentElement(element);
    } else {
        page = personalPage();
    }
    AuditElementData read = audit(element->title(), success, failure, valid);
    QVERIFY(page->exportsReadData());
    // Called before the fill, so the result cannot lean on anything the page has already taken
    // from this read.
    const std::unique_ptr<ElementData> built(page->exportReadData(element, read));
    page->afterSuccessfulRead(element, &read);
    const std::unique_ptr<ElementData> shown(page->exportElementData());
    const auto *fromRead = dynamic_cast<const AuditElementData *>(built.get());
    const auto *fromPage = dynamic_cast<const AuditElementData *>(shown.get());
    QVERIFY(fromRead && fromPage);
    QCOMPARE(fromRead->name(), fromPage->name());
    QCOMPARE(fromRead->successAudit(), fromPage->successAudit());
    QCOMPARE(fromRead->failAudit(), fromPage->failAudit());
    QCOMPARE(fromRead->isValid(), fromPage->isValid());
    // Data that is not AuditElementData gives null, so callers must check the result.
    QVERIFY(!page->exportReadData(element, ElementData(element->title())));
}

void tst_ObjectAuditElementWidget::eventGroupsOpenWhenShown()
{
    // The views are made when the page is first shown (a console command
    // shows none): the catalogue set before that shows its groups open all
    // the same, and so does a catalogue set again while shown.
    ObjectAuditElementWidget page(m_defaultElement.get(), m_module, &everybody);
    page.eventModel()->setRootNode(ProcessAudit::instance()->auditRootNode(), false, 0);
    // Setting the catalogue must not create the views by itself.
    QVERIFY(page.findChildren<QTreeView *>().isEmpty());
    page.show();
    const QList<QTreeView *> views = page.findChildren<QTreeView *>();
    // One tree for success and one for failure.
    QCOMPARE(views.size(), 2);
    // The first round checks the catalogue set before the page was shown, the second the one set
    // again at the end of the first round. Setting a root rebuilds the rows, and a view does not
    // keep them open by itself.
    for (int round = 0; round < 2; ++round) {
        for (QTreeView *view : views) {
            QVERIFY(view->model());
            // Without this check an empty model would pass the loop below without testing a single
            // row.
            QVERIFY(view->model()->rowCount() > 0);
            for (int row = 0; row < view->model()->rowCount(); ++row)
                QVERIFY2(view->isExpanded(view->model()->index(row, 0)), qPrintable(QString::number(row)));
        }
        page.eventModel()->setRootNode(ProcessAudit::instance()->auditRootNode(), false, 0);
    }
}

void tst_ObjectAuditElementWidget::auditdSupport_data()
{
    // A null array and an empty one differ: isNull() is true for QByteArray() and decides whether
    // a file is written at all.
    QTest::addColumn<QByteArray>("config"); // null: no file
    QTest::addColumn<bool>("managed");
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("yes") << QByteArray("log_file = /var/log/audit/audit.log\nmanage_velcor_settings = yes\n") << true;
    QTest::newRow("true, no blanks") << QByteArray("manage_velcor_settings=TRUE") << true;
    // Covers leading blanks, the value 1 and a trailing comment in one line.
    QTest::newRow("one") << QByteArray("  manage_velcor_settings = 1   # comment\n") << true;
    QTest::newRow("no") << QByteArray("manage_velcor_settings = no\n") << false;
    QTest::newRow("commented out") << QByteArray("# manage_velcor_settings = yes\n") << false;
    QTest::newRow("last line wins") << QByteArray("manage_velcor_settings = yes\nmanage_velcor_settings = no\n")
                                    << false;
    // The key has to match as a whole; one that merely begins with the right text does not count.
    QTest::newRow("other key") << QByteArray("manage_velcor_settings_x = yes\n") << false;
}

void tst_ObjectAuditElementWidget::auditdSupport()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, managed);
    // The file object lives in this block alone: leaving it closes the file and flushes its text
    // to disk before the page is created.
    if (!config.isNull()) {
        QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("etc/audit"))));
        QFile file(m_root.filePath(QStringLiteral("etc/audit/auditd.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(config) == config.size());
    }
    const auto page = personalPage();
    AuditElementData read = audit(QStringLiteral("alice"), 0x5, 0x7);
    page->afterSuccessfulRead(m_user.get(), &read);
    // The property is added to the caller's data only when the daemon manages the settings;
    // otherwise it is absent, not set to false.
    QCOMPARE(read.properties().contains(QStringLiteral("auditdSupport")), managed);
    QCOMPARE(read.property(QStringLiteral("auditdSupport")).toBool(), managed);
    QCOMPARE(page->isManagedByAuditd(), managed);
    // Blocking is the plug-in's choice; the console's page only tells.
    QVERIFY(!page->isEditBlocked());
}

void tst_ObjectAuditElementWidget::scriptedData_data()
{
    // Each row is offered to a page that has read success 0x80000000 and failure 0x7. The refusal
    // column holds the exact message, and an empty one means that the data is taken.
    QTest::addColumn<bool>("defaultPage");
    QTest::addColumn<QString>("kind"); // "audit" or "plain"
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint64>("success");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("refusal"); // empty: taken

    QTest::newRow("taken") << false << "audit"
                           << "alice" << quint64(0x3) << true << "";
    // An empty name stands for whatever object the page shows, so it is accepted.
    QTest::newRow("without name") << false << "audit"
                                  << "" << quint64(0x3) << true << "";
    QTest::newRow("drop") << false << "audit"
                          << "alice" << quint64(0) << false << "";
    // Bit 31 names no event but was in the read, so giving it back is allowed. Refusing it would
    // mean that exported data could not be loaded again.
    QTest::newRow("bit kept as read") << false << "audit"
                                      << "alice" << quint64(0x80000001) << true << "";
    QTest::newRow("other kind") << false << "plain"
                                << "alice" << quint64(0) << true << "The page takes AuditElementData, not ElementData.";
    QTest::newRow("other object") << false << "audit"
                                  << "bob" << quint64(0x3) << true
                                  << "The data names \"bob\", but the page shows the settings of \"alice\".";
    // 0x140000001 is bits 0, 30 and 32. Bit 0 is open; the other two neither name an event nor
    // were in the read, so the message lists 0x140000000.
    QTest::newRow("unknown bits") << false << "audit"
                                  << "alice" << quint64(0x140000001ULL) << true
                                  << "The mask bits 0x140000000 name no audit event.";
    QTest::newRow("default settings") << true << "audit"
                                      << "root" << quint64(0x3) << true << "";
    QTest::newRow("default under a user's name")
        << true << "audit"
        << "alice" << quint64(0x3) << true << "The data names \"alice\", but the page shows the settings of \"root\".";
    // The name is empty, so the refusal is due to the valid flag alone: the default settings have
    // no others behind them.
    QTest::newRow("dropping the default") << true << "audit"
                                          << "" << quint64(0) << false << "The default settings cannot be dropped.";
}

void tst_ObjectAuditElementWidget::scriptedData()
{
    QFETCH(bool, defaultPage);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(quint64, success);
    QFETCH(bool, valid);
    QFETCH(QString, refusal);

    ObjectAuditElementWidget page(defaultPage ? nullptr : m_defaultElement.get(), m_module, &everybody);
    page.eventModel()->setRootNode(ProcessAudit::instance()->auditRootNode(), false, 0);
    Element *element = defaultPage ? m_defaultElement.get() : m_user.get();
    page.setCurrentElement(element);
    AuditElementData read = audit(defaultPage ? QStringLiteral("root") : QStringLiteral("alice"), 0x80000000, 0x7);
    page.afterSuccessfulRead(element, &read);

    std::unique_ptr<ElementData> data;
    if (kind == QLatin1String("plain")) {
        data = std::make_unique<ElementData>(name);
    } else {
        data = std::make_unique<AuditElementData>(audit(name, success, 0x1, valid));
    }
    QString reason;
    const bool taken = page.loadElementData(*data, &reason);
    // The reason must stay empty when the data is taken, so both outcomes are compared in one
    // line.
    QCOMPARE(reason, refusal);
    QCOMPARE(taken, refusal.isEmpty());
    // Taken data counts as an edit that still has to be saved, while refused data must not mark
    // the page as changed.
    QCOMPARE(page.isChanged(), taken);
    const std::unique_ptr<ElementData> exported(page.exportElementData());
    const auto *out = static_cast<const AuditElementData *>(exported.get());
    if (!taken) {
        // Nothing of the refused data shows.
        QCOMPARE(out->successAudit(), quint64(0x80000000));
        QCOMPARE(out->failAudit(), quint64(0x7));
        QVERIFY(out->isValid());
        return;
    }
    QCOMPARE(out->isValid(), valid);
    // Dropped settings are checked by their valid flag alone; the masks exported with them are not
    // pinned down here.
    if (valid) {
        QCOMPARE(out->successAudit(), success);
        QCOMPARE(out->failAudit(), quint64(0x1));
    }
}

void tst_ObjectAuditElementWidget::scriptedFieldsLeftOut()
{
    const auto page = personalPage();
    AuditElementData read(QStringLiteral("alice"));
    read.setValid(false);
    page->afterSuccessfulRead(m_user.get(), &read);
    // Only "valid": the page shows the defaults, and they become personal.
    AuditElementData data;
    data.setValid(true);
    // The masks in this data are 0, but they are not marked as given, so they must not clear what
    // the page shows.
    data.setGivenFields(AuditElementData::ValidField);
    QString reason;
    QVERIFY2(page->loadElementData(data, &reason), qPrintable(reason));
    // These are the defaults from init(), now held as personal settings.
    QCOMPARE(page->successMask(), quint64(0x100));
    QCOMPARE(page->failureMask(), quint64(0x3));
    // Then one mask alone: the other stays.
    AuditElementData mask;
    mask.setFailAudit(0x10);
    mask.setGivenFields(AuditElementData::FailAuditField);
    QVERIFY2(page->loadElementData(mask, &reason), qPrintable(reason));
    QCOMPARE(page->successMask(), quint64(0x100));
    QCOMPARE(page->failureMask(), quint64(0x10));
    QVERIFY(page->isPersonal());
}

void tst_ObjectAuditElementWidget::editBlockLocksEverything()
{
    const auto page = personalPage();
    AuditElementData read = audit(QStringLiteral("alice"), 0x5, 0x7);
    page->afterSuccessfulRead(m_user.get(), &read);
    // The block covers both trees and the personal switch, even though this page has personal
    // settings and could otherwise be edited.
    page->blockEditWidget(true);
    QVERIFY(!page->eventModel()->isCheckable());
    QVERIFY(!page->failureEventModel()->isCheckable());
    QVERIFY(!page->findChild<QCheckBox *>()->isEnabled());
    page->blockEditWidget(false);
    // Lifting the block unlocks the tree because the settings are personal. A page that shows the
    // defaults keeps its trees locked for that other reason, as
    // defaultsApplyWithoutPersonalSettings() checks.
    QVERIFY(page->eventModel()->isCheckable());
    QVERIFY(page->findChild<QCheckBox *>()->isEnabled());
}

// The page and its views are widgets, so unlike the data tests this one needs a full application
// object.
QTEST_MAIN(tst_ObjectAuditElementWidget)
#include "tst_objectauditelementwidget.moc"

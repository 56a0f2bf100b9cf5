// The audit plug-in's pages: each of the five is found by its node's type,
// shows the process audit events, writes masks as the lists do, and turns
// read-only when the read data says the audit daemon manages the settings.

#include "audittestroot.h"

#include "auditicons.h"
#include "localauditdefaultelementwidget.h"
#include "localauditmodule.h"
#include "localgroupauditmodule.h"
#include "localuserauditmodule.h"

#include "auditelementdata.h"
#include "auditeventtreemodel.h"
#include "ordinaryelement.h"
#include "plugin.h"
#include "processaudit.h"
#include "supplementelementselementwidget.h"

#include <QLabel>
#include <QTreeView>
#include <QtTest>

#include <memory>

// Checks the pages that the three modules create, without running a task: finished reads are
// played by calling afterSuccessfulRead directly with data made here. Modules and pages are built
// once and shared by all rows, so a test that gives a page a local node or fills the default node
// must undo both before it returns.
class tst_LocalAuditPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pages_data();
    void pages();
    void auditdSupport_data();
    void auditdSupport();
    void defaultPageTexts();
    void listPages_data();
    void listPages();

private:
    ObjectAuditElementWidget *page(const QString &type) const;

    std::unique_ptr<AuditTestRoot> m_root;
    std::unique_ptr<AuditIcons> m_icons;
    std::unique_ptr<Plugin> m_plugin;
    LocalAuditModule *m_auditModule = nullptr;
    // Searched in this order by page(); the audit module comes first and is also kept in
    // m_auditModule for its default node and lists.
    QList<Module *> m_modules;
    std::unique_ptr<Module> m_other;
};

void tst_LocalAuditPages::initTestCase()
{
    m_root = std::make_unique<AuditTestRoot>();
    QVERIFY(m_root->isValid());
    m_icons = std::make_unique<AuditIcons>();
    m_plugin = std::make_unique<Plugin>();
    m_auditModule = new LocalAuditModule(m_plugin.get());
    m_modules
        = {m_auditModule,
           new LocalUserAuditModule(m_plugin.get(), m_auditModule->defaultElement(), m_auditModule->usersList()),
           new LocalGroupAuditModule(m_plugin.get(), m_auditModule->defaultElement(), m_auditModule->groupsList())};
    m_other = std::make_unique<Module>(QStringLiteral("Other"), nullptr);
}

ObjectAuditElementWidget *tst_LocalAuditPages::page(const QString &type) const
{
    for (const Module *module : m_modules) {
        // The cast of a null pointer is null too, so modules without a page for the type are
        // passed over, as are pages of another class.
        if (auto *found = qobject_cast<ObjectAuditElementWidget *>(module->elementWidget(type)))
            return found;
    }
    return nullptr;
}

// The default page has no defaults to compare with, so its row turns the second half of the test
// off. The pages of the "Audit" nodes also carry the type of the console's object as a second
// type.
void tst_LocalAuditPages::pages_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("secondType");
    QTest::addColumn<bool>("withDefault");
    QTest::newRow("default") << "LocalAudit"
                             << "" << false;
    QTest::newRow("user item") << "LocalAuditUser"
                               << "" << true;
    QTest::newRow("group item") << "LocalAuditGroup"
                                << "" << true;
    QTest::newRow("user node") << "LocalUserAudit"
                               << "LocalUser" << true;
    QTest::newRow("group node") << "LocalGroupAudit"
                                << "LocalGroup" << true;
}

void tst_LocalAuditPages::pages()
{
    QFETCH(QString, type);
    QFETCH(QString, secondType);
    QFETCH(bool, withDefault);
    ObjectAuditElementWidget *found = page(type);
    QVERIFY(found);
    QCOMPARE(found->elementType(), type);
    QCOMPARE(found->secondElementType(), secondType);
    QCOMPARE(found->defaultElement(), withDefault ? m_auditModule->defaultElement() : nullptr);
    QVERIFY(!found->parentWidget());
    QCOMPARE(found->eventModel()->rootNode(), ProcessAudit::instance()->auditRootNode());
    QCOMPARE(found->failureEventModel()->rootNode(), ProcessAudit::instance()->auditRootNode());
    // 0x101 is bit 0 and bit 8: bit 0 is "Open a file" and bit 8 "Run a program", listed from the
    // lowest bit up.
    QCOMPARE(found->maskToString(0x101), QStringLiteral("Open a file, Run a program"));
    if (!withDefault)
        return;
    // The view of the defaults names the events, and says when there are none.
    m_auditModule->defaultElement()->setElementData(new AuditElementData(QStringLiteral("root")));
    // Only the failure mask is set. The text looked for below therefore has "no events" for
    // success and the two names of 0x101 for failure.
    static_cast<AuditElementData *>(m_auditModule->defaultElement()->elementData())->setFailAudit(0x101);
    OrdinaryElement node(found->module(), &Module::isAdministratorHierarchy);
    node.setTitle(QStringLiteral("alice"));
    found->setCurrentElement(&node);
    AuditElementData read(QStringLiteral("alice"));
    found->afterSuccessfulRead(&node, &read);
    // Any label of the page may hold the text; once one matched, the result stays true for the
    // remaining labels.
    bool shown = false;
    for (const QLabel *label : found->findChildren<QLabel *>())
        shown = shown
                || label->text().contains(
                    QStringLiteral("on success: no events\non failure: Open a file, Run a program"));
    QVERIFY(shown);
    // The node is a local variable and the page lives on, so the page has to let go of it first.
    // The default node is shared as well and gets its null back for the next row.
    found->setCurrentElement(nullptr);
    m_auditModule->defaultElement()->setElementData(nullptr);
}

void tst_LocalAuditPages::auditdSupport_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("source"); // none, property, config
    QTest::addColumn<bool>("blocked");
    // Four rows for each of five types, twenty in all. A missing property and one set to false
    // leave the page editable; a true property or a daemon configured to manage the settings
    // blocks it.
    for (const char *type : {"LocalAudit", "LocalAuditUser", "LocalAuditGroup", "LocalUserAudit", "LocalGroupAudit"}) {
        QTest::addRow("%s, no property", type) << type << "none" << false;
        QTest::addRow("%s, property", type) << type << "property" << true;
        QTest::addRow("%s, property false", type) << type << "false" << false;
        QTest::addRow("%s, daemon configured", type) << type << "config" << true;
    }
}

void tst_LocalAuditPages::auditdSupport()
{
    QFETCH(QString, type);
    QFETCH(QString, source);
    QFETCH(bool, blocked);
    const QString config = QStringLiteral("/etc/audit/auditd.conf");
    // Written in every row, also with "no", because the root is shared: a "yes" from a "config"
    // row would otherwise block the pages in the rows after it.
    QVERIFY(m_root->write(config, source == QLatin1String("config") ? "manage_velcor_settings = yes\n"
                                                                    : "manage_velcor_settings = no\n"));
    ObjectAuditElementWidget *found = page(type);
    QVERIFY(found);
    OrdinaryElement node(found->module(), &Module::isAdministratorHierarchy);
    node.setOperationType(type);
    node.setTitle(QStringLiteral("alice"));
    found->setCurrentElement(&node);
    AuditElementData data(QStringLiteral("alice"));
    // For "none" and "config" the property is not set at all, which is a different case from the
    // explicit false below.
    if (source == QLatin1String("property"))
        data.setProperty(QStringLiteral("auditdSupport"), true);
    if (source == QLatin1String("false"))
        data.setProperty(QStringLiteral("auditdSupport"), false);
    found->afterSuccessfulRead(&node, &data);
    QCOMPARE(found->isEditBlocked(), blocked);
    // Blocked editing must reach the event tree too: its check boxes go away together with the
    // right to edit.
    QCOMPARE(found->eventModel()->isCheckable(), !blocked);
    // The window's lock line says why.
    QCOMPARE(found->readOnlyReason(),
             blocked ? QStringLiteral("Read only: the system's audit daemon manages these settings.") : QString());
    // The page must not keep pointing to the local node once this function returns.
    found->setCurrentElement(nullptr);
}

void tst_LocalAuditPages::defaultPageTexts()
{
    // No catalog is installed here: the page's own texts.
    ObjectAuditElementWidget *found = page(QStringLiteral("LocalAudit"));
    QVERIFY(qobject_cast<LocalAuditDefaultElementWidget *>(found));
    QCOMPARE(found->windowTitle(), QStringLiteral("Default"));
    QCOMPARE(found->caption(), QStringLiteral("Audit settings"));
    QCOMPARE(page(QStringLiteral("LocalUserAudit"))->caption(), QStringLiteral("Personal audit settings"));
}

void tst_LocalAuditPages::listPages_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::newRow("users") << "LocalAuditUsers"
                           << "Users";
    QTest::newRow("groups") << "LocalAuditGroups"
                            << "Groups";
}

void tst_LocalAuditPages::listPages()
{
    QFETCH(QString, type);
    // Asked of the module directly, as page() looks for object pages and this one is a list page.
    auto *list = qobject_cast<SupplementElementsElementWidget *>(m_auditModule->elementWidget(type));
    QVERIFY(list);
    QTEST(list->title(), "title");
    QCOMPARE(m_auditModule->element(type)->elementWidget(ViewEditRole), list);
    // No page for new items: the lists are only read.
    QVERIFY(!m_auditModule->element(type)->elementWidget(CreateRole));
    // Compared for equality, so any further operation on the lists would fail here, not just a
    // missing read.
    QCOMPARE(m_auditModule->element(type)->availableOperations(), Operation::ReadChildren);
    // Column 1 repeats the name and stays hidden, also though the view gets
    // its model only when shown.
    list->show();
    QVERIFY(list->view()->model());
    QVERIFY(list->view()->isColumnHidden(1));
    QVERIFY(!list->view()->isColumnHidden(2));
    list->hide();
}

QTEST_MAIN(tst_LocalAuditPages)
#include "tst_localauditpages.moc"

// The "Security summary" page in the window (offscreen), on a copy of the
// sample system with every plug-in: its sections show what the plug-ins'
// nodes hold, its links select those nodes, a change made on another node
// shows without selecting the page again, and one screenshot of it.

#include "capabilitieselementdata.h"
#include "capabilitynames.h"
#include "console.h"
#include "consolesettings.h"
#include "element.h"
#include "elementdatajson.h"
#include "localusersummaryelementwidget.h"
#include "mainwindow.h"
#include "nodepath.h"
#include "processaudit.h"
#include "systemroot.h"
#include "taskobserver.h"
#include "usersecuritysummary.h"

#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QString str(const char *text)
{
    return QString::fromLatin1(text);
}

bool waitIdle()
{
    return TaskObserver::instance(nullptr)->waitForIdle(20000);
}

} // namespace

class tst_LocalUserSummaryElementWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sectionsShowThePluginsNodes();
    void linksSelectTheirNodes();
    void changeElsewhereIsShown();
    void screenshot();

private:
    Element *node(const QString &path) const
    {
        return qobject_cast<Element *>(NodePath::resolve(m_console->topNodes(), path, NodePath::ReadAlongPath));
    }
    // Selects alice's summary in the window and waits for its reads.
    LocalUserSummaryElementWidget *showSummary(const QString &user = str("alice"));

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Console> m_console;
    std::unique_ptr<MainWindow> m_window;
};

void tst_LocalUserSummaryElementWidget::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString root = m_dir->filePath(str("root"));
    QCOMPARE(QProcess::execute(str("cp"), {str("-a"), str(TESK_SAMPLE_ROOT), root}), 0);
    Console::useSystemRoot(root);
    m_console = std::make_unique<Console>();
    QVERIFY(m_console->loadPlugins(str(TESK_BUILT_PLUGIN_DIR)));
    m_console->buildTree();
    m_window = std::make_unique<MainWindow>(*m_console);
    m_window->resize(1100, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_console->openOnLoad();
    QVERIFY(waitIdle());
}

void tst_LocalUserSummaryElementWidget::cleanup()
{
    m_window.reset();
    m_console.reset();
    SystemRoot::setRoot(QString());
    m_dir.reset();
}

LocalUserSummaryElementWidget *tst_LocalUserSummaryElementWidget::showSummary(const QString &user)
{
    Element *summary = node(str("LocalComputer/LocalUsers/") + user + str("/LocalUserSummary"));
    if (!summary)
        return nullptr;
    m_window->setCurrentNode(summary);
    if (!waitIdle())
        return nullptr;
    return qobject_cast<LocalUserSummaryElementWidget *>(m_window->currentPage());
}

void tst_LocalUserSummaryElementWidget::sectionsShowThePluginsNodes()
{
    // The node is the last one under each user, and offers only reading.
    Element *alice = node(str("LocalComputer/LocalUsers/alice"));
    QVERIFY(alice);
    auto *summary = qobject_cast<Element *>(alice->childNodes().last());
    QCOMPARE(summary->operationType(), str("LocalUserSummary"));
    QCOMPARE(summary->availableOperations(), Operation::ReadElement);
    QCOMPARE(summary->data(0, Qt::DisplayRole).toString(), str("Security summary"));

    LocalUserSummaryElementWidget *page = showSummary();
    QVERIFY(page);
    QCOMPARE(m_window->captionLabel()->text(), str("Security summary of the user: alice"));
    QCOMPARE(page->sectionIds(),
             (QStringList{"mac", "integrity", "audit", "capabilities", "login", "devices", "groups"}));

    // The names the MAC lists give alice's categories (all six) and her
    // maximum level, as the lists' nodes hold them.
    const QString mac = page->sectionText(str("mac"));
    const QList<TreeNode *> categories = node(str("LocalComputer/LocalMac/LocalMacCategories"))->childNodes();
    QVERIFY(!categories.isEmpty());
    for (TreeNode *category : categories) {
        const QString name = ElementDataJson::toJson(*qobject_cast<Element *>(category)->elementData())
                                 .value(str("synonym"))
                                 .toString();
        QVERIFY2(!name.isEmpty() && mac.contains(name), qPrintable(name + str(": ") + mac));
    }
    QVERIFY2(mac.contains(str("Secret (3)")), qPrintable(mac));
    QVERIFY2(page->sectionText(str("integrity")).contains(str("High (63)")),
             qPrintable(page->sectionText(str("integrity"))));
    // The audit masks by their events' texts, as the audit pages show them
    // in the reader's language, not by the log's tokens.
    const UserSecuritySummary *read = summary->findChild<UserSecuritySummary *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(read);
    quint64 mask = 0;
    QVERIFY(ElementDataJson::toUInt64(
        read->document().value(str("audit")).toObject().value(str("user")).toObject().value(str("successAudit")),
        &mask));
    QVERIFY(mask != 0);
    const QString audit = page->sectionText(str("audit"));
    QVERIFY2(audit.contains(ProcessAudit::instance()->auditToText(mask)), qPrintable(audit));
    QVERIFY2(!audit.contains(ProcessAudit::instance()->auditToString(mask)), qPrintable(audit));
    const QString capabilities = page->sectionText(str("capabilities"));
    QVERIFY2(capabilities.contains(str("cap_net_admin")), qPrintable(capabilities));
    QVERIFY2(page->sectionText(str("login")).contains(str("Local login is allowed")),
             qPrintable(page->sectionText(str("login"))));
    const QString devices = page->sectionText(str("devices"));
    for (const char *record : {"Office printer", "USB storage", "Old scanner"})
        QVERIFY2(devices.contains(QLatin1String(record)), qPrintable(devices));
    QVERIFY2(!devices.contains(str("Engineering vault disk")), qPrintable(devices));
    QVERIFY2(page->sectionText(str("groups")).contains(str("orvel-admin")),
             qPrintable(page->sectionText(str("groups"))));

    // A user with nothing of her own.
    page = showSummary(str("oscar"));
    QVERIFY(page);
    QVERIFY2(page->sectionText(str("capabilities")).contains(str("No personal capabilities")),
             qPrintable(page->sectionText(str("capabilities"))));
    QVERIFY2(page->sectionText(str("login")).contains(str("Local login is not allowed")),
             qPrintable(page->sectionText(str("login"))));
    QVERIFY2(!page->sectionText(str("devices")).contains(str("Office printer")),
             qPrintable(page->sectionText(str("devices"))));
    // With no record to name, the section still links to the records.
    QCOMPARE(page->sectionLinks(str("devices")), QStringList{str("LocalComputer/LocalDevice/LocalDeviceDevices")});
}

void tst_LocalUserSummaryElementWidget::linksSelectTheirNodes()
{
    LocalUserSummaryElementWidget *page = showSummary();
    QVERIFY(page);
    for (const QString &id : page->sectionIds()) {
        const QStringList links = page->sectionLinks(id);
        QVERIFY2(!links.isEmpty(), qPrintable(id));
        // Each link names a node of the tree.
        for (const QString &path : links)
            QVERIFY2(node(path), qPrintable(path));
    }
    // A click on the audit section's first link (alice's audit node): the
    // label's link carries the link's number, the window selects the node.
    const QString target = page->sectionLinks(str("audit")).first();
    QCOMPARE(target, str("LocalComputer/LocalUsers/alice/LocalUserAudit"));
    QLabel *text = page->section(str("audit"))->findChild<QLabel *>();
    QVERIFY(text);
    const int at = text->text().indexOf(str("href=\"#"));
    QVERIFY(at >= 0);
    const QString href = text->text().mid(at + 6).section(QLatin1Char('"'), 0, 0);
    emit text->linkActivated(href);
    QVERIFY(waitIdle());
    QCOMPARE(m_window->currentElement(), node(target));
    // A path that names no node selects nothing.
    QVERIFY(!page->openLink(str("LocalComputer/LocalUsers/zed")));
}

void tst_LocalUserSummaryElementWidget::changeElsewhereIsShown()
{
    LocalUserSummaryElementWidget *page = showSummary(str("oscar"));
    QVERIFY(page);
    QVERIFY(page->sectionText(str("capabilities")).contains(str("No personal capabilities")));
    // Oscar gets a capability from his own node while the summary is shown.
    Element *capabilities = node(str("LocalComputer/LocalUsers/oscar/LocalUserCapabilities"));
    QVERIFY(capabilities);
    CapabilitiesElementData data;
    data.setName(str("oscar"));
    data.setLinuxCapabilities(1);
    data.setValid(true);
    capabilities->performOperation(Operation::Update, &data, 0);
    QVERIFY(waitIdle());
    QTRY_VERIFY_WITH_TIMEOUT(
        page->sectionText(str("capabilities")).contains(CapabilityNames::linuxCapabilities().first().name), 5000);
    QCOMPARE(m_window->currentPage(), page);
}

void tst_LocalUserSummaryElementWidget::screenshot()
{
    LocalUserSummaryElementWidget *page = showSummary();
    QVERIFY(page);
    QTest::qWait(100);
    const QImage image = m_window->grab().toImage();
    QVERIFY(!image.isNull());
    // Not blank: sections, text, a tree and a tool bar have many colours.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
    const QString file = str(TESK_SCREENSHOT_FILE);
    QVERIFY2(image.save(file), qPrintable(file));
    qInfo("screenshot: %s", qPrintable(file));
}

QTEST_MAIN(tst_LocalUserSummaryElementWidget)
#include "tst_localusersummaryelementwidget.moc"

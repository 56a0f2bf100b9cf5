/*
 * Checks the MAC page from its untouched form through reading, editing and export to the reboot
 * question. Before every case and data row, init() builds a new page and two elements, so no edits
 * carry over. A case that reads builds an ElementData with readData(), passes it to
 * afterSuccessfulRead(), then looks at the child widgets by object name or at the exported data.
 * The status arrives only once events run, hence the QTRY checks. The temporary root and the
 * environment variables are shared by all cases, so a case that alters them has to leave them
 * usable for the next.
 */
#include "element.h"
#include "elementdata.h"
#include "macelementwidget.h"
#include "mackernel.h"
#include "mactestroot.h"
#include "mactesttree.h"
#include "serviceinfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

#include <unistd.h>

namespace {

// Puts a line break tag into the MAC state texts.
class BreakTranslator : public QTranslator
{
public:
    // A QTranslator without a loaded catalog counts as empty, and installTranslator() returns
    // false for such a one, which would fail the QVERIFY in statusAlignment().
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QString text = QString::fromUtf8(sourceText);
        // "Subsystem is <b>disabled</b>" becomes "Subsystem<br>is <b>disabled</b>"; other texts
        // pass through unchanged.
        if (qstrcmp(context, "QObject") == 0 && text.startsWith("Subsystem is"))
            return QString(text).replace("Subsystem is", "Subsystem<br>is");
        // A null string, unlike an empty one, tells Qt that there is no translation here, so the
        // lookup goes on and ends at the source text.
        return QString();
    }
};

ElementData readData(const Mac::ServiceInfoList &services)
{
    ElementData data;
    data.setProperty("Services", QVariant::fromValue(services));
    return data;
}

} // namespace

// The page of the "Mac" node, offscreen, with the MAC state answered by the
// sample system's stand-in and the reboot request going to the sample
// system's recording "vorn-wmfunc" in a temporary root.
class tst_MacElementWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void form();
    void readFillsPage();
    void readForAnotherElementIgnored();
    void statusAlignment();
    void exportAndChanges();
    void rebootOffer_data();
    void rebootOffer();
    void failedStateIsShown();

private:
    QByteArray rebootLog() const;
    // Searches all descendants and gives null for an unknown name, so the cases depend on the
    // object names of the page's widgets.
    template<class T> T *child(const char *name) const { return m_page->findChild<T *>(QString::fromLatin1(name)); }
    // The services list as the user sees it: the view takes its model when
    // the page is shown.
    QAbstractItemModel *shownServices() const
    {
        m_page->show();
        return child<QTreeView>("m_servicesTreeView")->model();
    }

    // Members are destroyed in reverse order: the page goes first, then the elements, then the
    // tree whose module they were made with, and the root last.
    MacTestRoot m_root;
    MacTestTree m_tree;
    std::unique_ptr<Element> m_element;
    std::unique_ptr<Element> m_other;
    std::unique_ptr<MacElementWidget> m_page;
};

QByteArray tst_MacElementWidget::rebootLog() const
{
    QFile file(m_root.path() + "/var/lib/vorn-wmfunc/requests.log");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

void tst_MacElementWidget::initTestCase()
{
    QVERIFY(m_root.isValid());
    const QString program = qEnvironmentVariable("TESK_BUILD_DIR") + "/sample-root/usr/bin/vorn-wmfunc";
    // QFile::copy() does not create directories, so the target directory has to exist first.
    QVERIFY(QDir().mkpath(m_root.path() + "/usr/bin"));
    QVERIFY(QFile::copy(program, m_root.path() + "/usr/bin/vorn-wmfunc"));
    Mac::ServiceInfo::registerTypes();
}

void tst_MacElementWidget::init()
{
    QFile::remove(m_root.path() + "/var/lib/vorn-wmfunc/requests.log");
    // With MAC enabled, a state that reaches the page differs visibly from the initial
    // "Loading..." and unchecked box.
    QVERIFY(m_root.setMacEnabled(true));
    m_element = std::make_unique<Element>(m_tree.module(), &mayEdit);
    m_other = std::make_unique<Element>(m_tree.module(), &mayEdit);
    m_page = std::make_unique<MacElementWidget>(m_tree.module(), &mayEdit);
    m_page->setCurrentElement(m_element.get());
}

void tst_MacElementWidget::form()
{
    QCOMPARE(m_page->elementType(), QString("Mac"));
    QCOMPARE(m_page->size(), QSize(368, 256));
    QCOMPARE(m_page->windowTitle(), QString("Control"));
    QVERIFY(child<QGridLayout>("gridLayout"));
    QCOMPARE(child<QLabel>("m_statusTitleLabel")->text(), QString("Status:  "));
    QCOMPARE(child<QLabel>("m_statusLabel")->text(), QString("Loading..."));
    auto *box = child<QGroupBox>("m_macGroupBox");
    QCOMPARE(box->title(), QString("Mandatory Access Control subsystem"));
    QVERIFY(box->isCheckable());
    QVERIFY(!box->isChecked());
    // The search starts at the box and not at the page, so this also checks that the layout and
    // the view are nested inside it.
    QVERIFY(box->findChild<QGridLayout *>("gridLayout_2"));
    auto *view = box->findChild<QTreeView *>("m_servicesTreeView");
    QVERIFY(view);
    QCOMPARE(view->maximumHeight(), 90);
    QCOMPARE(view->editTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::DoubleClicked));
    QVERIFY(!view->rootIsDecorated());
    // The services view gets its model when the page is first shown.
    QVERIFY(!view->model());
    m_page->show();
    QVERIFY(view->model());
}

void tst_MacElementWidget::readFillsPage()
{
    ElementData data = readData({{"Apache", true, false, ""}, {"Cups", false, true, "Can't open file x!"}});
    m_page->afterSuccessfulRead(m_element.get(), &data);
    // The state reaches the page through queued connections.
    QTRY_COMPARE(child<QLabel>("m_statusLabel")->text(), QString("Subsystem is <b>enabled</b>"));
    QTRY_VERIFY(child<QGroupBox>("m_macGroupBox")->isChecked());
    QAbstractItemModel *model = shownServices();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->data(model->index(1, 0)), QVariant("Cups"));
    // Cups was given with an error text, and its cell in column 1 is disabled.
    QVERIFY(!(model->flags(model->index(1, 1)) & Qt::ItemIsEnabled));
    // Filling the list and checking the box from a read must not count as an edit by the user.
    QVERIFY(!m_page->isChanged());

    // A value that is no service list empties the list.
    data.setProperty("Services", QStringLiteral("Apache"));
    m_page->afterSuccessfulRead(m_element.get(), &data);
    // No events run between the read and this check: the list is replaced within the call, in the
    // same model, while the status comes later.
    QCOMPARE(model->rowCount(), 0);
}

void tst_MacElementWidget::readForAnotherElementIgnored()
{
    ElementData data = readData({{"Apache", true, false, ""}});
    m_page->afterSuccessfulRead(m_other.get(), &data);
    m_page->afterSuccessfulRead(nullptr, &data);
    // A wrongly accepted read would show its state only after events have run. Without this wait
    // the checks below would pass too early to notice it.
    QTest::qWait(50);
    QCOMPARE(child<QLabel>("m_statusLabel")->text(), QString("Loading..."));
    QVERIFY(!child<QGroupBox>("m_macGroupBox")->isChecked());
    QCOMPARE(shownServices()->rowCount(), 0);
}

void tst_MacElementWidget::statusAlignment()
{
    auto *title = child<QLabel>("m_statusTitleLabel");
    ElementData data = readData({});
    {
        BreakTranslator translator;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // The texts are translated when the state changes.
        QVERIFY(m_root.setMacEnabled(false));
        m_page->afterSuccessfulRead(m_element.get(), &data);
        QTRY_COMPARE(child<QLabel>("m_statusLabel")->text(), QString("Subsystem<br>is <b>disabled</b>"));
        QCOMPARE(title->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QCoreApplication::removeTranslator(&translator);
    }
    QVERIFY(m_root.setMacEnabled(true));
    m_page->afterSuccessfulRead(m_element.get(), &data);
    QTRY_COMPARE(child<QLabel>("m_statusLabel")->text(), QString("Subsystem is <b>enabled</b>"));
    // The caption is centred again once the status has no line break. The text is awaited first
    // because the alignment follows the new status.
    QCOMPARE(title->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

void tst_MacElementWidget::exportAndChanges()
{
    QVERIFY(m_root.setMacEnabled(false));
    ElementData data = readData({{"Apache", false, false, ""}, {"Cups", true, false, ""}});
    m_page->afterSuccessfulRead(m_element.get(), &data);
    QTRY_VERIFY(!child<QGroupBox>("m_macGroupBox")->isChecked());
    // The box of a new page is unchecked anyway, so the check above can pass before the state has
    // arrived. Queued events are delivered here so that isChanged() is asked after them.
    QCoreApplication::processEvents();
    QVERIFY(!m_page->isChanged());

    QAbstractItemModel *model = shownServices();
    // Column 1 holds the check box for the second value of a service: Apache goes from false to
    // true, as the expected list below shows.
    QVERIFY(model->setData(model->index(0, 1), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(m_page->isChanged());

    // The caller owns the exported object, and a later export returns another one.
    std::unique_ptr<ElementData> exported(m_page->exportElementData());
    QCOMPARE(exported->property("on"), QVariant(false));
    const Mac::ServiceInfoList expected{{"Apache", true, false, ""}, {"Cups", true, false, ""}};
    QCOMPARE(exported->property("Services").value<Mac::ServiceInfoList>(), expected);

    // Clears the mark left by the list edit, so that the next isChanged() answers for the box
    // alone.
    m_page->setUnchanged();
    auto *box = child<QGroupBox>("m_macGroupBox");
    box->show();
    // The space key toggles the box as a click on its check box does.
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(box->isChecked());
    QVERIFY(m_page->isChanged());
    exported.reset(m_page->exportElementData());
    QCOMPARE(exported->property("on"), QVariant(true));
}

void tst_MacElementWidget::rebootOffer_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QByteArray>("sudoUid");
    QTest::addColumn<QByteArray>("log");

    QTest::newRow("no") << false << QByteArray("1000") << QByteArray("<none>");
    // Without SUDO_UID the session is the console's own real user's.
    QTest::newRow("yes, no SUDO_UID") << true << QByteArray()
                                      << QByteArray("VORNWM_REBOOT XDG_RUNTIME_DIR=/run/user/")
                                             + QByteArray::number(::getuid()) + "\n";
    QTest::newRow("yes, SUDO_UID") << true << QByteArray("1000")
                                   << QByteArray("VORNWM_REBOOT XDG_RUNTIME_DIR=/run/user/1000\n");
}

void tst_MacElementWidget::rebootOffer()
{
    QFETCH(bool, yes);
    QFETCH(QByteArray, sudoUid);
    QFETCH(QByteArray, log);

    // A null array stands for a variable that is not set at all, which is not the same as one set
    // to an empty value.
    if (sudoUid.isNull())
        qunsetenv("SUDO_UID");
    else
        qputenv("SUDO_UID", sudoUid);
    // A directory that no row expects: the logged one must therefore come from the user ID and not
    // be inherited from the environment.
    qputenv("XDG_RUNTIME_DIR", "/tmp/elsewhere");

    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QTimer answer;
    answer.setInterval(10);
    // The message box blocks inside afterSuccessfulUpdate(), so the answer has to come from a
    // timer that fires in the box's own event loop. It polls every 10 ms until the box is the
    // active modal widget, notes its properties while it exists, then clicks. If no box appears,
    // the title stays empty and the comparison fails.
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        defaultButton = box->standardButton(box->defaultButton());
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    answer.start();
    m_page->afterSuccessfulUpdate();
    // Comes before the comparisons, since a failing QCOMPARE returns at once and would leave the
    // variable set for later cases.
    qunsetenv("SUDO_UID");

    QCOMPARE(title, QString("Reboot system"));
    QCOMPARE(text, QString("To apply settings need reboot system\nReboot now?"));
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    // Return after an apply must not reboot the computer.
    QCOMPARE(defaultButton, QMessageBox::No);
    // Read without waiting: the request has to be logged by the time afterSuccessfulUpdate()
    // returns.
    QCOMPARE(rebootLog(), log);
}

void tst_MacElementWidget::failedStateIsShown()
{
    // No control program in the root: the read shows why the state is not
    // known instead of a state guessed from no answer.
    const QString control = m_root.path() + "/usr/sbin/orvel-mac-control";
    QVERIFY(QFile::rename(control, control + ".away"));
    ElementData data = readData({});
    m_page->afterSuccessfulRead(m_element.get(), &data);
    // Put back before the first check that can return early, so later cases find the program
    // again. The attempt to start it must therefore fail during the read itself.
    QVERIFY(QFile::rename(control + ".away", control));
    QTRY_VERIFY2(
        child<QLabel>("m_statusLabel")
            ->text()
            .startsWith("The state of the subsystem is <b>unknown</b>:<br>" + control + " status could not be started"),
        qPrintable(child<QLabel>("m_statusLabel")->text()));
    // An unknown state leaves the box unchecked just as a disabled one does; only the label tells
    // them apart.
    QVERIFY(!child<QGroupBox>("m_macGroupBox")->isChecked());
    // A text of several lines keeps the caption at the top.
    QVERIFY(child<QLabel>("m_statusTitleLabel")->alignment() & Qt::AlignTop);
}

// Creates the QApplication that widgets need and runs the test slots in the order of their
// declaration.
QTEST_MAIN(tst_MacElementWidget)
#include "tst_macelementwidget.moc"

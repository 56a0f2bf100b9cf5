/*
 * Exercises the login policy page as a user would see it, without running any task. Reads are
 * imitated by handing data straight to afterSuccessfulRead(), and choices are made by checking
 * radio buttons or by sending mouse presses to the panels and labels. The results are taken from
 * the checked button names, the changed signal, the changed mark and the edit block. Before a
 * case, init() builds the root, the module and the page in that order and waits until the page is
 * on screen. A helper closes the modal warning that some reads bring up, since nobody is there to
 * press its button.
 */
#include "clickedwidget.h"
#include "element.h"
#include "loginpolicytestroot.h"
#include "modaldialogcloser.h"
#include "velcorlocallogindata.h"
#include "velcorlocalloginmodule.h"
#include "velcorlocalloginwidget.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The editor page: its form, the data it builds, how it shows a read and how
// presses on the option panels select options.
class tst_VelcorLocalLoginWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void form_data();
    void form();
    void exportElementData_data();
    void exportElementData();
    void afterSuccessfulRead_data();
    void afterSuccessfulRead();
    void readOfOtherDataKeepsBlock();
    void pressingPanels();

private:
    // Gives null for a name the page does not have; the callers here pass known names and use the
    // result unchecked.
    QRadioButton *button(const char *name) const { return m_page->findChild<QRadioButton *>(QLatin1String(name)); }
    // Joins the names of the checked buttons with commas, and is empty when none is checked. Two
    // buttons checked at once would give "allRadioButton,noRadioButton", so comparing with a
    // single name also proves that the choice is exclusive.
    QString checkedName() const
    {
        QString name;
        for (const char *b : {"allRadioButton", "adminRadioButton", "noRadioButton"}) {
            if (button(b)->isChecked())
                name += QLatin1String(name.isEmpty() ? "" : ",") + QLatin1String(b);
        }
        return name;
    }

    std::unique_ptr<LoginPolicyTestRoot> m_root;
    std::unique_ptr<VelcorLocalLoginModule> m_module;
    // Borrowed from the module, like m_page: both are fetched again in init() and not deleted
    // here.
    Element *m_element = nullptr;
    VelcorLocalLoginWidget *m_page = nullptr;
};

void tst_VelcorLocalLoginWidget::init()
{
    m_root = std::make_unique<LoginPolicyTestRoot>();
    QVERIFY(m_root->isValid());
    m_module = std::make_unique<VelcorLocalLoginModule>(nullptr);
    m_element = m_module->element(QStringLiteral("VelcorLocalLogin"));
    QVERIFY(m_element);
    m_page = qobject_cast<VelcorLocalLoginWidget *>(m_module->elementWidget(QStringLiteral("VelcorLocalLogin")));
    QVERIFY(m_page);
    // The cases press panels and expect the choice to move, which needs an editable page. Checking
    // it here gives a clear message instead of odd failures later.
    QVERIFY2(m_page->isEditable(), "the test root should make this user an administrator");
    m_page->setCurrentElement(m_element);
    m_page->show();
    // The window must be on screen before a case sends mouse events to its children.
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
}

void tst_VelcorLocalLoginWidget::cleanup()
{
    // The module goes first, while the root it was built under still exists. No task was started
    // through the element, so there is nothing to wait for.
    m_module.reset();
    m_root.reset();
}

// One row describes one panel: its index in the page's column, then the object names and texts of
// its parts. The names matter beyond this case, because the other cases find buttons, labels and
// panels by them.
void tst_VelcorLocalLoginWidget::form_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("titleText");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("descriptionText");

    QTest::newRow("all") << 0 << "allWidget"
                         << "gridLayout_2"
                         << "allRadioButton"
                         << "allLabel"
                         << "Allowed to all"
                         << "_label"
                         << "Logging in local users is allowed for all local users with all credential attributes "
                            "defined for them in local databases. It is the default login mode for domain and "
                            "non-domain computers. On domain computers, it is recommended to use 'Allowed to admin'";
    QTest::newRow("admin") << 1 << "adminWidget"
                           << "gridLayout_3"
                           << "adminRadioButton"
                           << "adminLabel"
                           << "Allowed to admin"
                           << "_label_2"
                           << "Logging in local users is allowed only for local users who are members of the "
                              "local group \"orvel-admin\".";
    QTest::newRow("no") << 2 << "noWidget"
                        << "gridLayout_4"
                        << "noRadioButton"
                        << "noLabel"
                        << "Forbidden to all"
                        << "_label_3"
                        << "Logging in local users is prohibited for all categories of local users. Valid only on "
                           "computers within the domain. On non-domain computers, it is completely ignored, i.e. "
                           "considered as 'Allowed to all'";
}

void tst_VelcorLocalLoginWidget::form()
{
    QFETCH(int, position);
    QFETCH(QString, panel);
    QFETCH(QString, layout);
    QFETCH(QString, radio);
    QFETCH(QString, title);
    QFETCH(QString, titleText);
    QFETCH(QString, description);
    QFETCH(QString, descriptionText);

    QCOMPARE(m_page->objectName(), QStringLiteral("VelcorLocalLoginWidget"));
    QCOMPARE(m_page->elementType(), QStringLiteral("VelcorLocalLogin"));
    // The page has already been shown by init(), so this size must also survive being shown.
    QCOMPARE(m_page->size(), QSize(400, 437));
    QVERIFY(m_page->windowTitle().isEmpty());
    auto *column = qobject_cast<QVBoxLayout *>(m_page->layout());
    QVERIFY(column);
    QCOMPARE(column->objectName(), QStringLiteral("verticalLayout"));
    QCOMPARE(column->spacing(), 15);
    // The three panels, then a spacer that takes the height left.
    QCOMPARE(column->count(), 4);
    // spacerItem() gives null for a layout entry that holds a widget, so this check tells the
    // spacer from a fourth panel.
    QSpacerItem *spacer = column->itemAt(3)->spacerItem();
    QVERIFY(spacer);
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    auto *panelWidget = m_page->findChild<ClickedWidget *>(panel);
    QVERIFY(panelWidget);
    QCOMPARE(column->itemAt(position)->widget(), panelWidget);
    auto *grid = qobject_cast<QGridLayout *>(panelWidget->layout());
    QVERIFY(grid);
    QCOMPARE(grid->objectName(), layout);
    QCOMPARE(grid->spacing(), 0);
    QCOMPARE(grid->contentsMargins(), QMargins());

    // Searched from the panel, not from the page, so a button placed in the wrong panel is not
    // found.
    auto *radioButton = panelWidget->findChild<QRadioButton *>(radio);
    QVERIFY(radioButton);
    QCOMPARE(grid->itemAtPosition(0, 0)->widget(), radioButton);
    QVERIFY(radioButton->text().isEmpty());
    QCOMPARE(radioButton->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(radioButton->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // Auto-exclusion works just among buttons with the same parent, and these three sit in three
    // different panels. The shared button group of three is what keeps one option checked at a
    // time.
    QVERIFY(!radioButton->autoExclusive());
    QVERIFY(radioButton->group());
    QVERIFY(radioButton->group()->exclusive());
    QCOMPARE(radioButton->group()->buttons().size(), 3);

    auto *titleLabel = panelWidget->findChild<QLabel *>(title);
    QVERIFY(titleLabel);
    QCOMPARE(grid->itemAtPosition(0, 1)->widget(), titleLabel);
    QCOMPARE(titleLabel->text(), titleText);

    auto *descriptionLabel = panelWidget->findChild<QLabel *>(description);
    QVERIFY(descriptionLabel);
    QCOMPARE(grid->itemAtPosition(1, 1)->widget(), descriptionLabel);
    QVERIFY(descriptionLabel->wordWrap());
    QCOMPARE(descriptionLabel->text(), descriptionText);

    // The page starts with no option checked.
    QCOMPARE(checkedName(), QString());
}

void tst_VelcorLocalLoginWidget::exportElementData_data()
{
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("value");

    // With nothing checked the page exports 0, the same number that a read gives for a file
    // without the setting.
    QTest::newRow("none") << QString() << 0;
    QTest::newRow("all") << "allRadioButton" << 1;
    QTest::newRow("admin") << "adminRadioButton" << 2;
    QTest::newRow("no") << "noRadioButton" << 3;
}

void tst_VelcorLocalLoginWidget::exportElementData()
{
    QFETCH(QString, checked);
    QFETCH(int, value);

    if (!checked.isEmpty())
        button(qPrintable(checked))->setChecked(true);
    // The page hands over a new object that the caller must delete, hence the unique_ptr.
    const std::unique_ptr<ElementData> data(m_page->exportElementData());
    QVERIFY(data);
    // Confirms the kind before the static_cast below, which does no check of its own.
    QCOMPARE(data->kind(), QStringLiteral("VelcorLocalLoginData"));
    QCOMPARE(static_cast<VelcorLocalLoginData *>(data.get())->value(), value);
}

void tst_VelcorLocalLoginWidget::afterSuccessfulRead_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("warned");

    QTest::newRow("all") << 1 << "allRadioButton" << false;
    QTest::newRow("admin") << 2 << "adminRadioButton" << false;
    QTest::newRow("no") << 3 << "noRadioButton" << false;
    // The values 0 and 7 are both without an option of their own but are shown differently. 0
    // means the setting is missing, so "all" is checked and a warning appears; 7 leaves every
    // button unchecked and brings up no dialog.
    QTest::newRow("no setting") << 0 << "allRadioButton" << true;
    QTest::newRow("unknown value") << 7 << QString() << false;
}

void tst_VelcorLocalLoginWidget::afterSuccessfulRead()
{
    QFETCH(int, value);
    QFETCH(QString, checked);
    QFETCH(bool, warned);

    // Attached before the read, so that a signal sent while the page is being filled would be
    // counted.
    QSignalSpy changed(m_page, &ElementWidget::changed);
    // Must exist before the read: the warning is modal, so the call would not return until
    // something closes it. The closer also keeps the title and text of what it closed, for the
    // checks below.
    ModalDialogCloser closer;
    VelcorLocalLoginData data(value);
    m_page->afterSuccessfulRead(m_element, &data);

    QCOMPARE(checkedName(), checked);
    // Filling the page from a read is not a change, and the base released
    // the edit block.
    QCOMPARE(changed.count(), 0);
    QVERIFY(!m_page->isChanged());
    QVERIFY(!m_page->isEditBlocked());

    // The other rows must not bring up a dialog, and the checks on its text would have nothing to
    // look at.
    if (!warned) {
        QCOMPARE(closer.seen().size(), 0);
        return;
    }
    QCOMPARE(closer.seen().size(), 1);
    QCOMPARE(closer.seen().first().title, QStringLiteral("Warning"));
    QCOMPARE(closer.seen().first().text,
             QStringLiteral("The configuration file does not contain the required parameter. In such a situation, "
                            "it is considered that the system accepts the value of 'Allowed to all'"));

    // Once per read.
    m_page->afterSuccessfulRead(m_element, &data);
    QCOMPARE(closer.seen().size(), 2);
}

// The steps build on each other: other data leaves the block on, policy data lifts it, a call for
// a null element changes nothing, and a null result for the page's own element puts the block
// back. The order must therefore be kept.
void tst_VelcorLocalLoginWidget::readOfOtherDataKeepsBlock()
{
    ModalDialogCloser closer;
    // A plain base object, not null, so this tries data of the wrong class and not the lack of
    // data.
    ElementData other;
    m_page->afterSuccessfulRead(m_element, &other);
    QCOMPARE(checkedName(), QString());
    QVERIFY(m_page->isEditBlocked());

    // Beyond lifting the block, this checks the admin option that the last step expects to find
    // still shown.
    VelcorLocalLoginData data(2);
    m_page->afterSuccessfulRead(m_element, &data);
    QVERIFY(!m_page->isEditBlocked());

    // No data for another element: nothing happens at all.
    m_page->afterSuccessfulRead(nullptr, nullptr);
    QVERIFY(!m_page->isEditBlocked());
    // No data for the page's element: blocked, the shown option kept.
    m_page->afterSuccessfulRead(m_element, nullptr);
    QVERIFY(m_page->isEditBlocked());
    QCOMPARE(checkedName(), QStringLiteral("adminRadioButton"));
    // None of the four calls may warn: the warning belongs to policy data with value 0, not to
    // data that is missing or of another class.
    QCOMPARE(closer.seen().size(), 0);
}

void tst_VelcorLocalLoginWidget::pressingPanels()
{
    QSignalSpy changed(m_page, &ElementWidget::changed);
    // Presses go to the labels as well as to a panel. A label does not use the press itself, so
    // the event passes on to the panel around it, which must select its option.
    auto *allDescription = m_page->findChild<QLabel *>(QStringLiteral("_label"));
    auto *noDescription = m_page->findChild<QLabel *>(QStringLiteral("_label_3"));
    auto *adminPanel = m_page->findChild<ClickedWidget *>(QStringLiteral("adminWidget"));
    QVERIFY(allDescription && noDescription && adminPanel);

    // First use: nothing checked; a press on a description checks its option.
    QTest::mousePress(noDescription, Qt::LeftButton);
    QCOMPARE(checkedName(), QStringLiteral("noRadioButton"));
    QVERIFY(m_page->isChanged());

    // After a read: pressing the checked option's panel leaves it checked
    // and the page unchanged.
    VelcorLocalLoginData data(2);
    // Replaces the "no" option chosen above by admin and clears the changed mark, which gives the
    // next presses a known starting point.
    m_page->afterSuccessfulRead(m_element, &data);
    QVERIFY(!m_page->isChanged());
    // Forgets the signals from the first press, so that the counts below belong to the presses
    // that follow.
    changed.clear();
    QTest::mousePress(adminPanel, Qt::LeftButton);
    QTest::mousePress(m_page->findChild<QLabel *>(QStringLiteral("_label_2")), Qt::LeftButton);
    QCOMPARE(checkedName(), QStringLiteral("adminRadioButton"));
    QVERIFY(!m_page->isChanged());
    QCOMPARE(changed.count(), 0);

    // Another option's description moves the choice.
    QTest::mousePress(allDescription, Qt::LeftButton);
    QCOMPARE(checkedName(), QStringLiteral("allRadioButton"));
    QVERIFY(m_page->isChanged());
    // Moving the choice from admin to all toggles two buttons, yet the page must report one
    // change, not two.
    QCOMPARE(changed.count(), 1);

    // While the edit block is on, presses change nothing.
    m_page->blockEditWidget(true);
    QTest::mousePress(noDescription, Qt::LeftButton);
    QCOMPARE(checkedName(), QStringLiteral("allRadioButton"));
}

QTEST_MAIN(tst_VelcorLocalLoginWidget)
#include "tst_velcorlocalloginwidget.moc"

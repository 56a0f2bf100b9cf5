/*
 * Checks a table model whose rows are Record objects, and the widget that shows it with Add and
 * Remove buttons. NumberRecord is the row type used throughout; its static functions give the
 * model the column count, the headers and, where wanted, new rows. The model tests cover
 * ownership, edits, the read-only state and row creation. The widget tests cover stored header
 * widths, column fitting, the edit switch and settings made before the table exists. A shared
 * counter of live rows is compared with zero after every test, so a leaked row fails the test that
 * left it.
 */
#include "record.h"
#include "recordmodel.h"
#include "recordwidget.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Raised in NumberRecord's constructor and lowered in its destructor, so it shows whether the
// model deleted the rows it was given.
int liveRows = 0;

// Two columns: a fixed name and an editable number above 0; editing the
// number also renames the row, so the model must announce the whole row.
class NumberRecord : public Record
{
public:
    explicit NumberRecord(QString name = {}, int number = 1)
        : m_name(std::move(name))
        , m_number(number)
    {
        ++liveRows;
    }
    ~NumberRecord() override { --liveRows; }

    bool isEmpty() const override { return m_name.isEmpty(); }
    // setData refuses numbers below 1, so an edit cannot make a valid row invalid.
    bool isValid() const override { return m_number > 0; }
    bool isEditable(int column) const override { return column == 1; }
    QVariant data(int column, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        if (column == 0)
            return m_name;
        return column == 1 ? QVariant(m_number) : QVariant();
    }
    // Refuses the name column, numbers below 1 and the present number, each without marking the
    // row as changed. Text that is no number converts to 0 and is refused as well. An accepted 7
    // on the row "b", 2 gives "b*", 7.
    bool setData(int column, const QVariant &value) override
    {
        if (column != 1 || value.toInt() < 1 || value.toInt() == m_number)
            return false;
        m_number = value.toInt();
        m_name += QLatin1Char('*');
        setChanged(true);
        return true;
    }

    // The static functions are passed to RecordModel as plain function pointers, so it can ask for
    // columns and headers before it has any row.
    static int columns() { return 2; }
    static QString header(int section) { return section == 0 ? QStringLiteral("Name") : QStringLiteral("Number"); }
    // Allocates a row for the model to own, with the default number 1.
    static Record *make() { return new NumberRecord(QStringLiteral("new")); }

private:
    QString m_name;
    int m_number;
};

// The caller must hand these rows to a model, which deletes them later; dropped on the floor they
// would fail cleanup.
QList<Record *> threeRows()
{
    return {new NumberRecord("a", 1), new NumberRecord("b", 2), new NumberRecord("c", 3)};
}

} // namespace

class tst_RecordModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void showsAndOwnsTheRows();
    void editsGoThroughTheRow();
    void readOnlyModelRefusesEveryChange();
    void rowsAreMadeOnlyWithAFactory();
    void widgetKeepsItsHeaderStateUnderItsKey();
    void widgetEditSwitch();
    void widgetFitsColumnsToTheFirstRowsOnly();
    void widgetMakesItsViewWithWhatItWasGiven();
};

void tst_RecordModel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // These names decide where a default QSettings object stores its values, so they are set
    // before the clear. Widths left from an earlier run would otherwise disturb the header tests.
    QCoreApplication::setOrganizationName(QStringLiteral("tesk-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_recordmodel"));
    QSettings().clear();
}

// Qt Test calls this after each test function has returned, when its local models are already
// destroyed, so any count above zero is a row that was not deleted.
void tst_RecordModel::cleanup()
{
    QCOMPARE(liveRows, 0);
}

void tst_RecordModel::showsAndOwnsTheRows()
{
    auto model = std::make_unique<RecordModel>(&NumberRecord::columns, &NumberRecord::header);
    model->setRecordList(threeRows());
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Number"));
    QCOMPARE(model->data(model->index(1, 0)).toString(), QStringLiteral("b"));
    QCOMPARE(model->data(model->index(2, 1), Qt::EditRole).toInt(), 3);
    QVERIFY(!model->data(model->index(0, 0), Qt::ToolTipRole).isValid());
    QCOMPARE(model->getRecordList().size(), 3);

    // A new list replaces the old rows, which are deleted.
    model->setRecordList({new NumberRecord("d")});
    // Four rows have been created by now; only the new one may be left.
    QCOMPARE(liveRows, 1);
    QCOMPARE(model->rowCount(), 1);
    QVERIFY(model->removeRows(0, 1));
    QCOMPARE(liveRows, 0);
    model->setRecordList(threeRows());
    // Destroying the model has to delete the three rows it still holds.
    model.reset();
    QCOMPARE(liveRows, 0);
}

void tst_RecordModel::editsGoThroughTheRow()
{
    RecordModel model(&NumberRecord::columns, &NumberRecord::header);
    model.setRecordList(threeRows());
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(!model.setData(model.index(0, 0), "x")); // column not editable
    QVERIFY(!model.setData(model.index(0, 1), 0));   // refused by the row
    // 5 would be accepted in the edit role, so the refusal here is due to the role alone.
    QVERIFY(!model.setData(model.index(0, 1), 5, Qt::DisplayRole));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!model.isChanged());

    QVERIFY(model.setData(model.index(1, 1), 7));
    QCOMPARE(changed.count(), 1);
    // The whole row is announced: the row renamed itself.
    QCOMPARE(changed.first().at(0).toModelIndex(), model.index(1, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), model.index(1, 1));
    QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("b*"));
    QVERIFY(model.record(1)->isChanged());
    QVERIFY(!model.record(0)->isChanged());
    QVERIFY(model.isChanged());

    // Clears the mark on the model and on its rows together.
    model.unchange();
    QVERIFY(!model.isChanged());
    QVERIFY(!model.record(1)->isChanged());
}

void tst_RecordModel::readOnlyModelRefusesEveryChange()
{
    // The model gets a factory so that the refused insertRows below can only be due to the
    // read-only state.
    RecordModel model(&NumberRecord::columns, &NumberRecord::header, &NumberRecord::make);
    model.setRecordList(threeRows());
    model.setReadOnly(true);
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 1), 9));
    QVERIFY(!model.insertRows(0, 1));
    QVERIFY(!model.removeRows(0, 1));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.data(model.index(0, 1)).toInt(), 1);

    model.setReadOnly(false);
    // The same edit was refused above, which shows that nothing but the switch stood in its way.
    QVERIFY(model.setData(model.index(0, 1), 9));
}

void tst_RecordModel::rowsAreMadeOnlyWithAFactory()
{
    RecordModel fixed(&NumberRecord::columns, &NumberRecord::header);
    QVERIFY(!fixed.canCreateRows());
    QVERIFY(!fixed.insertRows(0, 1));

    RecordModel open(&NumberRecord::columns, &NumberRecord::header, &NumberRecord::make);
    open.setRecordList(threeRows());
    // Inserting two rows at 1 turns a, b, c into a, new, new, b, c, so "b" moves from row 1 to row
    // 3.
    QVERIFY(open.insertRows(1, 2));
    QCOMPARE(open.rowCount(), 5);
    QCOMPARE(open.data(open.index(1, 0)).toString(), QStringLiteral("new"));
    QCOMPARE(open.data(open.index(3, 0)).toString(), QStringLiteral("b"));
    // With five rows, position 7 lies past the end and is refused.
    QVERIFY(!open.insertRows(7, 1));
}

void tst_RecordModel::widgetKeepsItsHeaderStateUnderItsKey()
{
    const QString key = QStringLiteral("viewEditElementWidget/TestHeaderState");
    RecordModel model(&NumberRecord::columns, &NumberRecord::header);
    model.setRecordList(threeRows());
    {
        RecordWidget widget;
        widget.setModel(&model);
        widget.setSettingsKey(key);
        widget.show();
        widget.view()->horizontalHeader()->setStretchLastSection(false);
        // The odd width makes a restored value easy to tell from a default or fitted one.
        widget.view()->horizontalHeader()->resizeSection(0, 171);
    }
    // The widget's scope has ended, so by now the header state must have been stored under the
    // key.
    QVERIFY(QSettings().contains(key));
    {
        // Key first, model afterwards: restored all the same.
        RecordWidget widget;
        widget.setSettingsKey(key);
        widget.setModel(&model);
        widget.show();
        QCOMPARE(widget.view()->horizontalHeader()->sectionSize(0), 171);
        // Kept widths stay when the rows come.
        model.setRecordList({new NumberRecord(QString(80, QLatin1Char('w')))});
        // Eighty wide letters need far more than 171 pixels, so a fit to the new rows would show
        // here.
        QCOMPARE(widget.view()->horizontalHeader()->sectionSize(0), 171);
    }
    {
        // Another key does not see it.
        RecordWidget widget;
        widget.setSettingsKey(key + QStringLiteral("Other"));
        widget.setModel(&model);
        widget.show();
        QVERIFY(widget.view()->horizontalHeader()->sectionSize(0) != 171);
    }
}

void tst_RecordModel::widgetFitsColumnsToTheFirstRowsOnly()
{
    // The page gets its rows after the widget its model (on the first read).
    RecordModel model(&NumberRecord::columns, &NumberRecord::header);
    RecordWidget widget;
    widget.view()->horizontalHeader()->setStretchLastSection(false);
    widget.setModel(&model);
    widget.show();
    const QString wide(60, QLatin1Char('w'));
    const int textWidth = QFontMetrics(widget.view()->font()).horizontalAdvance(wide);
    // Makes sure the text does not fit before the rows arrive, so the check after them proves that
    // a fit took place.
    QVERIFY(widget.view()->horizontalHeader()->sectionSize(0) < textWidth);
    model.setRecordList({new NumberRecord(wide)});
    QVERIFY(widget.view()->horizontalHeader()->sectionSize(0) > textWidth);

    // Then the user's widths hold across later reads.
    widget.view()->horizontalHeader()->resizeSection(0, 90);
    // The text is twice as long as before, so a second fit would push the column well past 90.
    model.setRecordList({new NumberRecord(wide + wide)});
    QCOMPARE(widget.view()->horizontalHeader()->sectionSize(0), 90);
    model.setRecordList({});
}

void tst_RecordModel::widgetEditSwitch()
{
    RecordModel fixed(&NumberRecord::columns, &NumberRecord::header);
    RecordModel open(&NumberRecord::columns, &NumberRecord::header, &NumberRecord::make);
    RecordWidget widget;
    widget.setModel(&fixed);
    // The buttons are told apart by position only: the first found is Add, the last is Remove.
    const QList<QPushButton *> buttons = widget.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 2);
    // Rows that cannot be made offer no buttons.
    for (QPushButton *button : buttons)
        QVERIFY(button->isHidden());

    widget.setModel(&open);
    for (QPushButton *button : buttons)
        QVERIFY(!button->isHidden() && button->isEnabled());
    buttons.first()->click(); // Add
    // One click asks the factory for one row.
    QCOMPARE(open.rowCount(), 1);

    // One switch has to reach three places: the model's read-only state, the table's edit triggers
    // and the buttons.
    widget.setEditEnabled(false);
    QVERIFY(open.isReadOnly());
    QCOMPARE(widget.view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (QPushButton *button : buttons)
        QVERIFY(!button->isEnabled());
    widget.setEditEnabled(true);
    QVERIFY(!open.isReadOnly());
    // Remove works on the selection, so a row is selected first.
    widget.view()->selectRow(0);
    buttons.last()->click(); // Remove
    QCOMPARE(open.rowCount(), 0);
}

void tst_RecordModel::widgetMakesItsViewWithWhatItWasGiven()
{
    // What a page sets up before its table exists reaches the table.
    RecordModel open(&NumberRecord::columns, &NumberRecord::header, &NumberRecord::make);
    open.setRecordList(threeRows());
    // A view does not take ownership of an item delegate, so this one is declared before the
    // widget in order to outlive it.
    QStyledItemDelegate delegate;
    RecordWidget widget;
    widget.setModel(&open);
    widget.setItemDelegateForColumn(0, &delegate);
    widget.setEditEnabled(false);
    // The three setters above must only store their values and not create the table early.
    QVERIFY(!widget.findChild<QTableView *>());

    widget.show();
    auto *view = widget.findChild<QTableView *>(QStringLiteral("recordTableView"));
    QVERIFY(view);
    QCOMPARE(widget.view(), view);
    // Visible without a call of its own: a table made while its parent is being shown must end up
    // shown with it.
    QVERIFY(view->isVisible());
    QCOMPARE(view->model(), &open);
    QCOMPARE(view->itemDelegateForColumn(0), &delegate);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Above the buttons.
    const QPushButton *add = widget.findChildren<QPushButton *>().first();
    // Geometry is relative to the parent widget, so the comparison relies on table and button
    // having the same parent.
    QVERIFY(view->geometry().bottom() < add->geometry().top());
}

QTEST_MAIN(tst_RecordModel)
#include "tst_recordmodel.moc"

/*
 * Checks the combo box and spin box delegates that carry values between a model and an editor.
 * Each test takes one value through the full path: createEditor, setEditorData, a change in the
 * editor, then setModelData and a look at the model. The two subclasses call the base's
 * createEditor and then adjust the editor it returns. No view is involved, so the tests make the
 * calls a view would make.
 */
#include "comboboxdelegate.h"
#include "spinboxdelegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Fills the base's combo box the way the plug-ins' delegates do.
class ThreeWayDelegate : public ComboBoxDelegate
{
public:
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(ComboBoxDelegate::createEditor(parent, option, index));
        // Adding the first entry to an empty combo box moves its current index from -1 to 0 and
        // signals that. As an index change commits the editor, filling it unblocked could count as
        // an edit.
        const QSignalBlocker blocker(combo);
        combo->addItems({"off", "signature", "random"});
        return combo;
    }
};

class SmallCountDelegate : public SpinBoxDelegate
{
public:
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *spin = qobject_cast<QSpinBox *>(SpinBoxDelegate::createEditor(parent, option, index));
        // A new spin box holds 0, so raising the minimum to 1 changes its value; the blocker keeps
        // that from being signalled. It ends with this function.
        const QSignalBlocker blocker(spin);
        spin->setRange(1, 99);
        return spin;
    }
};

} // namespace

class tst_ItemDelegates : public QObject
{
    Q_OBJECT
private slots:
    void comboBoxMovesTheIndex();
    void spinBoxMovesTheValue();
};

void tst_ItemDelegates::comboBoxMovesTheIndex()
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), 2, Qt::EditRole);
    ThreeWayDelegate delegate;
    QWidget parent;
    // The parent would delete the editor too, but the pointer is declared later and so destroyed
    // first, and a deleted child leaves its parent's list.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, {}, model.index(0, 0)));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(combo);
    QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
    delegate.setEditorData(combo, model.index(0, 0));
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(commits.count(), 0); // showing the value is no edit

    // Picking an entry commits it at once.
    combo->setCurrentIndex(1);
    QCOMPARE(commits.count(), 1);
    // No view listens to commitData here, so the test writes the value back itself.
    delegate.setModelData(combo, &model, model.index(0, 0));
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toInt(), 1);
}

void tst_ItemDelegates::spinBoxMovesTheValue()
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), 5, Qt::EditRole);
    SmallCountDelegate delegate;
    QWidget parent;
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, {}, model.index(0, 0)));
    auto *spin = qobject_cast<QSpinBox *>(editor.get());
    QVERIFY(spin);
    delegate.setEditorData(spin, model.index(0, 0));
    QCOMPARE(spin->value(), 5);

    // Typed but not yet confirmed text counts.
    spin->findChild<QLineEdit *>()->setText(QStringLiteral("42"));
    delegate.setModelData(spin, &model, model.index(0, 0));
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toInt(), 42);
    // The narrowed range holds.
    spin->setValue(0);
    delegate.setModelData(spin, &model, model.index(0, 0));
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toInt(), 1);

    // The base's own spin box takes any int.
    SpinBoxDelegate plain;
    std::unique_ptr<QWidget> wide(plain.createEditor(&parent, {}, model.index(0, 0)));
    auto *wideSpin = qobject_cast<QSpinBox *>(wide.get());
    QVERIFY(wideSpin);
    QCOMPARE(wideSpin->minimum(), std::numeric_limits<int>::min());
}

QTEST_MAIN(tst_ItemDelegates)
#include "tst_itemdelegates.moc"

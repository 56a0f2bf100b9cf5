/*
 * Edits integer cells in a spin box: the editor is created with the full range, filled from the
 * model's edit role and read back into the same role.
 */
#include "spinboxdelegate.h"

#include <QSignalBlocker>
#include <QSpinBox>

#include <limits>

SpinBoxDelegate::SpinBoxDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

SpinBoxDelegate::~SpinBoxDelegate() = default;

QWidget *SpinBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *spin = new QSpinBox(parent);
    spin->setFrame(false);
    // A new QSpinBox allows only 0 to 99 and would clamp other values.
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return spin;
}

void SpinBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *spin = qobject_cast<QSpinBox *>(editor);
    if (!spin) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // Loading the cell's value is not an edit, so valueChanged must not reach listeners.
    const QSignalBlocker blocker(spin);
    // A value that is no number loads as 0, and one outside a narrowed range is clamped: 50 shows
    // as 10 in a range of 1 to 10.
    spin->setValue(index.data(Qt::EditRole).toInt());
}

void SpinBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *spin = qobject_cast<QSpinBox *>(editor);
    if (!spin) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Take what was typed but not yet confirmed, within the editor's range.
    spin->interpretText();
    model->setData(index, spin->value(), Qt::EditRole);
}

/*
 * Narrows the base class's spin box to the count range whenever an editor is made, with signals
 * held back because setRange() may clamp the value and report an edit.
 */
#include "cleancountdelegate.h"

#include <QSpinBox>

CleanCountDelegate::CleanCountDelegate(QObject *parent)
    : SpinBoxDelegate(parent)
{
}

QWidget *CleanCountDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QWidget *editor = SpinBoxDelegate::createEditor(parent, option, index);
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        spin->blockSignals(true);
        spin->setRange(minimumCount, maximumCount);
        spin->blockSignals(false);
    }
    return editor;
}

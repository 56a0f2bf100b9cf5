#pragma once

#include "framework_export.h"

#include <QStyledItemDelegate>

// Edits a cell with a spin box showing the cell's edit-role value (an int).
// The base makes a spin box over the whole int range; a subclass narrows it
// in createEditor() after calling the base, with the spin box's signals
// blocked.
class TESK_FRAMEWORK_EXPORT SpinBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SpinBoxDelegate(QObject *parent = nullptr);
    ~SpinBoxDelegate() override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

#pragma once

#include "framework_export.h"

#include <QStyledItemDelegate>

// Edits a cell with a combo box whose current index is the cell's edit-role
// value (an int). The base makes an empty combo box; a subclass fills it in
// createEditor() after calling the base, with the combo box's signals
// blocked. Picking an entry hands it to the model at once.
class TESK_FRAMEWORK_EXPORT ComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ComboBoxDelegate(QObject *parent = nullptr);
    ~ComboBoxDelegate() override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

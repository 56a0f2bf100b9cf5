#pragma once

#include "comboboxdelegate.h"

// The editor of the clean column: "off", "signature", "random", so that an
// entry's index is the clean type.
class TypeCleanMemoryDelegate : public ComboBoxDelegate
{
    Q_OBJECT
public:
    explicit TypeCleanMemoryDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

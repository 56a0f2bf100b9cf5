#pragma once

#include "spinboxdelegate.h"

// The editor of the count column: 1 to 99.
class CleanCountDelegate : public SpinBoxDelegate
{
    Q_OBJECT
public:
    explicit CleanCountDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

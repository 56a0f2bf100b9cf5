#pragma once

#include "spinboxdelegate.h"

// The editor of the count column: 1 to 99.
class CleanCountDelegate : public SpinBoxDelegate
{
    Q_OBJECT
public:
    explicit CleanCountDelegate(QObject *parent = nullptr);

    // The range the editor offers; a scripted change is held to it too.
    static constexpr int minimumCount = 1;
    static constexpr int maximumCount = 99;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

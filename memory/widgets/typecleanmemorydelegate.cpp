/*
 * Fills the base class's combo box with the clean type texts whenever an editor is made.
 */
#include "typecleanmemorydelegate.h"

#include "devicerecord.h"

#include <QComboBox>
#include <QIcon>

TypeCleanMemoryDelegate::TypeCleanMemoryDelegate(QObject *parent)
    : ComboBoxDelegate(parent)
{
}

QWidget *TypeCleanMemoryDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    QWidget *editor = ComboBoxDelegate::createEditor(parent, option, index);
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Adding an entry to an empty combo box moves its current index from -1 to 0, which would
        // be signalled as a choice.
        combo->blockSignals(true);
        for (int type = DeviceRecord::CleanOff; type <= DeviceRecord::CleanRandom; ++type)
            combo->addItem(QIcon(), DeviceRecord::cleanTypeText(type));
        combo->blockSignals(false);
    }
    return editor;
}

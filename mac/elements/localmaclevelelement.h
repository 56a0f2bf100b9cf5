#pragma once

#include "maclevelelement.h"

// One item of the "LocalMacLevels" list; the list read and the create task
// make them, titled with the level's number.
class LocalMacLevelElement : public MacLevelElement
{
    Q_OBJECT
public:
    LocalMacLevelElement(Module *module, AccessPredicate access);
    ~LocalMacLevelElement() override;

    // The icon shows in the first two columns.
    QVariant data(int column, int role) const override;
    // The warning asked before the item is removed; translated once.
    QString questionForRemove() const override;
    // Only reading (32) while MAC is off, else the base's operations.
    OperationType availableOperations() const override;
    // "MAC level: %1:%2": the title and the synonym of the item's data.
    QString caption() const override;
};

#pragma once

#include "maccategoryelement.h"

// One item of the "LocalMacCategories" list; the list read and the create
// task make them, titled with the category's digit.
class LocalMacCategoryElement : public MacCategoryElement
{
    Q_OBJECT
public:
    LocalMacCategoryElement(Module *module, AccessPredicate access);
    ~LocalMacCategoryElement() override;

    // The icon shows in the first two columns.
    QVariant data(int column, int role) const override;
    // The warning asked before the item is removed; translated once.
    QString questionForRemove() const override;
    // Only reading (32) while MAC is off, else the base's operations.
    OperationType availableOperations() const override;
    // "MAC category: %1:%2": the title and the synonym of the item's data.
    QString caption() const override;
};

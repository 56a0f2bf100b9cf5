#pragma once

#include "macitemelement.h"

// One item of the console's list of MAC categories.
class TESK_FRAMEWORK_EXPORT MacCategoryElement : public MacItemElement
{
    Q_OBJECT
public:
    MacCategoryElement(Module *module, AccessPredicate access);
    ~MacCategoryElement() override;

    // 32, plus update (64) and remove (128) when editable.
    OperationType availableOperations() const override;
};

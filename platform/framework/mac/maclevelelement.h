#pragma once

#include "macitemelement.h"

// One item of the console's list of MAC levels.
class TESK_FRAMEWORK_EXPORT MacLevelElement : public MacItemElement
{
    Q_OBJECT
public:
    MacLevelElement(Module *module, AccessPredicate access);
    ~MacLevelElement() override;

    // 32, plus update (64) and remove (128) when editable.
    OperationType availableOperations() const override;
};

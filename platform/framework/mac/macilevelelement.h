#pragma once

#include "macitemelement.h"

// One item of the console's list of integrity levels.
class TESK_FRAMEWORK_EXPORT MacILevelElement : public MacItemElement
{
    Q_OBJECT
public:
    MacILevelElement(Module *module, AccessPredicate access);
    ~MacILevelElement() override;

    // Integrity levels are read only: 32.
    OperationType availableOperations() const override;
};

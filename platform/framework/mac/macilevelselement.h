#pragma once

#include "containerelement.h"

// The console's list of integrity levels: its items are MacILevelElement nodes.
class TESK_FRAMEWORK_EXPORT MacILevelsElement : public ContainerElement
{
    Q_OBJECT
public:
    // The title is "Integrity levels"; the plug-in's class names the node.
    MacILevelsElement(Module *module, AccessPredicate access);
    ~MacILevelsElement() override;

    // Integrity levels are read only: the list offers reading its items (8)
    // and nothing else, even when the module has a page for one item.
    OperationType availableOperations() const override;
};

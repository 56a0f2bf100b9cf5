#pragma once

#include "containerelement.h"

// The console's list of MAC levels: its items are MacLevelElement nodes.
class TESK_FRAMEWORK_EXPORT MacLevelsElement : public ContainerElement
{
    Q_OBJECT
public:
    // The title is "Levels"; the plug-in's class names the node.
    MacLevelsElement(Module *module, AccessPredicate access);
    ~MacLevelsElement() override;
};

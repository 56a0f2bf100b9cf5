#pragma once

#include "containerelement.h"

// The console's list of MAC categories: its items are MacCategoryElement nodes.
class TESK_FRAMEWORK_EXPORT MacCategoriesElement : public ContainerElement
{
    Q_OBJECT
public:
    // The title is "Categories"; the plug-in's class names the node.
    MacCategoriesElement(Module *module, AccessPredicate access);
    ~MacCategoriesElement() override;
};

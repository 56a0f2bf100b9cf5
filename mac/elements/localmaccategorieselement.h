#pragma once

#include "maccategorieselement.h"

// The "LocalMacCategories" list under "LocalMac".
class LocalMacCategoriesElement : public MacCategoriesElement
{
    Q_OBJECT
public:
    LocalMacCategoriesElement(Module *module, AccessPredicate access);
    ~LocalMacCategoriesElement() override;

    QVariant data(int column, int role) const override;
    // The list page ("LocalMacCategories") for the view role, the page of one
    // item ("LocalMacCategory") for any other role; enabled only while MAC
    // is on.
    ElementWidget *elementWidget(ElementWidgetRole role) const override;
    bool hasElementWidget(ElementWidgetRole role) const override;
    // Only reading (8) while MAC is off, else the base's operations.
    OperationType availableOperations() const override;
    QString caption() const override;
};

#pragma once

#include "maclevelselement.h"

// The "LocalMacLevels" list under "LocalMac".
class LocalMacLevelsElement : public MacLevelsElement
{
    Q_OBJECT
public:
    LocalMacLevelsElement(Module *module, AccessPredicate access);
    ~LocalMacLevelsElement() override;

    QVariant data(int column, int role) const override;
    // The list page ("LocalMacLevels") for the view role, the page of one
    // item ("LocalMacLevel") for any other role; enabled only while MAC
    // is on.
    ElementWidget *elementWidget(ElementWidgetRole role) const override;
    bool hasElementWidget(ElementWidgetRole role) const override;
    // Only reading (8) while MAC is off, else the base's operations.
    OperationType availableOperations() const override;
    QString caption() const override;
};

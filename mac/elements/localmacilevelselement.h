#pragma once

#include "macilevelselement.h"

// The "LocalMacILevels" list under "LocalMac".
class LocalMacILevelsElement : public MacILevelsElement
{
    Q_OBJECT
public:
    LocalMacILevelsElement(Module *module, AccessPredicate access);
    ~LocalMacILevelsElement() override;

    QVariant data(int column, int role) const override;
    // The list page ("LocalMacILevels") for the view role, the page of one
    // item ("LocalMacILevel") for any other role; enabled only while
    // integrity control is on.
    ElementWidget *elementWidget(ElementWidgetRole role) const override;
    bool hasElementWidget(ElementWidgetRole role) const override;
    QString caption() const override;
};

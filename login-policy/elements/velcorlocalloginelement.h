#pragma once

#include "ordinaryelement.h"

// The "Local login policy" node under the console's account policies of the
// local computer. It only fixes identity, texts and icon.
class VelcorLocalLoginElement : public OrdinaryElement
{
    Q_OBJECT
public:
    explicit VelcorLocalLoginElement(Module *module);

    // The name of the element, also the operation type the module and the
    // page are found by.
    static QString typeName();
    // The desktop theme name of the element's icon, also its key in the
    // deliverable's icon set.
    static QString iconName();

    QVariant data(int column, int role) const override;
    QString caption() const override;
};

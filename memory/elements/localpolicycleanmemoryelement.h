#pragma once

#include "ordinaryelement.h"

// The "Clean memory policy" node among the console's security settings of
// the local computer. It only fixes identity, texts and icon.
class LocalPolicyCleanMemoryElement : public OrdinaryElement
{
    Q_OBJECT
public:
    LocalPolicyCleanMemoryElement(Module *module, AccessPredicate access);

    // The element name, also the operation type the module and the page are
    // found by.
    static QString typeName();
    // The desktop theme name of the icon, also its key in the icon set.
    static QString iconName();

    QVariant data(int column, int role) const override;
    QString caption() const override;
};

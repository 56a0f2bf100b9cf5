#pragma once

#include "supplementelement.h"

// The MAC label node that LocalUserMacModule hangs under each user node of
// the console; its title is the user's name.
class LocalUserMacElement : public SupplementElement
{
    Q_OBJECT
public:
    LocalUserMacElement(Module *module, AccessPredicate access);
    ~LocalUserMacElement() override;

    // Shows "MAIC" as its text and tool tip in column 0, with its icon.
    QVariant data(int column, int role) const override;
    // "MAC label user: %1" with the user's name.
    QString caption() const override;
};

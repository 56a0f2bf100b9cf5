#pragma once

#include "ordinaryelement.h"

// The "Mac" node under "LocalComputer": the MAC subsystem switch and the MAC
// mode of the network services.
class MacElement : public OrdinaryElement
{
    Q_OBJECT
public:
    MacElement(Module *module, AccessPredicate access);
    ~MacElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};

#pragma once

#include "element.h"

// The "LocalMac" node under "LocalComputer": the branch of mandatory access
// and integrity control, holding the lists of categories, levels and
// integrity levels.
class LocalMacElement : public Element
{
    Q_OBJECT
public:
    LocalMacElement(Module *module, AccessPredicate access);
    ~LocalMacElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};

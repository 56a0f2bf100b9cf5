#pragma once

#include "macilevelelement.h"

// One item of the "LocalMacILevels" list; the list read makes them, titled
// with the integrity level's number.
class LocalMacILevelElement : public MacILevelElement
{
    Q_OBJECT
public:
    LocalMacILevelElement(Module *module, AccessPredicate access);
    ~LocalMacILevelElement() override;

    // The icon shows in the first two columns.
    QVariant data(int column, int role) const override;
    // "MIC integrity level: %1:%2": the title and the synonym of the item's
    // data.
    QString caption() const override;
};

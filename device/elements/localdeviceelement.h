#pragma once

#include "element.h"

// The "Devices and rules" node under the local computer: it groups the
// records and rules lists and offers nothing itself.
class LocalDeviceElement : public Element
{
    Q_OBJECT
public:
    LocalDeviceElement(Module *module, AccessPredicate access);
    ~LocalDeviceElement() override;

    // "Device access control records and rules".
    QString caption() const override;
    // The icon shows in column 0.
    QVariant data(int column, int role) const override;
};

/*
 * Names the full record's kind and copies it whole, so a clone keeps its type.
 */
#include "deviceheavyelementdata.h"

DeviceHeavyElementData::~DeviceHeavyElementData() = default;

QString DeviceHeavyElementData::kind() const
{
    return QStringLiteral("DeviceHeavyElementData");
}

ElementData *DeviceHeavyElementData::clone() const
{
    return new DeviceHeavyElementData(*this);
}

/*
 * Gives the light record its kind string and a new, separately owned copy of itself.
 */
#include "devicelightelementdata.h"

DeviceLightElementData::~DeviceLightElementData() = default;

QString DeviceLightElementData::kind() const
{
    return QStringLiteral("DeviceLightElementData");
}

ElementData *DeviceLightElementData::clone() const
{
    return new DeviceLightElementData(*this);
}

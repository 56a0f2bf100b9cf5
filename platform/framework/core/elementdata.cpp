#include "elementdata.h"

ElementData::~ElementData() = default;

QString ElementData::kind() const
{
    return QStringLiteral("ElementData");
}

ElementData *ElementData::clone() const
{
    // Copies only this class's part, so subclasses with fields need their own override.
    return new ElementData(*this);
}

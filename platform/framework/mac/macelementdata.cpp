/*
 * Names the data kind and copies the object with its full type.
 */
#include "macelementdata.h"

QString MacElementData::kind() const
{
    return QStringLiteral("MacElementData");
}

ElementData *MacElementData::clone() const
{
    return new MacElementData(*this);
}

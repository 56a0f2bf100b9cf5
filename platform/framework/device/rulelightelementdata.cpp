/*
 * Gives rule data its kind name and a clone() that copies name, properties and enabled state.
 */
#include "rulelightelementdata.h"

RuleLightElementData::~RuleLightElementData() = default;

QString RuleLightElementData::kind() const
{
    return QStringLiteral("RuleLightElementData");
}

ElementData *RuleLightElementData::clone() const
{
    return new RuleLightElementData(*this);
}

#include "capabilitiesicons.h"

CapabilitiesIcons::CapabilitiesIcons()
    : IconSet({
        {Users, QStringLiteral("tesk-capability-users")},
        {User, QStringLiteral("tesk-capability-user")},
        {UserNode, QStringLiteral("tesk-capability-user")},
    })
{
}

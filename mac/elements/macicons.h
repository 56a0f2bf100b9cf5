#pragma once

#include "iconset.h"

// The icons of the MAC plug-in. The deliverable keeps one set as a static
// object, so they exist while the plug-in is loaded; the elements take them
// by the keys below through IconSet::currentIcon().
class MacIcons : public IconSet
{
public:
    MacIcons();

    static constexpr char MacAttributes[] = "mac-attributes"; // the "LocalMac" node
    static constexpr char Categories[] = "categories";
    static constexpr char Levels[] = "levels";
    static constexpr char ILevels[] = "ilevels"; // its own object of the levels icon
    static constexpr char ILevel[] = "ilevel";
    static constexpr char MacUser[] = "mac-user";
    static constexpr char SecurityMac[] = "security-mac";
    // Made on first use.
    static constexpr char Category[] = "category";
    static constexpr char Level[] = "level";
};

#pragma once

#include "iconset.h"

// The icons of the capabilities plug-in. The deliverable keeps one set as a
// static object, so they exist while the plug-in is loaded; the elements
// take them by the keys below through IconSet::currentIcon().
class CapabilitiesIcons : public IconSet
{
public:
    CapabilitiesIcons();

    static constexpr char Users[] = "capability-users";        // the users list
    static constexpr char User[] = "capability-user";          // the list's items
    static constexpr char UserNode[] = "capability-user-node"; // the "Capabilities" nodes: an object of its own
};

#pragma once

#include <QString>

// Whether a security feature of the operating system is switched on in the
// running system. The sample system keeps the running state of each feature
// in a file under the system root (docs/system-programs.md); the file holds
// "on" or "off".
class OrvelSafepolicy
{
public:
    // Known names: "orvel-mac-control" (mandatory access control) and
    // "orvel-mic-control" (integrity control). False for any other name and
    // when the state file is missing, unreadable or holds anything but "on".
    static bool isEnabled(const QString &name);
};

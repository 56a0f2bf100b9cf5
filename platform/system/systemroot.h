#pragma once

#include <QString>

// Maps the fixed absolute paths of the system into the system root
// (TESK_SYSROOT, the real root when unset). Every fixed path goes through
// here, so messages name the path that was really used.
class SystemRoot
{
public:
    // The root directory without a trailing slash; empty for the real root.
    static QString root();
    // The absolute path `absolute` inside the root. A relative path is
    // returned unchanged: only fixed system paths are mapped.
    static QString path(const QString &absolute);
    // Sets TESK_SYSROOT for this process and everything it starts.
    static void setRoot(const QString &dir);
};

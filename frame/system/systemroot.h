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
    // The absolute path `absolute` inside the root, resolved as if the root
    // were "/" (tesk_sysroot_path): a link, absolute or relative, never
    // leads out of the root. A relative path is returned unchanged: only
    // fixed system paths are mapped.
    static QString path(const QString &absolute);
    // The program to start for `program`: an absolute path is mapped into
    // the root (one already inside it stays); a bare name is looked up in the root's /usr/sbin, /usr/bin,
    // /sbin and /bin, in that order. With a root set, nothing outside it is
    // ever returned, so a rehearsal on a copy never starts the host's
    // programs: a program missing from the root comes back as the first
    // place it was looked for, where starting it fails ("Not started" with
    // that path). Without a root a bare name is found on the search path
    // (PATH), as the system would.
    static QString program(const QString &program);
    // Sets TESK_SYSROOT for this process and everything it starts.
    static void setRoot(const QString &dir);
};

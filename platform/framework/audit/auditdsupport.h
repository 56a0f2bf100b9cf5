#pragma once

#include "framework_export.h"

#include <QString>

// Whether the system's audit daemon manages the users' and groups' audit
// settings itself, so that the console must only show them.
//
// The console decides it from the system root's /etc/audit/auditd.conf: the
// daemon manages them when that file has the line
// "manage_velcor_settings = yes" (also "true" or "1"; "key = value" lines as
// in the rest of the file, "#" starts a comment, the last line of the key
// wins). A missing or unreadable file, a missing key or any other value
// leave the settings to the console. The audit pages put the answer into the
// data of each read as the property "auditdSupport".
class TESK_FRAMEWORK_EXPORT AuditdSupport
{
public:
    static bool managesSettings();
    // The configuration file inside the system root.
    static QString configFileName();
};

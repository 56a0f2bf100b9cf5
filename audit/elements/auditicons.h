#pragma once

#include "iconset.h"

#include <QVariant>

// The icons of the audit plug-in. The deliverable keeps one set as a static
// object, so they exist while the plug-in is loaded; the elements take them
// by the keys below.
class AuditIcons : public IconSet
{
public:
    AuditIcons();

    static constexpr char Audit[] = "audit"; // the default settings
    static constexpr char AuditUsers[] = "audit-users";
    static constexpr char AuditGroups[] = "audit-groups";
    static constexpr char AuditUser[] = "audit-user"; // a list item
    static constexpr char AuditGroup[] = "audit-group";
    // Objects of their own for the "Audit" nodes under users and groups.
    static constexpr char UserAudit[] = "user-audit";
    static constexpr char GroupAudit[] = "group-audit";

    // The icon of key for the decoration roles (1 and 263) of the columns
    // below columns; an invalid QVariant for every other column and role.
    static QVariant decoration(int column, int role, int columns, const char *key);
};

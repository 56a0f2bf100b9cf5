#pragma once

#include "framework_export.h"

#include <QStringList>

// Who may administer integrity control on this system, read from the system
// root: the accounts that count as administrators (user id 0, members of
// "orvel-admin" by the group's member list or by their primary group), and
// the users whose maximum integrity level in the label database reaches a
// given level. The user label page asks both before it lowers a user's
// integrity level (UserMacElementWidget::hasAnotherHighMicAdmin()).
class TESK_FRAMEWORK_EXPORT IntegrityAdministrators
{
public:
    // The administrators' login names, in /etc/passwd order, then the
    // group members that have no passwd line. Empty when nothing is readable.
    static QStringList administrators();
    // The users whose maximum integrity level is at least level. ok is set to
    // false when the database cannot be read.
    static QStringList usersAtIntegrityLevel(int level, bool *ok = nullptr);
};

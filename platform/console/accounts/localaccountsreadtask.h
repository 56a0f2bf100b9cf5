#pragma once

#include "localaccountfile.h"
#include "readcontenttask.h"

// Reads the system root's users or groups (code 8 on "LocalUsers" or
// "LocalGroups"); the after-run replaces the list's account nodes. Skipped
// malformed lines end the task done with a warning that counts them.
class LocalAccountsReadTask : public ReadContentTask
{
public:
    LocalAccountsReadTask(Element *list, LocalAccountFile::Kind kind);

    void run() override;
    void afterRun() override;

private:
    LocalAccountFile::Kind m_kind;
    QVector<LocalAccount> m_accounts;
};

#pragma once

#include "localaccountfile.h"
#include "readcontenttask.h"

// Reads the system root's users or groups (code 8 on "LocalUsers" or
// "LocalGroups"); the after-run replaces the list's account nodes. Skipped
// malformed lines end the task done with a warning that counts them.
//
// Given an account's name, the read is that of a command about the one
// account: the list gets only its node (none when it is not there), while
// the task's status and message are those of the whole list's read.
class LocalAccountsReadTask : public ReadContentTask
{
public:
    LocalAccountsReadTask(Element *list, LocalAccountFile::Kind kind, const QString &onlyAccount = QString());

    void run() override;
    void afterRun() override;

private:
    LocalAccountFile::Kind m_kind;
    QString m_onlyAccount; // empty: every account
    QVector<LocalAccount> m_accounts;
    int m_listed = 0; // the accounts of the file, m_accounts or not
};

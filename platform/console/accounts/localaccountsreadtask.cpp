/*
 * Reads the users or groups from the account files, whole or for one name, and hands the result to
 * the list's module. run() fills m_accounts and settles status and message; afterRun() then passes
 * the accounts on, so it relies on run() having gone first.
 */
#include "localaccountsreadtask.h"

#include "element.h"
#include "localaccountsmodule.h"

#include <QCoreApplication>

LocalAccountsReadTask::LocalAccountsReadTask(Element *list, LocalAccountFile::Kind kind, const QString &onlyAccount)
    : ReadContentTask(list)
    , m_kind(kind)
    , m_onlyAccount(onlyAccount)
{
    setDescription(kind == LocalAccountFile::Users ? QCoreApplication::translate("QObject", "Read local users")
                                                   : QCoreApplication::translate("QObject", "Read local groups"));
}

void LocalAccountsReadTask::run()
{
    int skipped = 0;
    QString error;
    bool ok = false;
    // An empty name selects the whole read; a single read also fills m_listed.
    if (m_onlyAccount.isEmpty()) {
        ok = LocalAccountFile::read(m_kind, &m_accounts, &skipped, &error);
    } else {
        LocalAccount account;
        bool found = false;
        ok = LocalAccountFile::readOne(m_kind, m_onlyAccount, &account, &found, &skipped, &m_listed, &error);
        if (found)
            m_accounts.append(std::move(account));
    }
    // Failure outranks skipped lines: the warning is set only for a read that succeeded.
    if (!ok) {
        setStatus(TaskStatus::Failed);
        setMessage(error);
    } else if (skipped > 0) {
        setStatus(TaskStatus::DoneWithWarning);
        setMessage(QCoreApplication::translate("QObject", "Skipped %1 malformed line(s) of \"%2\"")
                       .arg(skipped)
                       .arg(LocalAccountFile::fileName(m_kind)));
    } else {
        setStatus(TaskStatus::Done);
    }
    ReadContentTask::run();
}

void LocalAccountsReadTask::afterRun()
{
    // After a failed read the list keeps the nodes it had.
    if (status() == TaskStatus::Failed)
        return;
    if (auto *accounts = qobject_cast<LocalAccountsModule *>(module()))
        accounts->replaceAccountNodes(m_accounts, m_onlyAccount.isEmpty() ? 0 : m_listed);
    ReadContentTask::afterRun();
}

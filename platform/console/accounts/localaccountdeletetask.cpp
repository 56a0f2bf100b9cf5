/*
 * Removes one account in run() and brings the console's tree in line in afterRun(). The
 * constructor copies what run() needs, so the removal works from a name and ids, not from the
 * node. run() writes an audit record for success and failure alike and turns both results into the
 * task's status; afterRun() reads that status and passes the groups removed along with a user to
 * the accounts module.
 */
#include "localaccountdeletetask.h"

#include "element.h"
#include "localaccountremoval.h"
#include "localaccountsmodule.h"
#include "mlog.h"

#include <QCoreApplication>

LocalAccountDeleteTask::LocalAccountDeleteTask(Element *account, LocalAccountFile::Kind kind)
    : DeleteTask(account)
    , m_kind(kind)
    , m_name(account ? account->title() : QString())
    , m_protectedUids(LocalAccountRemoval::runningAccountIds())
{
    setDescription(kind == LocalAccountFile::Users
                       ? QCoreApplication::translate("QObject", "Remove local user %1").arg(m_name)
                       : QCoreApplication::translate("QObject", "Remove local group %1").arg(m_name));
}

void LocalAccountDeleteTask::run()
{
    const LocalAccountRemoval::Outcome outcome = m_kind == LocalAccountFile::Users
                                                     ? LocalAccountRemoval::removeUser(m_name, m_protectedUids)
                                                     : LocalAccountRemoval::removeGroup(m_name);
    const bool logged = MLog::instance()->writeUserLog(m_kind == LocalAccountFile::Users ? MLog::LocalUserAccount
                                                                                         : MLog::LocalGroupAccount,
                                                       outcome.removed, m_name, QStringLiteral("-"), QString());
    if (!outcome.removed) {
        setStatus(TaskStatus::Failed);
        setMessage(logged ? outcome.error
                          : outcome.error + QLatin1Char('\n')
                                + QCoreApplication::translate("QObject", "Failed to add audit record"));
    } else {
        m_removedGroups = outcome.removedGroups;
        // The account is already gone here, so a missing audit record lowers the status only to a
        // warning. afterRun() stops on Failed alone, so the node is still handled.
        setStatus(logged ? TaskStatus::Done : TaskStatus::DoneWithWarning);
        if (!logged)
            setMessage(QCoreApplication::translate("QObject", "Failed to add audit record"));
    }
    DeleteTask::run();
}

void LocalAccountDeleteTask::afterRun()
{
    Element *account = element();
    auto *accounts = qobject_cast<LocalAccountsModule *>(module());
    // A failed removal skips the base class's after-run too.
    if (!account || !accounts || status() == TaskStatus::Failed)
        return;
    accounts->accountRemoved(account, m_removedGroups);
    DeleteTask::afterRun();
}

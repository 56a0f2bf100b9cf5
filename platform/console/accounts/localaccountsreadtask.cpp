#include "localaccountsreadtask.h"

#include "element.h"
#include "localaccountsmodule.h"

#include <QCoreApplication>

LocalAccountsReadTask::LocalAccountsReadTask(Element *list, LocalAccountFile::Kind kind)
    : ReadContentTask(list)
    , m_kind(kind)
{
    setDescription(kind == LocalAccountFile::Users ? QCoreApplication::translate("QObject", "Read local users")
                                                   : QCoreApplication::translate("QObject", "Read local groups"));
}

void LocalAccountsReadTask::run()
{
    int skipped = 0;
    QString error;
    if (!LocalAccountFile::read(m_kind, &m_accounts, &skipped, &error)) {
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
    if (status() == TaskStatus::Failed)
        return;
    if (auto *accounts = qobject_cast<LocalAccountsModule *>(module()))
        accounts->replaceAccountNodes(m_accounts);
    ReadContentTask::afterRun();
}

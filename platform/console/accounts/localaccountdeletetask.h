#pragma once

#include "deletetask.h"
#include "localaccountfile.h"

#include <QList>
#include <QStringList>

// Removes a local user or group from the system root's account files (code
// 128 on a "LocalUser" or "LocalGroup" node; LocalAccountRemoval does the
// files). Its after-run, on success, hands code 128 on the node to every
// supplement module of the console's module, so that each plug-in drops the
// account's settings, and then takes the node (and a user's own group that
// went with it) out of the tree.
class LocalAccountDeleteTask : public DeleteTask
{
public:
    LocalAccountDeleteTask(Element *account, LocalAccountFile::Kind kind);

    void run() override;
    void afterRun() override;

private:
    LocalAccountFile::Kind m_kind;
    // Taken in the GUI thread: run() touches no node.
    QString m_name;
    QList<qint64> m_protectedUids;
    QStringList m_removedGroups;
};

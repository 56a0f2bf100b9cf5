#pragma once

#include "localaccountfile.h"
#include "readpropertyheavytask.h"

// Reads one account or group again from the system root (code 32 on a
// "LocalUser" or "LocalGroup" node). The read data goes to the page and
// becomes the node's element data.
class LocalAccountReadTask : public ReadPropertyHeavyTask
{
public:
    LocalAccountReadTask(Element *account, LocalAccountFile::Kind kind);

    void run() override;
    void afterRun() override;

private:
    LocalAccountFile::Kind m_kind;
    QString m_name; // taken in the GUI thread: run() touches no node
};

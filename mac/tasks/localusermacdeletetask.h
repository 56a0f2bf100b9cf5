#pragma once

#include "deletetask.h"

// Removes a user's label and integrity entries when the console removes the
// user (code 128 on the user node), with one user-action log record for each
// entry that was there. The user node itself is the console's: the after-run
// leaves it alone.
class LocalUserMacDeleteTask : public DeleteTask
{
public:
    // element: the user node; its title is the user's name.
    explicit LocalUserMacDeleteTask(Element *element);

    void run() override;
    void afterRun() override;

private:
    void removeLabel();

    QString m_name;
};

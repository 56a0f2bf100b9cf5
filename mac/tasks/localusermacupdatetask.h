#pragma once

#include "updatetask.h"

#include <QPointer>

class Module;

// Writes a user's label range and maximum integrity level (code 64 on
// "LocalUserMac"), with one user-action log record for each. Afterwards the
// users lists of the loaded category and level items are brought in line
// with the new label.
class LocalUserMacUpdateTask : public UpdateTask
{
public:
    // macModule: the module owning "LocalMacCategories" and
    // "LocalMacLevels"; not owned.
    LocalUserMacUpdateTask(Element *element, const ElementData *data, Module *macModule);

    void run() override;
    void afterRun() override;

private:
    void updateLabel();
    void patchUsersLists(const QString &name) const;

    QPointer<Module> m_macModule;
    // Whether the label entry was stored: only then do the users lists
    // follow the new label.
    bool m_labelStored = false;
};

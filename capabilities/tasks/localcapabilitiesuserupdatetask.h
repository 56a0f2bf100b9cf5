#pragma once

#include "updatetask.h"

// Writes a user's capabilities (code 64 with valid data on an item of the
// users list), with one user-action log record.
class LocalCapabilitiesUserUpdateTask : public UpdateTask
{
public:
    LocalCapabilitiesUserUpdateTask(Element *element, const ElementData *data);

    void run() override;
    // Unless "paranoid": the item's data takes the written sets.
    void afterRun() override;

protected:
    // Whether the run stored the entry.
    bool entryStored() const { return m_stored; }

private:
    void writeEntry();

    bool m_stored = false;
};

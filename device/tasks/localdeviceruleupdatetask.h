#pragma once

#include "updatetask.h"

// Changes a device access control rule (code 64 on a "LocalDeviceRule"
// node), renaming it when the data's name differs from the node's.
class LocalDeviceRuleUpdateTask : public UpdateTask
{
public:
    LocalDeviceRuleUpdateTask(Element *element, const ElementData *data);
    ~LocalDeviceRuleUpdateTask() override;

    // The node's name when the task was made (empty when it had no data).
    QString oldName() const { return m_oldName; }

    void run() override;
    // Asks for a commit, then shows the new name and data in the node.
    void afterRun() override;

private:
    void updateRule();

    QString m_oldName;
};

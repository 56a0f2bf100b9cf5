#pragma once

#include "updatetask.h"

// Updates the "Mac" node (code 64) from the page's data: the MAC mode of the
// services listed under "Services", then the subsystem switch "on" when
// given. Problems of either end up in the task's message: a failed write of
// a service's configuration or an error of the MAC state object (a control
// program that could not start, did not finish in time or failed) fails the
// task, a warning alone gives status 3. The state is asked again after the
// switch only when the switch itself did not fail.
class MacUpdateTask : public UpdateTask
{
public:
    MacUpdateTask(Element *element, const ElementData *data);

    void run() override;

private:
    void appendMessage(const QString &text);
};

#pragma once

#include "updatetask.h"

// Writes the local login policy to the configuration file (code 64). Its
// after-run reads the element again whatever the outcome, so the page always
// shows what the file holds.
class UpdateVelcorLocalLoginState : public UpdateTask
{
public:
    UpdateVelcorLocalLoginState(Element *element, const ElementData *data);

    void run() override;
    void afterRun() override;
};

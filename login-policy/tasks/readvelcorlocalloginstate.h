#pragma once

#include "readpropertyheavytask.h"
#include "velcorconffile.h"

// Reads the local login policy from the configuration file (code 32) and
// hands it to the page as a VelcorLocalLoginData.
class ReadVelcorLocalLoginState : public ReadPropertyHeavyTask
{
public:
    explicit ReadVelcorLocalLoginState(Element *element);

    void run() override;

    // The task message for failed file operations: one "message: details"
    // line per error (the message alone where there are no details).
    static QString errorMessage(const QList<VelcorConfFile::Error> &errors);
};

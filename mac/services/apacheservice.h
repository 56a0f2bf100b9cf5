#pragma once

#include "service.h"

namespace Mac {

// The MAC mode of the web server: "OrvelMode" in "/etc/apache2/apache2.conf", unit "apache2".
class ApacheService : public Service
{
public:
    ApacheService();

    void setMacEnabled(bool on) override;
    bool isMacEnabled() override;

    static QString configurationFile();
    static QString directive();
    static QString unit();
};

} // namespace Mac

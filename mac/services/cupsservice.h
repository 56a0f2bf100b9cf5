#pragma once

#include "service.h"

namespace Mac {

// The MAC mode of the print server: "MacEnable" in "/etc/cups/cupsd.conf", unit "cups".
class CupsService : public Service
{
public:
    CupsService();

    void setMacEnabled(bool on) override;
    bool isMacEnabled() override;

    static QString configurationFile();
    static QString directive();
    static QString unit();
};

} // namespace Mac

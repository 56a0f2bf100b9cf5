/*
 * Binds the shared directive reading and writing of Service to the print server's file, directive
 * and unit.
 */
#include "cupsservice.h"

#include "systemroot.h"

namespace Mac {

CupsService::CupsService()
    : Service(QStringLiteral("Cups"))
{
}

QString CupsService::configurationFile()
{
    return QStringLiteral("/etc/cups/cupsd.conf");
}

QString CupsService::directive()
{
    return QStringLiteral("MacEnable");
}

QString CupsService::unit()
{
    return QStringLiteral("cups");
}

void CupsService::setMacEnabled(bool on)
{
    switchMode(configurationFile(), directive(), unit(), on);
}

bool CupsService::isMacEnabled()
{
    // Mapped here because readMode doesn't do it; setMacEnabled passes the plain path to
    // switchMode.
    return readMode(SystemRoot::path(configurationFile()), directive());
}

} // namespace Mac

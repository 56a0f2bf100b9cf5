/*
 * Binds the shared directive reading and writing of Service to the web server's file, directive
 * and unit.
 */
#include "apacheservice.h"

#include "systemroot.h"

namespace Mac {

ApacheService::ApacheService()
    : Service(QStringLiteral("Apache"))
{
}

QString ApacheService::configurationFile()
{
    return QStringLiteral("/etc/apache2/apache2.conf");
}

QString ApacheService::directive()
{
    return QStringLiteral("OrvelMode");
}

QString ApacheService::unit()
{
    return QStringLiteral("apache2");
}

void ApacheService::setMacEnabled(bool on)
{
    switchMode(configurationFile(), directive(), unit(), on);
}

bool ApacheService::isMacEnabled()
{
    // readMode opens the path as given, so it is mapped here; switchMode does its own mapping.
    return readMode(SystemRoot::path(configurationFile()), directive());
}

} // namespace Mac

#pragma once

#include "service.h"

#include <QString>

#include <map>
#include <memory>

namespace Mac {

// The process-wide services by name, walked in key order ("Apache", then
// "Cups"). Made on first use, destroyed when the library is unloaded.
// Unlocked: only the MAC tasks use the services, one at a time.
class ServiceRegistry
{
public:
    using Map = std::map<QString, std::unique_ptr<Service>>;

    static const Map &services();
    // The service of that name, else null.
    static Service *service(const QString &name);
};

} // namespace Mac

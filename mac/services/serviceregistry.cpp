/*
 * Builds the map of services once, each under the name it reports itself, and looks them up in it.
 * The map owns the services, so callers must not delete a pointer they get.
 */
#include "serviceregistry.h"

#include "apacheservice.h"
#include "cupsservice.h"

namespace Mac {

namespace {
ServiceRegistry::Map makeServices()
{
    ServiceRegistry::Map map;
    // The casts give both list elements one type; without them the braced list has no type to
    // deduce.
    for (Service *service : {static_cast<Service *>(new ApacheService), static_cast<Service *>(new CupsService)})
        map.emplace(service->name(), std::unique_ptr<Service>(service));
    return map;
}
} // namespace

const ServiceRegistry::Map &ServiceRegistry::services()
{
    // Initialising a local static runs once, even if two threads make the first call together.
    static const Map map = makeServices();
    return map;
}

Service *ServiceRegistry::service(const QString &name)
{
    const Map &map = services();
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.get();
}

} // namespace Mac

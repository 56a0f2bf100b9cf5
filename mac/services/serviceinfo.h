#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace Mac {

// One service's MAC mode as the page shows it; a list of them travels in
// the element data under "Services".
struct ServiceInfo
{
    QString name;
    bool enabled = false;
    bool hasError = false;
    // The error text when hasError, else the service's description.
    QString message;

    bool operator==(const ServiceInfo &other) const
    {
        return name == other.name && enabled == other.enabled && hasError == other.hasError && message == other.message;
    }

    // Registers the type and its list with the meta-type system and their
    // JSON form with ElementDataJson. Safe to call more than once.
    static void registerTypes();
};

using ServiceInfoList = QList<ServiceInfo>;

// The list in value, converted if Qt can, else empty.
ServiceInfoList toServiceInfoList(const QVariant &value);
// One entry per registered service, in key order, with its current mode.
ServiceInfoList readServiceInfos();

} // namespace Mac

Q_DECLARE_METATYPE(Mac::ServiceInfo)
Q_DECLARE_METATYPE(Mac::ServiceInfoList)

/*
 * Turns the registered services into a list of plain values and gives that list a JSON form.
 * registerTypes passes writeList and readList to ScriptingForms as a pair, so the keys and value
 * types the one writes must stay those the other accepts. readServiceInfos copies the state of
 * each service at the time of the call; a list already returned does not follow later changes.
 */
#include "serviceinfo.h"

#include "scriptingforms.h"
#include "serviceregistry.h"

#include <QJsonArray>
#include <QJsonObject>

#include <mutex>

namespace Mac {

namespace {

QJsonValue writeList(const QVariant &value)
{
    QJsonArray array;
    for (const ServiceInfo &info : value.value<ServiceInfoList>()) {
        QJsonObject object;
        object.insert(QStringLiteral("name"), info.name);
        object.insert(QStringLiteral("enabled"), info.enabled);
        object.insert(QStringLiteral("hasError"), info.hasError);
        object.insert(QStringLiteral("message"), info.message);
        array.append(object);
    }
    return array;
}

// "name" (string) and "enabled" (bool) are required; "hasError" (bool) and
// "message" (string) may be left out.
QVariant readList(const QJsonValue &value, bool *ok)
{
    *ok = false;
    if (!value.isArray())
        return QVariant();
    ServiceInfoList list;
    for (const QJsonValue &item : value.toArray()) {
        const QJsonObject object = item.toObject();
        const QJsonValue name = object.value(QStringLiteral("name"));
        const QJsonValue enabled = object.value(QStringLiteral("enabled"));
        const QJsonValue hasError = object.value(QStringLiteral("hasError"));
        const QJsonValue message = object.value(QStringLiteral("message"));
        // One bad entry rejects the whole list, with ok still false. toObject() on a non-object
        // gives an empty object, so the lookups above may run before this test.
        if (!item.isObject() || !name.isString() || !enabled.isBool() || !(hasError.isUndefined() || hasError.isBool())
            || !(message.isUndefined() || message.isString()))
            return QVariant();
        // Optional fields that are absent fall back here: an object with only name "Cups" and
        // enabled true becomes Cups, enabled, no error, empty message.
        list.append({name.toString(), enabled.toBool(), hasError.toBool(), message.toString()});
    }
    *ok = true;
    return QVariant::fromValue(list);
}

} // namespace

void ServiceInfo::registerTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<ServiceInfo>("Mac::ServiceInfo");
        const int listType = qRegisterMetaType<ServiceInfoList>("Mac::ServiceInfoList");
        ScriptingForms::registerPropertyType(listType, QStringLiteral("Mac::ServiceInfoList"), &writeList, &readList);
    });
}

ServiceInfoList toServiceInfoList(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<ServiceInfoList>())
        return value.value<ServiceInfoList>();
    // convert() changes the variant it is called on, so it works on a copy.
    QVariant copy = value;
    if (copy.isValid() && copy.convert(qMetaTypeId<ServiceInfoList>()))
        return copy.value<ServiceInfoList>();
    return ServiceInfoList();
}

ServiceInfoList readServiceInfos()
{
    ServiceInfoList list;
    for (const auto &entry : ServiceRegistry::services()) {
        Service *service = entry.second.get();
        ServiceInfo info;
        info.name = service->name();
        info.enabled = service->isMacEnabled();
        info.hasError = service->hasError();
        info.message = info.hasError ? service->errorString() : service->description();
        list.append(info);
    }
    return list;
}

} // namespace Mac

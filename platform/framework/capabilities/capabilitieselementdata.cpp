#include "capabilitieselementdata.h"

#include "elementdatajson.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace {

// Given as a row: the list of users with capabilities is written from the
// rows.
void capabilitiesMembers(const ElementData &data, ElementDataJson::Rows *members)
{
    const auto &capabilities = static_cast<const CapabilitiesElementData &>(data);
    static const QStringList keys{QStringLiteral("linuxCapabilities"), QStringLiteral("velcorCapabilities"),
                                  QStringLiteral("valid")};
    members->keys = keys;
    members->values << QVariant(qulonglong(capabilities.linuxCapabilities()))
                    << QVariant(qulonglong(capabilities.velcorCapabilities())) << QVariant(capabilities.isValid());
}

// A set that is given must be a "0x..." string or a whole JSON number; one
// that is left out keeps the initial (empty) set.
bool readSet(const QJsonObject &object, const QString &field, unsigned long long *set, QString *error)
{
    const QJsonValue value = object.value(field);
    if (value.isUndefined())
        return true;
    quint64 parsed = 0;
    if (!ElementDataJson::toUInt64(value, &parsed)) {
        if (error)
            *error = QCoreApplication::translate("CapabilitiesElementData",
                                                 "\"%1\" must be a \"0x...\" string or a non-negative whole number")
                         .arg(field);
        return false;
    }
    *set = parsed;
    return true;
}

ElementData *readCapabilities(const QJsonObject &object, QString *error)
{
    unsigned long long linuxSet = 0;
    unsigned long long velcorSet = 0;
    if (!readSet(object, QStringLiteral("linuxCapabilities"), &linuxSet, error)
        || !readSet(object, QStringLiteral("velcorCapabilities"), &velcorSet, error))
        return nullptr;
    const QJsonValue valid = object.value(QStringLiteral("valid"));
    if (!valid.isUndefined() && !valid.isBool()) {
        if (error)
            *error = QCoreApplication::translate("CapabilitiesElementData", "\"valid\" must be true or false");
        return nullptr;
    }
    auto *data = new CapabilitiesElementData;
    data->setLinuxCapabilities(linuxSet);
    data->setVelcorCapabilities(velcorSet);
    data->setValid(valid.toBool(true));
    return data;
}

// The JSON form is known as soon as the framework is loaded.
const bool registered = [] {
    ElementDataJson::registerKindMembers(QStringLiteral("CapabilitiesElementData"), &capabilitiesMembers,
                                         &readCapabilities);
    return true;
}();

} // namespace

CapabilitiesElementData::~CapabilitiesElementData() = default;

QString CapabilitiesElementData::kind() const
{
    return QStringLiteral("CapabilitiesElementData");
}

ElementData *CapabilitiesElementData::clone() const
{
    return new CapabilitiesElementData(*this);
}

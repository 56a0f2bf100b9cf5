#pragma once

#include "elementdata.h"

#include <QJsonObject>
#include <QJsonValue>

#include <functional>

// The JSON form of element data, used by the console's scripting interface.
//
// An object has "kind" (the class name), "name", "properties" and the kind's
// own fields. Unsigned 64-bit values are written as lower-case hexadecimal
// strings "0x..." and read from such strings or from JSON numbers. Kinds and
// property types register their forms here; the plug-ins register theirs
// when they are loaded.
class TESK_FRAMEWORK_EXPORT ElementDataJson
{
public:
    // Writes the kind's own fields into object.
    using Writer = std::function<void(const ElementData &data, QJsonObject &object)>;
    // Makes an object of the kind from the JSON fields; null with *error set
    // when a field is wrong.
    using Reader = std::function<ElementData *(const QJsonObject &object, QString *error)>;

    static void registerKind(const QString &kind, const Writer &writer, const Reader &reader);
    static bool hasKind(const QString &kind);

    // A property type carried in QVariant (for example a list of a plug-in's
    // value type): its JSON form is {"type": typeName, "value": ...}.
    using PropertyWriter = std::function<QJsonValue(const QVariant &value)>;
    using PropertyReader = std::function<QVariant(const QJsonValue &value, bool *ok)>;
    static void registerPropertyType(int metaTypeId, const QString &typeName, const PropertyWriter &writer,
                                     const PropertyReader &reader);

    static QJsonObject toJson(const ElementData &data);
    // "kind" picks the class; a missing kind means ElementData.
    static ElementData *fromJson(const QJsonObject &object, QString *error = nullptr);

    static QJsonValue variantToJson(const QVariant &value);
    static QVariant jsonToVariant(const QJsonValue &value, bool *ok = nullptr);

    static QString hex(quint64 value);
    // A "0x..." string or a non-negative integral JSON number.
    static bool toUInt64(const QJsonValue &value, quint64 *result);
};

/*
 * Turns element data into JSON and back through one process-wide registry of forms, shared under a
 * mutex. Writing goes from toJson() to variantToJson() for the properties and to addKindFields()
 * for what the kind adds. Reading goes from fromJson() to the kind's reader, then to the check for
 * unknown members, then to the name and the properties. A kind must be registered before its data
 * is read; data of an unregistered kind is written without fields of its own. Property types
 * without a registered form use the built-in conversions.
 */
#include "elementdatajson.h"

#include "macelementdata.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QStringList>

#include <cmath>

namespace {

// A kind has either writer or members, the other being null; reader serves both. The braced
// initialisers below rely on this order of the fields.
struct KindForm
{
    ElementDataJson::Writer writer;
    ElementDataJson::Reader reader;
    ElementDataJson::MembersWriter members;
};

// Kept apart from KindForm so that a kind and its rows can be registered in either order, and
// registering the kind again leaves its rows in place.
struct RowsForm
{
    QString member;
    ElementDataJson::RowsWriter writer;
};

struct PropertyForm
{
    QString typeName;
    ElementDataJson::PropertyWriter writer;
    ElementDataJson::PropertyReader reader;
};

struct Registry
{
    QMutex mutex;
    QHash<QString, KindForm> kinds;
    QHash<QString, RowsForm> rows;
    QHash<int, PropertyForm> propertiesById;
    // Leads from the type name in the JSON to the id under which propertiesById holds the form, so
    // an entry here needs its partner there.
    QHash<QString, int> propertyIds;

    Registry();
};

// Built at the first call, so a registration made during static initialisation finds it ready; C++
// makes that first call thread-safe.
Registry &registry()
{
    static Registry theRegistry;
    return theRegistry;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("ElementDataJson", text);
}

// Inserts straight into kinds: registerKind() would call registry() again while its static is
// still being initialised. No lock is needed, since no other thread gets the object before the
// constructor ends.
Registry::Registry()
{
    kinds.insert(QStringLiteral("ElementData"),
                 {[](const ElementData &, QJsonObject &) {},
                  [](const QJsonObject &, QString *) -> ElementData * { return new ElementData; }, nullptr});
    kinds.insert(QStringLiteral("MacElementData"),
                 {[](const ElementData &data, QJsonObject &object) {
                      // The cast relies on the look-up by data.kind(): only MacElementData or a
                      // class derived from it may return this kind name.
                      const auto &mac = static_cast<const MacElementData &>(data);
                      object.insert(QStringLiteral("value"), mac.value());
                      object.insert(QStringLiteral("synonym"), mac.synonym());
                      object.insert(QStringLiteral("users"), QJsonArray::fromStringList(mac.users()));
                  },
                  [](const QJsonObject &object, QString *error) -> ElementData * {
                      auto *mac = new MacElementData;
                      const QJsonValue value = object.value(QStringLiteral("value"));
                      // A missing value passes and becomes 0 in toInt() below; a string such as
                      // "5" is refused.
                      if (!value.isUndefined() && !value.isDouble()) {
                          delete mac;
                          if (error)
                              *error = tr("\"value\" must be a number");
                          return nullptr;
                      }
                      mac->setValue(value.toInt());
                      mac->setSynonym(object.value(QStringLiteral("synonym")).toString());
                      QStringList users;
                      const QJsonArray array = object.value(QStringLiteral("users")).toArray();
                      for (const QJsonValue &user : array)
                          users.append(user.toString());
                      mac->setUsers(users);
                      return mac;
                  },
                  nullptr});
}

} // namespace

void ElementDataJson::registerKind(const QString &kind, const Writer &writer, const Reader &reader)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // Registering the same kind again replaces its whole form, a members writer included.
    r.kinds.insert(kind, {writer, reader, nullptr});
}

void ElementDataJson::registerKindMembers(const QString &kind, const MembersWriter &members, const Reader &reader)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.kinds.insert(kind, {nullptr, reader, members});
}

void ElementDataJson::registerRows(const QString &kind, const QString &member, const RowsWriter &rowsWriter)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.rows.insert(kind, {member, rowsWriter});
}

QJsonArray ElementDataJson::rowsToArray(const Rows &rows)
{
    QJsonArray array;
    const int columns = rows.keys.size();
    // Without keys the loop below would advance by 0 and never end.
    if (columns == 0)
        return array;
    // Takes a whole row at a time and stops before an incomplete one: 2 keys and 5 values give two
    // objects, and the fifth value is left out.
    for (int at = 0; at + columns <= rows.values.size(); at += columns) {
        QJsonObject object;
        for (int column = 0; column < columns; ++column)
            object.insert(rows.keys.at(column), variantToJson(rows.values.at(at + column)));
        array.append(object);
    }
    return array;
}

bool ElementDataJson::hasKind(const QString &kind)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.kinds.contains(kind);
}

void ElementDataJson::registerPropertyType(int metaTypeId, const QString &typeName, const PropertyWriter &writer,
                                           const PropertyReader &reader)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // Both hashes change under one lock, so a reader never sees a type name whose form is not
    // there yet.
    r.propertiesById.insert(metaTypeId, {typeName, writer, reader});
    r.propertyIds.insert(typeName, metaTypeId);
}

bool ElementDataJson::hasPropertyType(int metaTypeId)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.propertiesById.contains(metaTypeId);
}

QString ElementDataJson::hex(quint64 value)
{
    // No padding: 255 gives "0xff" and 0 gives "0x0".
    return QStringLiteral("0x") + QString::number(value, 16);
}

// Sets *result only when it returns true, so a caller's earlier value survives a failure.
bool ElementDataJson::toUInt64(const QJsonValue &value, quint64 *result)
{
    if (value.isString()) {
        const QString text = value.toString();
        // The prefix is required and at least one digit must follow it: "0x1f" gives 31, while
        // "1f" and "0x" are refused.
        if (!text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) || text.size() < 3)
            return false;
        bool ok = false;
        const quint64 parsed = text.mid(2).toULongLong(&ok, 16);
        if (ok)
            *result = parsed;
        return ok;
    }
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Doubles hold integers exactly only up to 2^53.
        if (d < 0 || d > 9007199254740992.0 || std::floor(d) != d)
            return false;
        *result = quint64(d);
        return true;
    }
    return false;
}

QJsonValue ElementDataJson::variantToJson(const QVariant &value)
{
    {
        Registry &r = registry();
        // Held only in this block: the list and map cases below call this method again, and a
        // QMutex cannot be locked twice by one thread.
        QMutexLocker lock(&r.mutex);
        // Registered types are looked up first, so a registration takes precedence over the
        // built-in cases below.
        const auto it = r.propertiesById.constFind(value.userType());
        if (it != r.propertiesById.constEnd()) {
            QJsonObject object;
            object.insert(QStringLiteral("type"), it->typeName);
            // Runs with the registry locked, so a property writer must not call methods that take
            // the lock, variantToJson() among them.
            object.insert(QStringLiteral("value"), it->writer(value));
            return object;
        }
    }
    switch (value.userType()) {
    case QMetaType::ULongLong:
        // A string, because a double could not hold values above 2^53 exactly; jsonToVariant()
        // turns it back into a qulonglong.
        return hex(value.toULongLong());
    case QMetaType::LongLong:
        return double(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::UChar:
        return value.toInt();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QStringList:
        return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::QVariantList: {
        QJsonArray array;
        const QVariantList list = value.toList();
        for (const QVariant &item : list)
            array.append(variantToJson(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), variantToJson(it.value()));
        return object;
    }
    case QMetaType::UnknownType:
        return QJsonValue::Null;
    default:
        return QJsonValue::fromVariant(value);
    }
}

// The flag starts as true and only a registered property reader can make it false; lists and maps
// hand such a failure up to the outermost call.
QVariant ElementDataJson::jsonToVariant(const QJsonValue &value, bool *ok)
{
    if (ok)
        *ok = true;
    switch (value.type()) {
    case QJsonValue::String: {
        quint64 number = 0;
        // Text in the form hex() writes becomes a number again; any other text stays a string.
        if (toUInt64(value, &number))
            return QVariant::fromValue<qulonglong>(number);
        return value.toString();
    }
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers take the narrowest type that fits: 5 becomes an int, 3000000000 a
        // qlonglong, and 1.5 stays a double. The range is tested before the cast, since casting a
        // double that does not fit is undefined.
        if (std::floor(d) == d && std::fabs(d) <= 2147483647.0)
            return int(d);
        if (std::floor(d) == d && std::fabs(d) <= 9007199254740992.0)
            return qlonglong(d);
        return d;
    }
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Array: {
        QVariantList list;
        const QJsonArray array = value.toArray();
        // Each item reports into a flag of its own: a later good item must
        // not clear an earlier bad one.
        for (const QJsonValue &item : array) {
            bool itemOk = true;
            list.append(jsonToVariant(item, &itemOk));
            if (!itemOk && ok)
                *ok = false;
        }
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        const QString typeName = object.value(QStringLiteral("type")).toString();
        // Copied under the lock and called after it is released, so a property reader may itself
        // call jsonToVariant().
        PropertyReader reader;
        {
            Registry &r = registry();
            QMutexLocker lock(&r.mutex);
            const auto id = r.propertyIds.constFind(typeName);
            if (id != r.propertyIds.constEnd())
                reader = r.propertiesById.value(*id).reader;
        }
        // Needs a registered type name as well as a "value" member; an ordinary map that happens
        // to have a "type" key is read as a map below.
        if (reader && object.contains(QStringLiteral("value")))
            return reader(object.value(QStringLiteral("value")), ok);
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool memberOk = true;
            map.insert(it.key(), jsonToVariant(it.value(), &memberOk));
            if (!memberOk && ok)
                *ok = false;
        }
        return map;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    }
    return QVariant();
}

QJsonObject ElementDataJson::toJson(const ElementData &data)
{
    return toJson(data, nullptr);
}

QJsonObject ElementDataJson::toJson(const ElementData &data, const RowsSink &sink)
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), data.kind());
    object.insert(QStringLiteral("name"), data.name());
    QJsonObject properties;
    for (auto it = data.properties().cbegin(); it != data.properties().cend(); ++it)
        properties.insert(it.key(), variantToJson(it.value()));
    object.insert(QStringLiteral("properties"), properties);
    addKindFields(data, sink, object);
    return object;
}

QJsonObject ElementDataJson::kindFields(const ElementData &data, const RowsSink &sink)
{
    QJsonObject object;
    addKindFields(data, sink, object);
    return object;
}

bool ElementDataJson::kindMembers(const ElementData &data, Rows *members)
{
    // The lock is already released when the writer runs. Without a writer *members stays as the
    // caller gave it.
    const MembersWriter writer = membersWriter(data.kind());
    if (!writer)
        return false;
    *members = Rows();
    writer(data, members);
    return true;
}

ElementDataJson::MembersWriter ElementDataJson::membersWriter(const QString &kind)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // One look-up tells the kinds without a row (most).
    const auto form = r.kinds.constFind(kind);
    // A kind that also has rows gets null, because one flat row would lack the member the rows
    // give.
    if (form == r.kinds.constEnd() || !form->members || r.rows.contains(kind))
        return nullptr;
    return form->members;
}

// Copies the forms under the lock and runs them after it, since the writers may call
// variantToJson(), which locks too. An unregistered kind gives empty forms, so nothing is added.
void ElementDataJson::addKindFields(const ElementData &data, const RowsSink &sink, QJsonObject &object)
{
    KindForm form;
    RowsForm rows;
    {
        Registry &r = registry();
        QMutexLocker lock(&r.mutex);
        const QString kind = data.kind();
        form = r.kinds.value(kind);
        rows = r.rows.value(kind);
    }
    if (form.writer)
        form.writer(data, object);
    if (form.members) {
        Rows given;
        form.members(data, &given);
        // Stops at the shorter list, so a key without a value is not written.
        for (int i = 0; i < given.keys.size() && i < given.values.size(); ++i)
            object.insert(given.keys.at(i), variantToJson(given.values.at(i)));
    }
    if (rows.writer) {
        const Rows given = rows.writer(data);
        // Inserted last, so it replaces a member of the same name from the kind's writer. Without
        // a sink the full array is built.
        object.insert(rows.member, sink ? sink(given) : QJsonValue(rowsToArray(given)));
    }
}

// The caller owns the result. Once the reader has made the object, each failure deletes it before
// returning null, so the caller has nothing to free.
ElementData *ElementDataJson::fromJson(const QJsonObject &object, QString *error)
{
    const QString kind = object.value(QStringLiteral("kind")).toString(QStringLiteral("ElementData"));
    Reader reader;
    {
        Registry &r = registry();
        QMutexLocker lock(&r.mutex);
        reader = r.kinds.value(kind).reader;
    }
    if (!reader) {
        if (error)
            *error = tr("unknown data kind \"%1\"").arg(kind);
        return nullptr;
    }
    // Gets error as the caller passed it, possibly null, so a reader must test it before writing.
    ElementData *data = reader(object, error);
    if (!data)
        return nullptr;
    if (!hasOnlyMembers(*data, object, error)) {
        delete data;
        return nullptr;
    }
    data->setName(object.value(QStringLiteral("name")).toString());
    // A missing "properties", or one that is not an object, gives an empty object here and so no
    // properties.
    const QJsonObject properties = object.value(QStringLiteral("properties")).toObject();
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        bool ok = true;
        const QVariant value = jsonToVariant(it.value(), &ok);
        // One bad property rejects the whole element rather than being dropped.
        if (!ok) {
            if (error)
                *error = tr("property \"%1\" has a wrong value").arg(it.key());
            delete data;
            return nullptr;
        }
        data->properties().insert(it.key(), value);
    }
    return data;
}

const ElementDataJsonRegistration *tesk_element_data_json_registration()
{
    // Static, so the returned pointer stays valid after the call. The entries must follow the
    // field order of the struct.
    static const ElementDataJsonRegistration registration{
        &ElementDataJson::registerKind, &ElementDataJson::registerRows, &ElementDataJson::registerPropertyType};
    return &registration;
}

// Writes the freshly read data back to learn its member names. A kind's writer must therefore
// insert its members even when they are empty: one it leaves out would be refused here.
bool ElementDataJson::hasOnlyMembers(const ElementData &data, const QJsonObject &object, QString *error)
{
    // The kind's members are what its form writes; the long lists given as
    // rows are not built for that.
    QJsonObject written = kindFields(data, [](const Rows &) { return QJsonValue(QJsonValue::Null); });
    for (const char *common : {"kind", "name", "properties"})
        written.insert(QLatin1String(common), QJsonValue::Null);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (written.contains(it.key()))
            continue;
        if (error) {
            *error = tr("%1 has no member \"%2\"; its members are %3")
                         .arg(data.kind(), it.key(), written.keys().join(QStringLiteral(", ")));
        }
        return false;
    }
    return true;
}

// The JSON forms of the four device data kinds (docs/device-access.md),
// registered with ElementDataJson when the framework is loaded.
#include "deviceheavyelementdata.h"
#include "elementdatajson.h"
#include "expressionrecord.h"
#include "fileaudit.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <memory>

namespace {

// The error texts, translated in the context of ElementDataJson.
QString text(const char *source)
{
    // Callers mark their texts with QT_TRANSLATE_NOOP, which only lets the translation tools find
    // them; the lookup happens here, when an error is really reported. The %1 marks are still in
    // the result, and the caller fills them in afterwards.
    return QCoreApplication::translate("ElementDataJson", source);
}

// Gives false in every case, so a reader can store its message and leave in one return statement.
bool fail(QString *error, const QString &message)
{
    // A caller that does not want the message may pass null.
    if (error)
        *error = message;
    return false;
}

// A missing key counts as success and leaves *value alone, so the value the caller set beforehand
// is the default. A JSON null is not a missing key and is refused. The other readers of single
// members keep the same rule.
bool readBool(const QJsonObject &object, const char *key, bool *value, QString *error)
{
    const QJsonValue json = object.value(QLatin1String(key));
    if (json.isUndefined())
        return true;
    if (!json.isBool())
        return fail(error,
                    text(QT_TRANSLATE_NOOP("ElementDataJson", "\"%1\" must be true or false")).arg(QLatin1String(key)));
    *value = json.toBool();
    return true;
}

bool readString(const QJsonObject &object, const char *key, QString *value, QString *error)
{
    const QJsonValue json = object.value(QLatin1String(key));
    if (json.isUndefined())
        return true;
    if (!json.isString())
        return fail(error, text(QT_TRANSLATE_NOOP("ElementDataJson", "\"%1\" must be a text")).arg(QLatin1String(key)));
    *value = json.toString();
    return true;
}

// Appends to *values instead of replacing it, so callers start with an empty list. When an item is
// no text, the items before it have already been appended; the callers give up on false and do not
// use them.
bool readStrings(const QJsonObject &object, const char *key, QStringList *values, QString *error)
{
    const QJsonValue json = object.value(QLatin1String(key));
    if (json.isUndefined())
        return true;
    if (!json.isArray())
        return fail(
            error,
            text(QT_TRANSLATE_NOOP("ElementDataJson", "\"%1\" must be a list of texts")).arg(QLatin1String(key)));
    for (const QJsonValue &item : json.toArray()) {
        if (!item.isString())
            return fail(
                error,
                text(QT_TRANSLATE_NOOP("ElementDataJson", "\"%1\" must be a list of texts")).arg(QLatin1String(key)));
        values->append(item.toString());
    }
    return true;
}

bool readInt(const QJsonObject &object, const char *key, int *value, QString *error)
{
    const QJsonValue json = object.value(QLatin1String(key));
    if (json.isUndefined())
        return true;
    // JSON numbers are doubles, so a whole number is one that survives the trip through qint64:
    // 3.0 passes, while 3.5 comes back as 3 and is refused. The two limits keep the conversion to
    // int below in range: 2147483648 is whole but one too large.
    const double number = json.toDouble(-1.5);
    if (!json.isDouble() || number != double(qint64(number)) || number < -2147483648.0 || number > 2147483647.0)
        return fail(
            error, text(QT_TRANSLATE_NOOP("ElementDataJson", "\"%1\" must be a whole number")).arg(QLatin1String(key)));
    *value = int(number);
    return true;
}

// The access mode: a number, or a text of octal digits ("0660").
bool readMode(const QJsonObject &object, int *mode, QString *error)
{
    const QJsonValue json = object.value(QStringLiteral("mode"));
    if (json.isString()) {
        bool ok = false;
        // Base 8 whether or not the text starts with a zero: "0660" and "660" both give 6*64 + 6*8
        // = 432. A digit 8 or 9 makes ok false.
        const uint value = json.toString().toUInt(&ok, 8);
        // toUInt() would accept a leading plus sign, which is no octal digit. The test for an
        // empty text stands before front(), which needs at least one character.
        if (!ok || json.toString().isEmpty() || json.toString().front() == QLatin1Char('+'))
            return fail(error, text(QT_TRANSLATE_NOOP("ElementDataJson",
                                                      "\"mode\" must be a number or a text of octal digits")));
        *mode = int(value);
        return true;
    }
    // A JSON number is taken by its value, not by its digits: 0660 has to be given as 432. A
    // missing mode also ends here and leaves *mode as it was.
    return readInt(object, "mode", mode, error);
}

// The text form matters for high bits: a JSON number is a double and holds whole numbers exactly
// only up to 2^53, too few for a 64-bit mask.
bool readMask(const QJsonObject &object, const char *key, quint64 *value, QString *error)
{
    const QJsonValue json = object.value(QLatin1String(key));
    if (json.isUndefined())
        return true;
    if (!ElementDataJson::toUInt64(json, value))
        return fail(error, text(QT_TRANSLATE_NOOP("ElementDataJson", "\"%1\" must be a \"0x...\" text or a number"))
                               .arg(QLatin1String(key)));
    return true;
}

// An audit mask: as readMask(), or a list of the file events' names.
bool readAuditMask(const QJsonObject &object, const char *key, quint64 *value, QString *error)
{
    const QJsonValue json = object.value(QLatin1String(key));
    if (json.isUndefined())
        return true;
    QString unknown;
    // Two kinds of failure are told apart by unknown: if it was filled, the list held a name that
    // is no event, and the message quotes it; if it stayed empty, the value had the wrong form
    // altogether.
    if (FileAudit::instance()->maskFromJson(json, value, &unknown))
        return true;
    if (!unknown.isEmpty()) {
        const Audit *audit = FileAudit::instance();
        // With the bits of all the events set, auditToString() yields the full list of names for
        // the message.
        quint64 all = 0;
        for (const Audit::Event &event : audit->events())
            all |= event.bit;
        return fail(error, text(QT_TRANSLATE_NOOP("ElementDataJson", "\"%1\" names no audit event: %2 (events: %3)"))
                               .arg(QLatin1String(key), unknown, audit->auditToString(all)));
    }
    return fail(error, text(QT_TRANSLATE_NOOP("ElementDataJson",
                                              "\"%1\" must be a \"0x...\" text, a number or a list of event names"))
                           .arg(QLatin1String(key)));
}

void writeRuleLight(const RuleLightElementData &data, QJsonObject &object)
{
    object.insert(QStringLiteral("enabled"), data.isEnabled());
}

// A record without "enabled" is read as disabled, because the local default is set on the data
// even when the key is missing.
bool readRuleLight(const QJsonObject &object, RuleLightElementData *data, QString *error)
{
    bool enabled = false;
    if (!readBool(object, "enabled", &enabled, error))
        return false;
    data->setEnabled(enabled);
    return true;
}

// The mode is written as a plain number, so 0660 appears as 432; readMode() takes it back in that
// form.
void writeDeviceLight(const DeviceLightElementData &data, QJsonObject &object)
{
    writeRuleLight(data, object);
    object.insert(QStringLiteral("user"), data.user());
    object.insert(QStringLiteral("group"), data.group());
    object.insert(QStringLiteral("mode"), data.mode());
}

void deviceLightMembers(const ElementData &data, ElementDataJson::Rows *members)
{
    // A cast of a reference cannot give null: data of another kind would throw std::bad_cast, so
    // this function must stay registered for its own kind only.
    const auto &device = dynamic_cast<const DeviceLightElementData &>(data);
    // Built on the first call and then shared by the rows, since copying a QStringList copies no
    // strings. The values below are matched to these keys by position, so a new member has to be
    // added at the same place in both.
    static const QStringList keys{QStringLiteral("enabled"), QStringLiteral("user"), QStringLiteral("group"),
                                  QStringLiteral("mode")};
    members->keys = keys;
    members->values << QVariant(device.isEnabled()) << QVariant(device.user()) << QVariant(device.group())
                    << QVariant(device.mode());
}

bool readDeviceLight(const QJsonObject &object, DeviceLightElementData *data, QString *error)
{
    QString user;
    QString group;
    int mode = 0;
    // Stops at the first member that is wrong. By then "enabled" may already be set on data while
    // the other members are not; make() throws such a half-read object away.
    if (!readRuleLight(object, data, error) || !readString(object, "user", &user, error)
        || !readString(object, "group", &group, error) || !readMode(object, &mode, error))
        return false;
    data->setUser(user);
    data->setGroup(group);
    data->setMode(mode);
    return true;
}

// Writes only what the heavy rule adds to the light one. The callers write the light members
// themselves, as the two heavy kinds have different ones.
void writeRuleHeavyOwn(const RuleHeavyElementData &data, QJsonObject &object)
{
    object.insert(QStringLiteral("description"), data.description());
    QJsonArray expressions;
    for (const Record *record : data.expressions()) {
        // Records of another type have no expression text and are left out.
        if (const auto *expression = dynamic_cast<const ExpressionRecord *>(record))
            expressions.append(expression->toString());
    }
    object.insert(QStringLiteral("expressions"), expressions);
}

// Every expression must parse; the error names the first that does not.
bool readRuleHeavyOwn(const QJsonObject &object, RuleHeavyElementData *data, QString *error)
{
    QString description;
    QStringList texts;
    if (!readString(object, "description", &description, error) || !readStrings(object, "expressions", &texts, error))
        return false;
    data->setDescription(description);
    // Each text becomes a record, in list order. Records appended before a bad text stay in data,
    // which make() then deletes.
    for (const QString &expression : qAsConst(texts)) {
        ExpressionRecord *record = ExpressionRecord::fromString(expression);
        if (!record)
            return fail(error,
                        text(QT_TRANSLATE_NOOP("ElementDataJson", "\"%1\" is not a valid expression")).arg(expression));
        data->appendExpression(record);
    }
    return true;
}

// A plain function pointer, to which a lambda without captures converts as well.
template<class Data> using Reader = bool (*)(const QJsonObject &, Data *, QString *);

// Runs the readers in the given order on one new object. The first failure returns null and
// deletes the object, with the error set by the reader that failed; on success the caller owns the
// result.
template<class Data>
ElementData *make(const QJsonObject &object, QString *error, std::initializer_list<Reader<Data>> readers)
{
    auto data = std::make_unique<Data>();
    for (const Reader<Data> reader : readers) {
        if (!reader(object, data.get(), error))
            return nullptr;
    }
    return data.release();
}

// All the members are read into locals first, so data gets either all five or none. A missing key
// gives level 0, an empty mask or an empty list.
bool readDeviceHeavyOwn(const QJsonObject &object, DeviceHeavyElementData *data, QString *error)
{
    int level = 0;
    quint64 categories = 0;
    quint64 success = 0;
    quint64 failure = 0;
    QStringList rules;
    if (!readInt(object, "level", &level, error) || !readMask(object, "categories", &categories, error)
        || !readAuditMask(object, "successAudit", &success, error)
        || !readAuditMask(object, "failAudit", &failure, error) || !readStrings(object, "rules", &rules, error))
        return false;
    data->setLevel(level);
    data->setCategories(categories);
    data->setSuccessAudit(success);
    data->setFailAudit(failure);
    data->setRules(rules);
    return true;
}

// The constructor does the whole work: it ties each kind's name to a writer and a reader.
struct Registration
{
    Registration()
    {
        ElementDataJson::registerKind(
            QStringLiteral("RuleLightElementData"),
            [](const ElementData &data, QJsonObject &object) {
                writeRuleLight(static_cast<const RuleLightElementData &>(data), object);
            },
            [](const QJsonObject &object, QString *error) {
                return make<RuleLightElementData>(object, error, {&readRuleLight});
            });
        ElementDataJson::registerKind(
            QStringLiteral("RuleHeavyElementData"),
            [](const ElementData &data, QJsonObject &object) {
                const auto &rule = dynamic_cast<const RuleHeavyElementData &>(data);
                writeRuleLight(rule, object);
                writeRuleHeavyOwn(rule, object);
            },
            [](const QJsonObject &object, QString *error) {
                // The lambda is needed because a pointer to a function that takes the base class
                // does not convert to a Reader of the derived class, though the object's own
                // pointer does.
                return make<RuleHeavyElementData>(
                    object, error,
                    {[](const QJsonObject &o, RuleHeavyElementData *d, QString *e) { return readRuleLight(o, d, e); },
                     &readRuleHeavyOwn});
            });
        // A row: the console writes the records list (20,000 of them) from
        // it without a QJsonObject for each record.
        ElementDataJson::registerKindMembers(QStringLiteral("DeviceLightElementData"), &deviceLightMembers,
                                             [](const QJsonObject &object, QString *error) {
                                                 return make<DeviceLightElementData>(object, error, {&readDeviceLight});
                                             });
        ElementDataJson::registerKind(
            QStringLiteral("DeviceHeavyElementData"),
            [](const ElementData &data, QJsonObject &object) {
                // The members of the light device record and of the heavy rule are written by the
                // shared functions, then the five that only this kind has. The masks go out as
                // hexadecimal texts, so that no bit is lost in a double.
                const auto &device = dynamic_cast<const DeviceHeavyElementData &>(data);
                writeDeviceLight(device, object);
                writeRuleHeavyOwn(device, object);
                object.insert(QStringLiteral("level"), device.level());
                object.insert(QStringLiteral("categories"), ElementDataJson::hex(device.categories()));
                object.insert(QStringLiteral("successAudit"), ElementDataJson::hex(device.successAudit()));
                object.insert(QStringLiteral("failAudit"), ElementDataJson::hex(device.failAudit()));
                object.insert(QStringLiteral("rules"), QJsonArray::fromStringList(device.rules()));
            },
            [](const QJsonObject &object, QString *error) {
                // The three readers mirror the writer above: a member added to one side needs its
                // counterpart on the other.
                return make<DeviceHeavyElementData>(object, error,
                                                    {[](const QJsonObject &o, DeviceHeavyElementData *d, QString *e) {
                                                         return readDeviceLight(o, d, e);
                                                     },
                                                     [](const QJsonObject &o, DeviceHeavyElementData *d, QString *e) {
                                                         return readRuleHeavyOwn(o, d, e);
                                                     },
                                                     &readDeviceHeavyOwn});
            });
    }
};

// Constructed during static initialisation, before main() when the library is linked in. No text
// is translated at that point, because text() runs only when a reader fails.
const Registration registration;

} // namespace

#pragma once

#include "elementdata.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QVariant>
#include <QVector>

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

    // A long list of flat objects with the same members (the rows of a
    // table): the member names and the values row after row, keys.size()
    // values a row, each written as variantToJson() writes it. Its JSON form
    // is a list of objects like any other, but the console's output writes
    // the rows straight from here: 100,000 rows built as QJsonObjects cost
    // several times the read that made them.
    struct Rows
    {
        QStringList keys;
        QVector<QVariant> values;
    };
    using RowsWriter = std::function<Rows(const ElementData &data)>;
    // The kind's member `member` is given by rowsWriter, which toJson()
    // calls after the kind's writer (which leaves the member out).
    static void registerRows(const QString &kind, const QString &member, const RowsWriter &rowsWriter);
    // A kind whose own members are one row (distinct keys, the values as
    // variantToJson() writes them) in place of a Writer: the console's
    // output writes them straight from the row, without a QJsonObject for
    // each of 100,000 nodes. The writer sets (assigns) the keys and appends
    // the values to members, which it is given without values; a caller
    // that writes many rows gives the same one each time, keys left as the
    // row before had them, so that neither takes new memory.
    using MembersWriter = std::function<void(const ElementData &data, Rows *members)>;
    static void registerKindMembers(const QString &kind, const MembersWriter &members, const Reader &reader);
    // The row of a kind registered so (and without rows); false for any
    // other kind, whose members kindFields() gives.
    static bool kindMembers(const ElementData &data, Rows *members);
    // What gives kindMembers() the row of data of kind, null when it gives
    // none: for a caller that writes a long list of one kind.
    static MembersWriter membersWriter(const QString &kind);
    // The list of objects rows stands for.
    static QJsonArray rowsToArray(const Rows &rows);

    // A property type carried in QVariant (for example a list of a plug-in's
    // value type): its JSON form is {"type": typeName, "value": ...}.
    using PropertyWriter = std::function<QJsonValue(const QVariant &value)>;
    using PropertyReader = std::function<QVariant(const QJsonValue &value, bool *ok)>;
    static void registerPropertyType(int metaTypeId, const QString &typeName, const PropertyWriter &writer,
                                     const PropertyReader &reader);
    static bool hasPropertyType(int metaTypeId);

    static QJsonObject toJson(const ElementData &data);
    // The same, but a member given as rows is what sink returns for the rows
    // (a stand-in the caller writes them in place of).
    using RowsSink = std::function<QJsonValue(const Rows &rows)>;
    static QJsonObject toJson(const ElementData &data, const RowsSink &sink);
    // The members toJson() gives but "kind", "name" and "properties": what
    // the kind's writer and rows add (a member of the same name as those
    // three stands in its place). The console's output writes the three
    // itself, without an object of its own for each node.
    static QJsonObject kindFields(const ElementData &data, const RowsSink &sink = nullptr);
    // "kind" picks the class; a missing kind means ElementData. A member
    // the kind does not have is an error.
    static ElementData *fromJson(const QJsonObject &object, QString *error = nullptr);

    static QJsonValue variantToJson(const QVariant &value);
    static QVariant jsonToVariant(const QJsonValue &value, bool *ok = nullptr);

    static QString hex(quint64 value);
    // A "0x..." string or a non-negative integral JSON number.
    static bool toUInt64(const QJsonValue &value, quint64 *result);

private:
    // False with *error naming the first member of object that data's kind
    // does not have, and the members it has: a misspelt member would
    // otherwise be taken as left out.
    static bool hasOnlyMembers(const ElementData &data, const QJsonObject &object, QString *error);
    static void addKindFields(const ElementData &data, const RowsSink &sink, QJsonObject &object);
};

// The registration calls a plug-in makes, as one table reached through a C
// name: a plug-in finds it at run time (ScriptingForms in the frame) rather
// than linking it, since the console's own framework has no scripting
// interface and a plug-in must load there all the same.
struct ElementDataJsonRegistration
{
    void (*registerKind)(const QString &kind, const ElementDataJson::Writer &writer,
                         const ElementDataJson::Reader &reader);
    void (*registerRows)(const QString &kind, const QString &member, const ElementDataJson::RowsWriter &rowsWriter);
    void (*registerPropertyType)(int metaTypeId, const QString &typeName, const ElementDataJson::PropertyWriter &writer,
                                 const ElementDataJson::PropertyReader &reader);
};

extern "C" TESK_FRAMEWORK_EXPORT const ElementDataJsonRegistration *tesk_element_data_json_registration();

/*
 * Carries the clean-memory policy between tasks and page and gives it a JSON form for scripts. The
 * reader builds the data through recordFromJson() and readNames(), keeps the first error it meets
 * and then returns no object at all. It also leaves a note in a property saying which swap
 * settings were given, and hasSwapCleanupEnabled() and hasIgnoredSwaps() answer from that note.
 * Copies are deep, so each object deletes its own rows and loose nodes.
 */
#include "cleanmemoryelementdata.h"

#include "devicerecord.h"
#include "scriptingforms.h"
#include "swapdevicetreenode.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace {

// Property that notes which of the swap settings a script gave.
const QString givenProperty = QStringLiteral("givenSwapSettings");
// This name and the next serve both as JSON key and as entry in the note, so the reader and the
// two has...() methods have to share them.
const QString enabledField = QStringLiteral("swapCleanupEnabled");
const QString ignoredField = QStringLiteral("ignoredSwaps");
// The largest count the secure deletion control program takes.
constexpr int maxCount = 999999999;

QJsonArray toArray(const QStringList &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

// "records": one row a record (an fstab may have 100,000 lines).
ElementDataJson::Rows recordRows(const QList<DeviceRecord *> &records)
{
    ElementDataJson::Rows rows;
    rows.keys = QStringList{QStringLiteral("cleanCount"), QStringLiteral("cleanType"), QStringLiteral("device"),
                            QStringLiteral("fsSpec"),     QStringLiteral("fsType"),    QStringLiteral("mountPoint")};
    // The values form one flat list, six to a record, so 100,000 records need 600,000 places.
    // Reserving them once avoids repeated growth.
    rows.values.reserve(records.size() * rows.keys.size());
    for (const DeviceRecord *record : records) {
        // The order must match rows.keys, since nothing but the position ties a value to its key.
        // The fsSpec of the second record, for example, is value 6 + 3 = 9, counted from 0.
        rows.values << record->cleanCount << record->cleanType << record->device << record->fsSpec << record->fsType
                    << record->mountPoint;
    }
    return rows;
}

bool isWholeNumber(const QJsonValue &value)
{
    // JSON numbers are doubles: 2.0 passes, while 2.5 and 2147483648 do not. What passes fits an
    // int, so the callers' toInt() gives the exact value.
    return value.isDouble() && std::floor(value.toDouble()) == value.toDouble()
           && std::abs(value.toDouble()) < 2147483648.0;
}

// A swap device name as the IGNORE line can hold it: no blank, no double
// quote and no control character (a line feed would start a key of its own).
bool isDeviceName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.isSpace() || c == QLatin1Char('"') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// Appends the names of one list to names. A missing field is fine and adds nothing. After a
// failure names may be partly filled, so the caller must not use it.
bool readNames(const QJsonObject &object, const QString &field, QStringList *names, QString *error)
{
    // The names the wiper's file takes are held to device paths.
    if (field == ignoredField) {
        const QJsonValue value = object.value(field);
        // A value that is no list turns into an empty array here, so this pass finds nothing and
        // the type check below reports it.
        for (const QJsonValue &entry : value.toArray()) {
            // Only well-formed names are held to the path rule here: "/dev/$x" is refused with
            // this message, while a name with a blank is left to the general check below. In the
            // other two lists "/dev/$x" passes.
            if (entry.isString() && isDeviceName(entry.toString())
                && !CleanMemoryElementData::isDevicePath(entry.toString())) {
                *error = CleanMemoryElementData::tr("\"%1\" holds \"%2\", which is no device path (letters, digits "
                                                    "and /._-+:@=, only)")
                             .arg(field, entry.toString());
                return false;
            }
        }
    }
    const QJsonValue value = object.value(field);
    // Undefined means the key is absent. A JSON null is not undefined and is refused below as no
    // list.
    if (value.isUndefined())
        return true;
    if (!value.isArray()) {
        *error = CleanMemoryElementData::tr("\"%1\" must be a list of device names").arg(field);
        return false;
    }
    for (const QJsonValue &entry : value.toArray()) {
        if (!entry.isString() || !isDeviceName(entry.toString())) {
            *error = CleanMemoryElementData::tr("\"%1\" holds a name that is no device name (empty, with a blank, "
                                                "a double quote or a control character)")
                         .arg(field);
            return false;
        }
        names->append(entry.toString());
    }
    return true;
}

// A record of a scripted update: it names its row by fsSpec or mountPoint
// (or both) and gives the clean type, and the count unless the record's own
// rule fills it in. The values the record refuses are refused here too.
std::unique_ptr<DeviceRecord> recordFromJson(const QJsonValue &value, int n, QString *error)
{
    // For a value that is no object this gives an empty one, and the check below then refuses it.
    // The number n in the messages counts from 0.
    const QJsonObject object = value.toObject();
    if (!value.isObject()) {
        *error = CleanMemoryElementData::tr("record %1 is no object").arg(n);
        return nullptr;
    }
    // Held by a unique_ptr so that each refusal below frees the record on return.
    auto record = std::make_unique<DeviceRecord>();
    for (const auto &field :
         {QStringLiteral("fsSpec"), QStringLiteral("device"), QStringLiteral("mountPoint"), QStringLiteral("fsType")}) {
        const QJsonValue text = object.value(field);
        // Without this check toString() would turn a number into an empty text, and a wrong
        // "mountPoint" would look like a missing one.
        if (!text.isUndefined() && !text.isString()) {
            *error = CleanMemoryElementData::tr("record %1: \"%2\" must be a text").arg(n).arg(field);
            return nullptr;
        }
    }
    record->fsSpec = object.value(QStringLiteral("fsSpec")).toString();
    record->device = object.value(QStringLiteral("device")).toString();
    record->mountPoint = object.value(QStringLiteral("mountPoint")).toString();
    record->fsType = object.value(QStringLiteral("fsType")).toString();
    if (record->fsSpec.isEmpty() && record->mountPoint.isEmpty()) {
        *error = CleanMemoryElementData::tr("record %1 names no file system: give \"fsSpec\" or \"mountPoint\"").arg(n);
        return nullptr;
    }

    const QJsonValue type = object.value(QStringLiteral("cleanType"));
    // The whole-number test has to come first: toInt() gives 0 for 1.5 or for a missing value,
    // which would pass as "off".
    if (!isWholeNumber(type) || type.toInt() < DeviceRecord::CleanOff || type.toInt() > DeviceRecord::CleanRandom) {
        *error = CleanMemoryElementData::tr("record %1: \"cleanType\" must be 0 (off), 1 (signature) or 2 (random)")
                     .arg(n);
        return nullptr;
    }
    record->cleanType = type.toInt();
    const QJsonValue count = object.value(QStringLiteral("cleanCount"));
    if (count.isUndefined()) {
        // The record's own rule: off has no count, on has at least 1 (the
        // page keeps a count already set; -1 tells it to).
        record->cleanCount = record->cleanType == DeviceRecord::CleanOff ? 0 : -1;
    } else if (!isWholeNumber(count)) {
        *error = CleanMemoryElementData::tr("record %1: \"cleanCount\" must be a whole number").arg(n);
        return nullptr;
    } else {
        record->cleanCount = count.toInt();
        // A given count must be exactly 0 for "off" and at least 1 otherwise. A script's own -1 is
        // therefore refused and cannot be mistaken for the -1 set above.
        const bool allowed
            = record->cleanType == DeviceRecord::CleanOff ? record->cleanCount == 0 : record->cleanCount >= 1;
        if (!allowed) {
            *error = record->cleanType == DeviceRecord::CleanOff
                         ? CleanMemoryElementData::tr("record %1: an \"off\" file system has the count 0").arg(n)
                         : CleanMemoryElementData::tr("record %1: \"cleanCount\" must be at least 1").arg(n);
            return nullptr;
        }
        // What fstab and the control program can hold; the page holds a
        // change to its editor's range (1 to 99).
        if (record->cleanCount > maxCount) {
            *error = CleanMemoryElementData::tr("record %1: \"cleanCount\" must be at most %2").arg(n).arg(maxCount);
            return nullptr;
        }
    }
    return record;
}

} // namespace

CleanMemoryElementData::CleanMemoryElementData() = default;

CleanMemoryElementData::CleanMemoryElementData(const CleanMemoryElementData &other)
    : ElementData(other)
    , swapCleanupEnabled(other.swapCleanupEnabled)
    , ignoredSwaps(other.ignoredSwaps)
    , fstabSwaps(other.fstabSwaps)
{
    // The rows are copied, not shared, because both destructors delete what their list holds.
    for (const DeviceRecord *record : other.records)
        records.append(new DeviceRecord(*record));
    // The new nodes take over just the device name and start without a parent. The copy therefore
    // owns them even when the originals already sit in a tree.
    for (const SwapDeviceTreeNode *node : other.swapNodes)
        swapNodes.append(new SwapDeviceTreeNode(node->device()));
}

CleanMemoryElementData::~CleanMemoryElementData()
{
    // A row has no parent that would show it was taken, so whoever takes the rows must empty this
    // list, or they would be deleted twice.
    qDeleteAll(records);
    // Only nodes no tree took: a node in a tree belongs to it.
    for (SwapDeviceTreeNode *node : qAsConst(swapNodes)) {
        if (!node->parentNode())
            delete node;
    }
}

QString CleanMemoryElementData::kindName()
{
    static const QString name = QStringLiteral("CleanMemoryElementData");
    return name;
}

QString CleanMemoryElementData::kind() const
{
    return kindName();
}

ElementData *CleanMemoryElementData::clone() const
{
    return new CleanMemoryElementData(*this);
}

bool CleanMemoryElementData::hasSwapCleanupEnabled() const
{
    const QVariant given = property(givenProperty);
    // No note means the data did not come from a script, and the setting counts as given. An empty
    // note is still a valid variant, so a script that sent just records gets false here and in
    // hasIgnoredSwaps().
    return !given.isValid() || given.toStringList().contains(enabledField);
}

bool CleanMemoryElementData::hasIgnoredSwaps() const
{
    const QVariant given = property(givenProperty);
    return !given.isValid() || given.toStringList().contains(ignoredField);
}

bool CleanMemoryElementData::isDevicePath(const QString &name)
{
    if (name.isEmpty())
        return false;
    static const QString punctuation = QStringLiteral("/._-+:@=,");
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Beyond ASCII just letters and digits pass. A character outside the basic plane is stored
        // as two surrogates, which are neither, so it is refused.
        if (c.unicode() >= 0x80 ? c.isLetterOrNumber() : (c.isLetterOrNumber() || punctuation.contains(c)))
            continue;
        // udev writes a character it does not keep as "\xNN".
        if (c == QLatin1Char('\\') && i + 3 < name.size() && name.at(i + 1) == QLatin1Char('x')
            && isxdigit(name.at(i + 2).toLatin1()) && isxdigit(name.at(i + 3).toLatin1())) {
            // Together with the loop's own step this skips all four characters of the escape.
            i += 3;
            continue;
        }
        return false;
    }
    return true;
}

QString CleanMemoryElementData::unsafeDeviceName(const QSet<QString> &names)
{
    // The order of a QSet is not fixed, so going through the sorted names makes the same set
    // report the same name each time.
    for (const QString &name : sorted(names)) {
        if (!isDevicePath(name))
            return name;
    }
    return QString();
}

QStringList CleanMemoryElementData::sorted(const QSet<QString> &names)
{
    QStringList list(names.cbegin(), names.cend());
    // Compares by character code, not by number or locale, so "sda10" comes before "sda2".
    std::sort(list.begin(), list.end());
    return list;
}

void CleanMemoryElementData::registerJsonForm()
{
    ScriptingForms::registerKind(
        kindName(),
        [](const ElementData &data, QJsonObject &object) {
            // The cast relies on the registration under kindName(): data of another kind must not
            // get here.
            const auto &memory = static_cast<const CleanMemoryElementData &>(data);
            QStringList nodes;
            for (const SwapDeviceTreeNode *node : memory.swapNodes)
                nodes.append(node->device());
            object.insert(enabledField, memory.swapCleanupEnabled);
            object.insert(ignoredField, toArray(sorted(memory.ignoredSwaps)));
            object.insert(QStringLiteral("fstabSwaps"), toArray(sorted(memory.fstabSwaps)));
            object.insert(QStringLiteral("swapNodes"), toArray(nodes));
            // The note of given settings is the reader's, not the data's.
            QJsonObject properties = object.value(QStringLiteral("properties")).toObject();
            properties.remove(givenProperty);
            // value() returned a copy, so the shortened object has to be put back. If there were
            // no properties, an empty object is inserted.
            object.insert(QStringLiteral("properties"), properties);
        },
        [](const QJsonObject &object, QString *error) -> ElementData * {
            // Holds the first error. The later steps run only while it is empty, so a later
            // problem cannot overwrite it.
            QString reason;
            // On a refusal the destructor frees the rows already appended.
            auto data = std::make_unique<CleanMemoryElementData>();
            QStringList given;

            const QJsonValue records = object.value(QStringLiteral("records"));
            if (!records.isUndefined() && !records.isArray())
                reason = tr("\"records\" must be a list of records");
            // An absent "records" gives an empty array, so the loop below does not run and the
            // data has no rows.
            const QJsonArray list = records.toArray();
            for (int i = 0; reason.isEmpty() && i < list.size(); ++i) {
                std::unique_ptr<DeviceRecord> record = recordFromJson(list.at(i), i, &reason);
                if (record)
                    data->records.append(record.release());
            }

            const QJsonValue enabled = object.value(enabledField);
            if (reason.isEmpty() && !enabled.isUndefined()) {
                if (enabled.isBool()) {
                    data->swapCleanupEnabled = enabled.toBool();
                    given << enabledField;
                } else {
                    reason = tr("\"swapCleanupEnabled\" must be true or false");
                }
            }
            QStringList ignored;
            QStringList fstab;
            QStringList nodes;
            // The chain stops at the first bad list. The sets and nodes are built once all three
            // lists have been read without error.
            if (reason.isEmpty() && readNames(object, ignoredField, &ignored, &reason)
                && readNames(object, QStringLiteral("fstabSwaps"), &fstab, &reason)
                && readNames(object, QStringLiteral("swapNodes"), &nodes, &reason)) {
                // Asks for the key, not for names: an empty list is a request to clear the ignored
                // devices, while a missing key leaves the page's own setting alone.
                if (object.contains(ignoredField)) {
                    data->ignoredSwaps = QSet<QString>(ignored.cbegin(), ignored.cend());
                    given << ignoredField;
                }
                // No note is kept for these names: a missing list simply gives an empty set.
                data->fstabSwaps = QSet<QString>(fstab.cbegin(), fstab.cend());
                for (const QString &device : qAsConst(nodes))
                    data->swapNodes.append(new SwapDeviceTreeNode(device));
            }
            if (!reason.isEmpty()) {
                if (error)
                    *error = reason;
                return nullptr;
            }
            // Set even when nothing was given, because without a note both settings would count as
            // given.
            data->setProperty(givenProperty, given);
            return data.release();
        });
    // The writer above does not insert the records, as they go out through this row form. The
    // reader still takes them as a list of objects.
    ScriptingForms::registerRows(kindName(), QStringLiteral("records"), [](const ElementData &data) {
        return recordRows(static_cast<const CleanMemoryElementData &>(data).records);
    });
}

/*
 * Implements the copying and the JSON form of a user's or group's audit settings. A static
 * initialiser calls registerJson(), which gives ElementDataJson two functions: one writes the
 * masks and the valid flag as a row, the other checks a JSON object and builds the data from it.
 * The reader passes both masks through readMask(), which looks up event names in ProcessAudit, and
 * records which fields were present.
 */
#include "auditelementdata.h"

#include "elementdatajson.h"
#include "processaudit.h"

#include <QCoreApplication>

namespace {

// A mask field: absent means 0; otherwise a "0x..." string, a
// non-negative integral number or a list of the events' names.
bool readMask(const QJsonObject &object, const QString &key, quint64 *mask, bool *given, QString *error)
{
    const QJsonValue value = object.value(key);
    *given = !value.isUndefined();
    if (!*given) {
        *mask = 0;
        return true;
    }
    QString unknown;
    if (ProcessAudit::instance()->maskFromJson(value, mask, &unknown))
        return true;
    // A non-empty unknown means that a list was given and one of its items was refused, so the
    // message can name that item and list the known events.
    if (error && !unknown.isEmpty()) {
        *error = QCoreApplication::translate("ElementDataJson", "\"%1\" names no audit event: %2 (events: %3)")
                     .arg(key, unknown, ProcessAudit::instance()->auditToString(ProcessAudit::instance()->knownMask()));
    } else if (error) {
        *error = QCoreApplication::translate(
                     "ElementDataJson",
                     "\"%1\" must be a non-negative number, a \"0x...\" string or a list of event names")
                     .arg(key);
    }
    return false;
}

// Made when the framework library is loaded, so every program that links it
// (the console, the plug-ins' tests) knows the form.
const bool registered = (AuditElementData::registerJson(), true);

} // namespace

QString AuditElementData::kind() const
{
    return QStringLiteral("AuditElementData");
}

ElementData *AuditElementData::clone() const
{
    // Copies givenFields() too, so a clone of partial script data stays partial. The caller owns
    // the new object.
    return new AuditElementData(*this);
}

void AuditElementData::registerJson()
{
    // Given as a row: the lists of every user's and group's settings are
    // written from the rows.
    ElementDataJson::registerKindMembers(
        QStringLiteral("AuditElementData"),
        [](const ElementData &data, ElementDataJson::Rows *members) {
            // The cast is unchecked: it relies on this function being called just for data of the
            // kind registered above.
            const auto &audit = static_cast<const AuditElementData &>(data);
            // Built once for all rows. The values below must be added in the same order as these
            // keys.
            static const QStringList keys{QStringLiteral("successAudit"), QStringLiteral("failAudit"),
                                          QStringLiteral("valid")};
            members->keys = keys;
            members->values << QVariant(qulonglong(audit.successAudit())) << QVariant(qulonglong(audit.failAudit()))
                            << QVariant(audit.isValid());
        },
        [](const QJsonObject &object, QString *error) -> ElementData * {
            quint64 success = 0;
            quint64 failure = 0;
            bool successGiven = false;
            bool failureGiven = false;
            // The || stops at the first bad mask, so *error describes that one.
            if (!readMask(object, QStringLiteral("successAudit"), &success, &successGiven, error)
                || !readMask(object, QStringLiteral("failAudit"), &failure, &failureGiven, error))
                return nullptr;
            const QJsonValue valid = object.value(QStringLiteral("valid"));
            if (!valid.isUndefined() && !valid.isBool()) {
                if (error)
                    *error = QCoreApplication::translate("ElementDataJson", "\"valid\" must be true or false");
                return nullptr;
            }
            // Allocated after the last refusal, so the early returns above have nothing to free.
            auto *audit = new AuditElementData;
            audit->setSuccessAudit(success);
            audit->setFailAudit(failure);
            audit->setValid(valid.toBool(true));
            // Keeps a missing field apart from one given as 0: an object with just failAudit and
            // valid gives 0x2 | 0x4 = 0x6.
            audit->setGivenFields((successGiven ? SuccessAuditField : 0) | (failureGiven ? FailAuditField : 0)
                                  | (valid.isUndefined() ? 0 : ValidField));
            return audit;
        });
}

#pragma once

#include "elementdata.h"

// The audit settings of a user, a group or the default entry: the events
// audited on success and on failure, as masks of event bits (ProcessAudit
// names the bits), and whether the object has personal settings at all.
//
// A new object audits nothing and counts as valid: a read that finds no
// personal entry marks it not valid, and an update with data that is not
// valid drops the personal settings.
//
// JSON form (ElementDataJson): {"kind": "AuditElementData", "name",
// "properties", "successAudit": "0x...", "failAudit": "0x...", "valid": bool};
// the masks also as JSON numbers. A field left out reads as 0 (masks) or
// true (valid) and is not among givenFields().
class TESK_FRAMEWORK_EXPORT AuditElementData : public ElementData
{
public:
    AuditElementData() = default;
    explicit AuditElementData(QString name)
        : ElementData(std::move(name))
    {
    }
    AuditElementData(const AuditElementData &) = default;
    AuditElementData &operator=(const AuditElementData &) = default;

    QString kind() const override;
    ElementData *clone() const override;

    quint64 successAudit() const { return m_successAudit; }
    void setSuccessAudit(quint64 mask) { m_successAudit = mask; }
    quint64 failAudit() const { return m_failAudit; }
    void setFailAudit(quint64 mask) { m_failAudit = mask; }
    bool isValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }

    // The fields that data from a script gives (the JSON form may leave some
    // out, and a page keeps what it shows for those). All of them for data
    // made any other way.
    enum Field { SuccessAuditField = 0x1, FailAuditField = 0x2, ValidField = 0x4, AllFields = 0x7 };
    int givenFields() const { return m_givenFields; }
    void setGivenFields(int fields) { m_givenFields = fields; }

    // Registers the JSON form with ElementDataJson; done once when the
    // framework is loaded, and harmless to repeat.
    static void registerJson();

private:
    quint64 m_successAudit = 0;
    quint64 m_failAudit = 0;
    bool m_valid = true;
    int m_givenFields = AllFields;
};

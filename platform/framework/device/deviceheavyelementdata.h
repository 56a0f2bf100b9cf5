#pragma once

#include "devicelightelementdata.h"
#include "ruleheavyelementdata.h"

#include <QStringList>

// The full data of a device access control record as its page shows it:
// the light part, the description and expressions, the mandatory label
// (level and categories), the success and failure audit masks and the names
// of the rules that also apply.
class TESK_FRAMEWORK_EXPORT DeviceHeavyElementData : public DeviceLightElementData, public RuleHeavyElementData
{
public:
    DeviceHeavyElementData() = default;
    DeviceHeavyElementData(const DeviceHeavyElementData &) = default;
    DeviceHeavyElementData &operator=(const DeviceHeavyElementData &) = default;
    ~DeviceHeavyElementData() override;

    QString kind() const override;
    ElementData *clone() const override;

    int level() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    quint64 categories() const { return m_categories; }
    void setCategories(quint64 categories) { m_categories = categories; }
    quint64 successAudit() const { return m_successAudit; }
    void setSuccessAudit(quint64 mask) { m_successAudit = mask; }
    quint64 failAudit() const { return m_failAudit; }
    void setFailAudit(quint64 mask) { m_failAudit = mask; }

    QStringList rules() const { return m_rules; }
    QStringList &rules() { return m_rules; }
    void setRules(const QStringList &rules) { m_rules = rules; }

private:
    int m_level = 0;
    quint64 m_categories = 0;
    quint64 m_successAudit = 0;
    quint64 m_failAudit = 0;
    QStringList m_rules;
};

#pragma once

#include "rulelightelementdata.h"

#include <QList>

#include <memory>
#include <vector>

class ExpressionRecord;
class Record;

// The full data of a device access control rule as its page shows it: adds
// the description and the attribute expressions (ExpressionRecord rows,
// owned by the data).
class TESK_FRAMEWORK_EXPORT RuleHeavyElementData : public virtual RuleLightElementData
{
public:
    RuleHeavyElementData();
    RuleHeavyElementData(const RuleHeavyElementData &other);
    RuleHeavyElementData &operator=(const RuleHeavyElementData &other);
    ~RuleHeavyElementData() override;

    QString kind() const override;
    ElementData *clone() const override;

    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }

    // The expressions in order; the data keeps ownership.
    QList<Record *> expressions() const;
    // Takes ownership of record (null is ignored).
    void appendExpression(ExpressionRecord *record);
    void clearExpressions();

private:
    QString m_description;
    std::vector<std::unique_ptr<ExpressionRecord>> m_expressions;
};

/*
 * Keeps a rule's expressions as owned records and copies them deeply, so that two data objects
 * never share a record. Callers hand records over through appendExpression() and get plain
 * pointers back from expressions().
 */
#include "ruleheavyelementdata.h"

#include "expressionrecord.h"

RuleHeavyElementData::RuleHeavyElementData() = default;

// The base is named because it would otherwise be default-constructed, losing name and enabled
// state. As it is a virtual base, a class derived from this one must name it too.
RuleHeavyElementData::RuleHeavyElementData(const RuleHeavyElementData &other)
    : RuleLightElementData(other)
    , m_description(other.m_description)
{
    for (const std::unique_ptr<ExpressionRecord> &record : other.m_expressions)
        m_expressions.emplace_back(new ExpressionRecord(*record));
}

RuleHeavyElementData &RuleHeavyElementData::operator=(const RuleHeavyElementData &other)
{
    if (this == &other)
        return *this;
    RuleLightElementData::operator=(other);
    m_description = other.m_description;
    // The copies are complete before the swap; the old records are deleted when copies goes out of
    // scope.
    std::vector<std::unique_ptr<ExpressionRecord>> copies;
    for (const std::unique_ptr<ExpressionRecord> &record : other.m_expressions)
        copies.emplace_back(new ExpressionRecord(*record));
    m_expressions.swap(copies);
    return *this;
}

// Defined here because unique_ptr needs the complete ExpressionRecord to delete it, and the header
// only declares it.
RuleHeavyElementData::~RuleHeavyElementData() = default;

QString RuleHeavyElementData::kind() const
{
    return QStringLiteral("RuleHeavyElementData");
}

ElementData *RuleHeavyElementData::clone() const
{
    return new RuleHeavyElementData(*this);
}

// The pointers are valid only until the records are cleared, assigned over or destroyed with the
// data.
QList<Record *> RuleHeavyElementData::expressions() const
{
    QList<Record *> records;
    records.reserve(int(m_expressions.size()));
    for (const std::unique_ptr<ExpressionRecord> &record : m_expressions)
        records.append(record.get());
    return records;
}

void RuleHeavyElementData::appendExpression(ExpressionRecord *record)
{
    if (record)
        m_expressions.emplace_back(record);
}

void RuleHeavyElementData::clearExpressions()
{
    m_expressions.clear();
}

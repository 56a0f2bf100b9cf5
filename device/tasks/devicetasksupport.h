#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <string>

class AbstractTask;
class DeviceHeavyElementData;
class Element;
class RuleHeavyElementData;

namespace KLOV {
class Dev;
class Item;
class Rule;
} // namespace KLOV

// What the record and rule tasks share: the conversions between the
// console's data and the library's items, the log texts and the commit
// request of their after-runs.
namespace DeviceTaskSupport {

// Texts cross to the library as UTF-8.
std::string toStd(const QString &text);
QString fromStd(const std::string &text);
// A library exception's text, in the local 8-bit encoding.
QString exceptionText(const std::exception &error);
// A record save's error: the exception's text, the name clash in words.
QString recordSaveError(const std::exception &error);

// Fills a library record from the data: name, enabled, user, group, mode,
// description, the expressions (each ExpressionRecord's text, also appended
// to *expressionTexts), the level's low 8 bits, the categories, the low 32
// bits of the audit masks and the rule names.
void fillRecord(const DeviceHeavyElementData &data, KLOV::Dev *record, QStringList *expressionTexts);
// The same for a rule: name, enabled, description and expressions.
void fillRule(const RuleHeavyElementData &data, KLOV::Rule *rule, QStringList *expressionTexts);

// Appends the parsed expressions of item to data; each text that does not
// parse is left out and added to *errors ("Attribute is not valid: ..."),
// entries separated by line breaks.
void readExpressions(const KLOV::Item &item, RuleHeavyElementData *data, QString *errors);

// "%1 %2 %3:%4:%5 [%6] %7:%8 [%9]", the new-setting text of a record's log
// record.
QString recordText(const KLOV::Dev &record, const QStringList &expressionTexts);
// "off %1 :: [] : []" with the label of an empty record.
QString removedRecordText();
// "%1 [%2]", a rule's log text.
QString ruleText(bool enabled, const QStringList &expressionTexts);
// "off []".
QString removedRuleText();

// The after-run's commit request: when the task did not fail (or
// "paranoid" is on) and element offers the commit code, sends it.
void requestCommit(const AbstractTask &task, Element *element);

} // namespace DeviceTaskSupport

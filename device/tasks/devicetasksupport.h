#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <string>
#include <vector>

class AbstractTask;
class DeviceHeavyElementData;
class Element;
class RuleHeavyElementData;

namespace KLOV {
struct DamagedBlock;
class Dev;
class Item;
class Rule;
} // namespace KLOV

// What the record and rule tasks share: the conversions between the
// console's data and the library's items, the log texts and the commit
// request of their after-runs.
namespace DeviceTaskSupport {

// Texts cross to the library as UTF-8; a byte order mark at the start is
// kept as the character it is (Qt's decoder would drop it, and the name
// read back would no longer find its item).
std::string toStd(const QString &text);
QString fromStd(const std::string &text);

// Why a record or rule cannot be stored under name; empty when it can. A name must find its item again in
// every place that shows it: no invisible or format character (U+FEFF,
// U+200B, direction marks), no line or paragraph separator, no text the
// UTF-8 form does not give back as it is, no "/", which separates the
// names of a path to the item, and not the items' type name, which a path
// segment matches before any title.
QString nameProblem(const QString &name);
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

// The names of the stored records that name rule among their rules, in
// name order. Throws the library's exception when the records cannot be
// read.
QStringList recordsNamingRule(const std::string &rule);
// Why a rule that records still name is not removed or renamed: a commit
// would refuse every record that names a rule that is not stored. Empty
// when records is empty.
QString ruleInUseError(const QString &rule, const QStringList &records);

// Appends to item (and to *expressionTexts) the expressions of stored that
// do not parse. The read leaves them out of the page, so the page's data
// cannot carry them; an update keeps them as they are stored instead of
// dropping them.
void keepUnparsedExpressions(const KLOV::Item &stored, KLOV::Item *item, QStringList *expressionTexts);

// Appends the parsed expressions of item to data; each text that does not
// parse is left out and added to *errors ("Attribute is not valid: ..."),
// entries separated by line breaks.
void readExpressions(const KLOV::Item &item, RuleHeavyElementData *data, QString *errors);

// The warning of a list read that left damaged blocks of fileName out: one
// line per block (its line number and name), then that commits are refused
// until the file is mended. Empty when there are none.
QString damagedBlocksText(const std::vector<KLOV::DamagedBlock> &blocks, const std::string &fileName);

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

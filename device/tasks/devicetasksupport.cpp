/*
 * Translates between the console's element data and the KLOV library's items, and words the log
 * texts of the record and rule tasks. On a save, fillRecord() or fillRule() fills the library item
 * and collects the expression texts, which recordText() or ruleText() then prints. On a read,
 * readExpressions() goes the other way and gathers the texts that do not parse. After a change,
 * requestCommit() asks the element for a commit.
 */
#include "devicetasksupport.h"

#include "abstracttask.h"
#include "deviceheavyelementdata.h"
#include "element.h"
#include "expressionrecord.h"
#include "fileaudit.h"

#include <klov/dev.h>
#include <klov/rule.h>

#include <QObject>

#include <memory>

namespace DeviceTaskSupport {

std::string toStd(const QString &text)
{
    return text.toUtf8().toStdString();
}

QString fromStd(const std::string &text)
{
    // The length is passed along, so a null byte inside the text does not cut it short.
    return QString::fromUtf8(text.data(), int(text.size()));
}

QString exceptionText(const std::exception &error)
{
    return QString::fromLocal8Bit(error.what());
}

QString recordSaveError(const std::exception &error)
{
    const QString text = exceptionText(error);
    // The clash is recognised by the exception's exact text; any other text is passed on
    // unchanged.
    if (text == QLatin1String("SettingNameException"))
        return QObject::tr("Device access control record with the same name already exists.");
    return text;
}

namespace {

void fillItem(const RuleHeavyElementData &data, KLOV::Item *item, QStringList *expressionTexts)
{
    for (const Record *record : data.expressions()) {
        // Entries of another class are passed over in both places, so the item and the text list
        // gain the same expressions in the same order.
        const auto *expression = dynamic_cast<const ExpressionRecord *>(record);
        if (!expression)
            continue;
        const QString text = expression->toString();
        item->expressions().push_back(toStd(text));
        expressionTexts->append(text);
    }
}

} // namespace

// Plain values are overwritten, but expressions and rule names are appended. Start from an empty
// record and an empty text list, as the create task does, or old entries remain among the new
// ones.
void fillRecord(const DeviceHeavyElementData &data, KLOV::Dev *record, QStringList *expressionTexts)
{
    record->setName(toStd(data.name()));
    record->setEnabled(data.isEnabled());
    record->setUser(toStd(data.user()));
    record->setGroup(toStd(data.group()));
    record->setMode(data.mode());
    record->setDescription(toStd(data.description()));
    fillItem(data, record, expressionTexts);
    // A level of 261 (0x105) would be stored as 5.
    record->setLev(static_cast<unsigned char>(data.level() & 0xFF));
    record->setCat(static_cast<unsigned long>(data.categories()));
    record->setSuccAudit(static_cast<unsigned int>(data.successAudit() & 0xFFFFFFFFu));
    record->setFailAudit(static_cast<unsigned int>(data.failAudit() & 0xFFFFFFFFu));
    for (const QString &rule : data.rules())
        record->rules().push_back(toStd(rule));
}

void fillRule(const RuleHeavyElementData &data, KLOV::Rule *rule, QStringList *expressionTexts)
{
    rule->setName(toStd(data.name()));
    rule->setEnabled(data.isEnabled());
    rule->setDescription(toStd(data.description()));
    fillItem(data, rule, expressionTexts);
}

void readExpressions(const KLOV::Item &item, RuleHeavyElementData *data, QString *errors)
{
    for (const std::string &stored : item.expressions()) {
        const QString text = fromStd(stored);
        // A null result marks a text that does not parse. The loop goes on, so one bad expression
        // does not cost the item its others.
        if (ExpressionRecord *record = ExpressionRecord::fromString(text)) {
            data->appendExpression(record);
            continue;
        }
        if (!errors->isEmpty())
            errors->append(QLatin1Char('\n'));
        errors->append(QObject::tr("Attribute is not valid:\n\"%1\"").arg(text));
    }
}

QString recordText(const KLOV::Dev &record, const QStringList &expressionTexts)
{
    QStringList rules;
    for (const std::string &rule : record.rules())
        rules.append(fromStd(rule));
    // The mode is printed in octal: 432 appears as 660.
    const Audit *audit = FileAudit::instance();
    // One arg() call: a "%" in a name is never taken for a place holder.
    return QStringLiteral("%1 %2 %3:%4:%5 [%6] %7:%8 [%9]")
        .arg(record.isEnabled() ? QStringLiteral("on") : QStringLiteral("off"), fromStd(record.labelToString()),
             fromStd(record.user()), fromStd(record.group()), QString::number(record.mode(), 8),
             expressionTexts.join(QLatin1Char(';')), audit->auditToString(record.succAudit()),
             audit->auditToString(record.failAudit()), rules.join(QLatin1Char(';')));
}

QString removedRecordText()
{
    // A fresh Dev supplies the label. User, group and mode are left blank, so just the two colons
    // between them remain.
    return QStringLiteral("off %1 :: [] : []").arg(fromStd(KLOV::Dev().labelToString()));
}

QString ruleText(bool enabled, const QStringList &expressionTexts)
{
    return QStringLiteral("%1 [%2]").arg(enabled ? QStringLiteral("on") : QStringLiteral("off"),
                                         expressionTexts.join(QLatin1Char(';')));
}

QString removedRuleText()
{
    return QStringLiteral("off []");
}

void requestCommit(const AbstractTask &task, Element *element)
{
    if (!element)
        return;
    // The element is asked what it offers at this moment, so a list or node without the commit
    // code gets no request. With "paranoid" on, even a failed change is followed by a commit.
    if ((task.isParanoid() || task.status() != TaskStatus::Failed)
        && (element->availableOperations() & Operation::Commit))
        element->performOperation(Operation::Commit, nullptr, 0);
}

} // namespace DeviceTaskSupport

#include "devicetasksupport.h"

#include "abstracttask.h"
#include "deviceheavyelementdata.h"
#include "element.h"
#include "expressionrecord.h"
#include "fileaudit.h"

#include <klov/damagedblock.h>
#include <klov/dev.h>
#include <klov/devicesfile.h>
#include <klov/rule.h>

#include <QObject>

#include <algorithm>
#include <memory>
#include <mutex>

namespace DeviceTaskSupport {

std::string toStd(const QString &text)
{
    return text.toUtf8().toStdString();
}

QString fromStd(const std::string &text)
{
    static const char byteOrderMark[] = "\xEF\xBB\xBF";
    QString result;
    std::size_t start = 0;
    while (text.compare(start, 3, byteOrderMark) == 0) {
        result += QChar(0xFEFF);
        start += 3;
    }
    return result + QString::fromUtf8(text.data() + start, int(text.size() - start));
}

QString nameProblem(const QString &name)
{
    if (name.contains(QLatin1Char('/')))
        return QObject::tr("The name \"%1\" holds \"/\", which separates the names of a path to it.").arg(name);
    // A path segment matches a node's type before its title: a path to an
    // item of this name would find the first item of the list instead.
    if (name == QLatin1String("LocalDeviceDevice") || name == QLatin1String("LocalDeviceRule"))
        return QObject::tr("The name \"%1\" is the type of the list's items; a path to it would find another item.")
            .arg(name);
    if (fromStd(toStd(name)) != name)
        return QObject::tr("The name \"%1\" holds characters that cannot be stored as they are.").arg(name);
    for (const QChar c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Format || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph || c.isNonCharacter())
            return QObject::tr("The name \"%1\" holds the invisible character U+%2; a name must read as it is "
                               "shown.")
                .arg(name, QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
    }
    return QString();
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

QStringList recordsNamingRule(const std::string &rule)
{
    QStringList names;
    KLOV::DevicesFile &file = KLOV::DevicesFile::instance();
    std::lock_guard<KLOV::DevicesFile> hold(file);
    file.load();
    for (const auto &entry : file.table()) {
        const std::vector<std::string> &rules = entry.second->rules();
        if (std::find(rules.cbegin(), rules.cend(), rule) != rules.cend())
            names.append(fromStd(entry.first));
    }
    file.clearTable();
    return names;
}

QString ruleInUseError(const QString &rule, const QStringList &records)
{
    if (records.isEmpty())
        return QString();
    return QObject::tr("The device access control rule \"%1\" is named by the records \"%2\"; "
                       "take it out of them first.")
        .arg(rule, records.join(QStringLiteral("\", \"")));
}

void keepUnparsedExpressions(const KLOV::Item &stored, KLOV::Item *item, QStringList *expressionTexts)
{
    for (const std::string &text : stored.expressions()) {
        const std::unique_ptr<ExpressionRecord> parsed(ExpressionRecord::fromString(fromStd(text)));
        if (parsed)
            continue;
        item->expressions().push_back(text);
        expressionTexts->append(fromStd(text));
    }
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

QString damagedBlocksText(const std::vector<KLOV::DamagedBlock> &blocks, const std::string &fileName)
{
    if (blocks.empty())
        return QString();
    QStringList lines;
    const QString file = fromStd(fileName);
    for (const KLOV::DamagedBlock &block : blocks) {
        const QString line = QString::number(block.line);
        lines.append(
            block.name.empty()
                ? QObject::tr("Line %1 of %2: a block without a name is damaged; it is not shown.").arg(line, file)
                : QObject::tr("Line %1 of %2: the block \"%3\" is damaged; it is not shown.")
                      .arg(line, file, fromStd(block.name)));
    }
    lines.append(QObject::tr("No commit is made until the damaged blocks are mended or removed."));
    return lines.join(QLatin1Char('\n'));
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

#pragma once

#include "devicetasksupport.h"
#include "localdevicedeviceelement.h"
#include "localdeviceruleelement.h"

#include "deviceheavyelementdata.h"
#include "devicelightelementdata.h"
#include "mlog.h"
#include "ruleheavyelementdata.h"
#include "rulelightelementdata.h"

#include <klov/dev.h>
#include <klov/devicesfile.h>
#include <klov/rule.h>
#include <klov/rulesfile.h>

#include <QString>
#include <QStringList>

#include <exception>

// The two kinds of device access items, records and rules, as the item
// tasks (DeviceItemCreateTask and the others) see them: the library's file
// and item classes, the data kinds, the node class, the log type, the fill
// and text functions and the texts. A task of the Parts' names is its
// operation's base for one of these kinds.
//
// The texts are marked for lupdate in the context "QObject", in which the
// tasks translate them.

struct DeviceRecordKind
{
    using Item = KLOV::Dev;
    using File = KLOV::DevicesFile;
    using Heavy = DeviceHeavyElementData;
    using Light = DeviceLightElementData;
    using Node = LocalDeviceDeviceElement;
    static constexpr MLog::MLogLogType logType = MLog::DeviceAccessRecords;

    static constexpr const char *createText = QT_TRANSLATE_NOOP("QObject", "Create device access control record");
    static constexpr const char *updateText = QT_TRANSLATE_NOOP("QObject", "Update device access control record");
    static constexpr const char *removeText = QT_TRANSLATE_NOOP("QObject", "Remove device access control record");
    static constexpr const char *readText = QT_TRANSLATE_NOOP("QObject", "Read device access control record");
    static constexpr const char *listReadText = QT_TRANSLATE_NOOP("QObject", "Read device access control records");
    static constexpr const char *notExistsText
        = QT_TRANSLATE_NOOP("QObject", "Device access control record \"%1\" not exists");

    static void fill(const Heavy &data, Item *item, QStringList *expressions)
    {
        DeviceTaskSupport::fillRecord(data, item, expressions);
    }
    static QString text(const Item &item, const QStringList &expressions)
    {
        return DeviceTaskSupport::recordText(item, expressions);
    }
    static QString removedText() { return DeviceTaskSupport::removedRecordText(); }
    // Why a save failed, in the words the record page uses.
    static QString saveError(const std::exception &error) { return DeviceTaskSupport::recordSaveError(error); }
    // Why the stored item may not lose its name (a rename or a removal):
    // nothing names a record.
    static QString namedBy(const QString &) { return QString(); }

    // What the records list shows of a stored record.
    static void loadLight(const Item &record, Light *data)
    {
        using DeviceTaskSupport::fromStd;
        data->setName(fromStd(record.name()));
        data->setEnabled(record.isEnabled());
        data->setUser(fromStd(record.user()));
        data->setGroup(fromStd(record.group()));
        data->setMode(record.mode());
    }

    // The stored item's fields into the data (the light part is the node's).
    static void load(const Item &record, Heavy *data, QString *errors)
    {
        using DeviceTaskSupport::fromStd;
        data->setEnabled(record.isEnabled());
        data->setDescription(fromStd(record.description()));
        data->setUser(fromStd(record.user()));
        data->setGroup(fromStd(record.group()));
        data->setMode(record.mode());
        data->setLevel(record.lev());
        data->setCategories(record.cat());
        data->setSuccessAudit(record.succAudit());
        data->setFailAudit(record.failAudit());
        data->clearExpressions();
        DeviceTaskSupport::readExpressions(record, data, errors);
        data->rules().clear();
        for (const std::string &rule : record.rules())
            data->rules().append(fromStd(rule));
    }
};

struct DeviceRuleKind
{
    using Item = KLOV::Rule;
    using File = KLOV::RulesFile;
    using Heavy = RuleHeavyElementData;
    using Light = RuleLightElementData;
    using Node = LocalDeviceRuleElement;
    static constexpr MLog::MLogLogType logType = MLog::DeviceAccessRules;

    static constexpr const char *createText = QT_TRANSLATE_NOOP("QObject", "Create device access control rule");
    static constexpr const char *updateText = QT_TRANSLATE_NOOP("QObject", "Update device access control rule");
    static constexpr const char *removeText = QT_TRANSLATE_NOOP("QObject", "Remove device access control rule");
    static constexpr const char *readText = QT_TRANSLATE_NOOP("QObject", "Read device access control rule");
    static constexpr const char *listReadText = QT_TRANSLATE_NOOP("QObject", "Read device access control rules");
    static constexpr const char *notExistsText
        = QT_TRANSLATE_NOOP("QObject", "Device access control rule \"%1\" not exists");

    static void fill(const Heavy &data, Item *item, QStringList *expressions)
    {
        DeviceTaskSupport::fillRule(data, item, expressions);
    }
    static QString text(const Item &item, const QStringList &expressions)
    {
        return DeviceTaskSupport::ruleText(item.isEnabled(), expressions);
    }
    static QString removedText() { return DeviceTaskSupport::removedRuleText(); }
    static QString saveError(const std::exception &error) { return DeviceTaskSupport::exceptionText(error); }
    // Records that name the rule would make every later commit fail.
    static QString namedBy(const QString &name)
    {
        using namespace DeviceTaskSupport;
        return ruleInUseError(name, recordsNamingRule(toStd(name)));
    }

    // What the rules list shows of a stored rule.
    static void loadLight(const Item &rule, Light *data)
    {
        data->setName(DeviceTaskSupport::fromStd(rule.name()));
        data->setEnabled(rule.isEnabled());
    }

    static void load(const Item &rule, Heavy *data, QString *errors)
    {
        using DeviceTaskSupport::fromStd;
        data->setName(fromStd(rule.name()));
        data->setEnabled(rule.isEnabled());
        data->setDescription(fromStd(rule.description()));
        data->clearExpressions();
        DeviceTaskSupport::readExpressions(rule, data, errors);
    }
};

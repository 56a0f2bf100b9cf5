/*
 * Builds what the device tests run on: files under a temporary root, a module that notes its
 * requests, and sample data. DeviceTestTree creates its rules and devices lists with one access
 * predicate, and nodes added later take theirs from the list they join. Requests pass through
 * RecordingModule::performOperation into one list, from which commitRequests() picks out the
 * commits. recordData() and ruleData() return heavy data, which the add functions reduce to the
 * light part for a node.
 */
#include "devicetestsupport.h"

#include "expressionrecord.h"
#include "localdevicedeviceelement.h"
#include "localdevicedeviceselement.h"
#include "localdeviceruleelement.h"
#include "localdeviceruleselement.h"
#include "systemroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const QString DeviceTestRoot::devicesFile = QStringLiteral("/var/lib/klov/devices");
const QString DeviceTestRoot::rulesFile = QStringLiteral("/var/lib/klov/rules");
const QString DeviceTestRoot::logFile = QStringLiteral("/var/log/tesk/user-actions.log");

// The mode is set after the write because setPermissions needs an existing file; a failed write
// skips that step and gives false. The result is 0750: full access for the owner, read and run for
// the group, nothing for others.
bool DeviceTestRoot::installProgram(const QString &absolute, const QByteArray &script)
{
    return setContent(absolute, script)
           && QFile::setPermissions(path(absolute), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                        | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                        | QFileDevice::ExeGroup);
}

QList<MLog::Record> DeviceTestRoot::logRecords()
{
    return MLog::instance()->records();
}

namespace {

bool editableAccess(const Module &)
{
    return true;
}

bool readOnlyAccess(const Module &)
{
    return false;
}

} // namespace

DeviceTestTree::RecordingModule::RecordingModule()
    : Module(QStringLiteral("LocalDeviceModule"), nullptr)
{
}

void DeviceTestTree::RecordingModule::performOperation(ContextOperation *context, OperationType code, ElementData *data,
                                                       int flag)
{
    // Noted before the base handles it, so the list keeps the order of arrival even if handling
    // leads to further requests. A null context is stored with an empty type.
    requests.append({context ? context->elementType() : QString(), code});
    Module::performOperation(context, code, data, flag);
}

DeviceTestTree::DeviceTestTree(bool paranoid, bool editable)
{
    module.setData(QStringLiteral("paranoid"), paranoid);
    const AccessPredicate access = editable ? &editableAccess : &readOnlyAccess;
    rules = new LocalDeviceRulesElement(&module, access);
    devices = new LocalDeviceDevicesElement(&module, access);
    module.appendElement(rules);
    module.appendElement(devices);
}

DeviceTestTree::~DeviceTestTree() = default;

QStringList DeviceTestTree::commitRequests() const
{
    QStringList types;
    for (const auto &request : module.requests) {
        if (request.second == Operation::Commit)
            types.append(request.first);
    }
    return types;
}

Element *DeviceTestTree::addRecordNode(const DeviceLightElementData &data)
{
    auto *node = new LocalDeviceDeviceElement(&module, devices->accessPredicate());
    node->setTitle(data.name());
    // Copying into a DeviceLightElementData drops the heavy part when a caller passes the result
    // of recordData().
    node->setElementData(new DeviceLightElementData(data));
    devices->append(node);
    return node;
}

Element *DeviceTestTree::addRuleNode(const RuleLightElementData &data)
{
    auto *node = new LocalDeviceRuleElement(&module, rules->accessPredicate());
    node->setTitle(data.name());
    node->setElementData(new RuleLightElementData(data));
    rules->append(node);
    return node;
}

DeviceHeavyElementData recordData(const QString &name, const QStringList &expressions, const QStringList &rules)
{
    DeviceHeavyElementData data;
    data.setName(name);
    data.setEnabled(true);
    data.setGroup(QStringLiteral("plugdev"));
    data.setMode(0660);
    for (const QString &text : expressions)
        data.appendExpression(ExpressionRecord::fromString(text));
    data.setRules(rules);
    return data;
}

RuleHeavyElementData ruleData(const QString &name, bool enabled, const QStringList &expressions)
{
    RuleHeavyElementData data;
    data.setName(name);
    data.setEnabled(enabled);
    for (const QString &text : expressions)
        data.appendExpression(ExpressionRecord::fromString(text));
    return data;
}

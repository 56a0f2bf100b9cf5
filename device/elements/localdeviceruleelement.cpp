/*
 * Presents one rule in the tree: the caption comes from the title, the icon from the enabled flag
 * in its light data, and the operations from the base class with the helper's commit handling on
 * top.
 */
#include "localdeviceruleelement.h"

#include "captiontemplate.h"
#include "deviceelementsupport.h"
#include "deviceicons.h"
#include "rulelightelementdata.h"

LocalDeviceRuleElement::LocalDeviceRuleElement(Module *module, AccessPredicate access)
    : DeviceRuleElement(module, access)
{
    setOperationType(QStringLiteral("LocalDeviceRule"));
}

LocalDeviceRuleElement::~LocalDeviceRuleElement() = default;

QString LocalDeviceRuleElement::caption() const
{
    // Built once, on the first call; the title is put in at each call, so a renamed rule gets a
    // fresh caption.
    static const CaptionTemplate text(staticMetaObject.className(), QT_TR_NOOP("Device access control rule: %1"));
    return text.arg(title());
}

QVariant LocalDeviceRuleElement::data(int column, int role) const
{
    // Without light data the enabled state is unknown, so no icon is chosen here.
    if (const RuleLightElementData *item = ruleLightElementData()) {
        const char *key = item->isEnabled() ? DeviceIcons::RuleOn : DeviceIcons::RuleOff;
        const QVariant icon = DeviceElementSupport::icon(column, role, 2, key);
        if (icon.isValid())
            return icon;
    }
    return DeviceRuleElement::data(column, role);
}

OperationType LocalDeviceRuleElement::availableOperations() const
{
    return DeviceElementSupport::withCommit(*this, DeviceRuleElement::availableOperations());
}

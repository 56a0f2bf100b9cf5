#include "localmaclevelelement.h"

#include "captiontemplate.h"
#include "macelementsupport.h"
#include "macicons.h"

LocalMacLevelElement::LocalMacLevelElement(Module *module, AccessPredicate access)
    : MacLevelElement(module, access)
{
    setOperationType(QStringLiteral("LocalMacLevel"));
}

LocalMacLevelElement::~LocalMacLevelElement() = default;

QVariant LocalMacLevelElement::data(int column, int role) const
{
    const QVariant icon = MacElementSupport::icon(column, role, 2, MacIcons::Level);
    return icon.isValid() ? icon : MacLevelElement::data(column, role);
}

QString LocalMacLevelElement::questionForRemove() const
{
    static const QString question
        = tr("The element could be used in mandatory access control!\nDo you really want to remove this element?");
    return question;
}

OperationType LocalMacLevelElement::availableOperations() const
{
    // The answer follows the state planned for the next boot: with WillBeEnabled the base's
    // operations already apply, with WillBeDisabled they no longer do.
    if (!MacElementSupport::isMacEnabled())
        return Operation::ReadElement;
    return MacLevelElement::availableOperations();
}

QString LocalMacLevelElement::caption() const
{
    const MacElementData *mac = macElementData();
    static const CaptionTemplate text(staticMetaObject.className(), QT_TR_NOOP("MAC level: %1:%2"));
    return text.arg(title(), mac ? mac->synonym() : QString());
}

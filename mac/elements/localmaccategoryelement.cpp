#include "localmaccategoryelement.h"

#include "captiontemplate.h"
#include "macelementsupport.h"
#include "macicons.h"

LocalMacCategoryElement::LocalMacCategoryElement(Module *module, AccessPredicate access)
    : MacCategoryElement(module, access)
{
    setOperationType(QStringLiteral("LocalMacCategory"));
}

LocalMacCategoryElement::~LocalMacCategoryElement() = default;

QVariant LocalMacCategoryElement::data(int column, int role) const
{
    // An invalid variant means that no icon was asked for here, for instance in column 2 or for
    // the display role, and the base answers instead.
    const QVariant icon = MacElementSupport::icon(column, role, 2, MacIcons::Category);
    return icon.isValid() ? icon : MacCategoryElement::data(column, role);
}

QString LocalMacCategoryElement::questionForRemove() const
{
    static const QString question
        = tr("The element could be used in mandatory access control!\nDo you really want to remove this element?");
    return question;
}

OperationType LocalMacCategoryElement::availableOperations() const
{
    if (!MacElementSupport::isMacEnabled())
        return Operation::ReadElement;
    return MacCategoryElement::availableOperations();
}

QString LocalMacCategoryElement::caption() const
{
    // May be null; the caption then ends after the second colon, so title 3 gives "MAC category:
    // 3:".
    const MacElementData *mac = macElementData();
    static const CaptionTemplate text(staticMetaObject.className(), QT_TR_NOOP("MAC category: %1:%2"));
    return text.arg(title(), mac ? mac->synonym() : QString());
}

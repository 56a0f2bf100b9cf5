/*
 * Presents one integrity level with its icon and caption; unlike the category and level items, it
 * leaves the removal question and the operations to its base.
 */
#include "localmacilevelelement.h"

#include "captiontemplate.h"
#include "macelementsupport.h"
#include "macicons.h"

LocalMacILevelElement::LocalMacILevelElement(Module *module, AccessPredicate access)
    : MacILevelElement(module, access)
{
    setOperationType(QStringLiteral("LocalMacILevel"));
}

LocalMacILevelElement::~LocalMacILevelElement() = default;

QVariant LocalMacILevelElement::data(int column, int role) const
{
    const QVariant icon = MacElementSupport::icon(column, role, 2, MacIcons::ILevel);
    return icon.isValid() ? icon : MacILevelElement::data(column, role);
}

QString LocalMacILevelElement::caption() const
{
    const MacElementData *mac = macElementData();
    // Built once and reused; the class name is the translation context under which QT_TR_NOOP text
    // is collected.
    static const CaptionTemplate text(staticMetaObject.className(), QT_TR_NOOP("MIC integrity level: %1:%2"));
    return text.arg(title(), mac ? mac->synonym() : QString());
}

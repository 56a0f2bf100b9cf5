/*
 * Presents a user's MAC label node, with a fixed short text and icon in the first column and a
 * caption that carries the title.
 */
#include "localusermacelement.h"

#include "captiontemplate.h"
#include "macelementsupport.h"
#include "macicons.h"

LocalUserMacElement::LocalUserMacElement(Module *module, AccessPredicate access)
    : SupplementElement(module, access)
{
    setOperationType(QStringLiteral("LocalUserMac"));
}

LocalUserMacElement::~LocalUserMacElement() = default;

QVariant LocalUserMacElement::data(int column, int role) const
{
    // Goes first, but cannot hide the text below: for the display and tool tip roles icon()
    // returns an invalid variant.
    const QVariant icon = MacElementSupport::icon(column, role, 1, MacIcons::MacUser);
    if (icon.isValid())
        return icon;
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return tr("MAIC");
    return SupplementElement::data(column, role);
}

QString LocalUserMacElement::caption() const
{
    static const CaptionTemplate text(staticMetaObject.className(), QT_TR_NOOP("MAC label user: %1"));
    return text.arg(title());
}

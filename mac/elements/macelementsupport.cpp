#include "macelementsupport.h"

#include "element.h"
#include "elementwidget.h"
#include "iconset.h"
#include "mackernel.h"
#include "module.h"
#include "orvelsafepolicy.h"

QVariant MacElementSupport::icon(int column, int role, int columns, const char *key)
{
    // With a count of 2, columns 0 and 1 pass and column 2 does not.
    if (column < 0 || column >= columns)
        return QVariant();
    if (role != Qt::DecorationRole && role != ElementRole::SecondDecorationRole)
        return QVariant();
    return IconSet::currentIcon(QString::fromLatin1(key));
}

bool MacElementSupport::isMacEnabled()
{
    // True for Enabled and WillBeEnabled, false for the other states, Error included; the first
    // call in the process may wait for the control program to run.
    return Mac::MacKernel::instance()->isEnabled();
}

bool MacElementSupport::isMicEnabled()
{
    return OrvelSafepolicy::isEnabled(QStringLiteral("orvel-mic-control"));
}

ElementWidget *MacElementSupport::listPage(const Element *list, ElementWidgetRole role, const QString &itemType,
                                           bool enabled)
{
    const Module *module = list->module();
    if (!module)
        return nullptr;
    ElementWidget *page = module->elementWidget(role == ViewEditRole ? list->operationType() : itemType);
    if (page)
        page->setEnabled(enabled);
    return page;
}

bool MacElementSupport::hasListPage(const Element *list, ElementWidgetRole role, const QString &itemType)
{
    const Module *module = list->module();
    return module && module->hasElementWidget(role == ViewEditRole ? list->operationType() : itemType);
}

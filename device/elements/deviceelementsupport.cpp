#include "deviceelementsupport.h"

#include "deviceicons.h"

#include "element.h"
#include "module.h"

namespace DeviceElementSupport {

QVariant icon(int column, int role, int columns, const char *key)
{
    // With columns 2, columns 0 and 1 get the icon, while 2 and -1 do not.
    if ((role == Qt::DecorationRole || role == ElementRole::SecondDecorationRole) && column >= 0 && column < columns)
        return DeviceIcons::icon(key);
    return QVariant();
}

OperationType withCommit(const Element &element, OperationType base)
{
    return element.isEditable() ? base | Operation::Commit : base;
}

ElementWidget *listPage(const Element &list, ElementWidgetRole role, const QString &itemType)
{
    if (!list.module())
        return nullptr;
    return list.module()->elementWidget(role == ViewEditRole ? list.operationType() : itemType);
}

bool hasListPage(const Element &list, ElementWidgetRole role, const QString &itemType)
{
    return list.module() && list.module()->hasElementWidget(role == ViewEditRole ? list.operationType() : itemType);
}

} // namespace DeviceElementSupport

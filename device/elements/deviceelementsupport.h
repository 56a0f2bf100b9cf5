#pragma once

#include "operationtype.h"

#include <QVariant>

class Element;
class ElementWidget;

// What the device plug-in's elements share.
namespace DeviceElementSupport {

// The icon of key when role asks for one (the decoration role or the
// console's second icon role) in a column below columns; else an invalid
// variant, and the caller asks its base.
QVariant icon(int column, int role, int columns, const char *key);

// The base's operations plus the commit code while the element is editable.
OperationType withCommit(const Element &element, OperationType base);

// A list's page for role: the list page registered under the list's own
// type for the view role, the item page (itemType) for any other role.
ElementWidget *listPage(const Element &list, ElementWidgetRole role, const QString &itemType);
// Whether listPage() gives a page, without making it.
bool hasListPage(const Element &list, ElementWidgetRole role, const QString &itemType);

} // namespace DeviceElementSupport

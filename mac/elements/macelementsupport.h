#pragma once

#include "operationtype.h"

#include <QVariant>

class Element;
class ElementWidget;

// What the MAC elements share: their icons, the MAC switch they follow and
// the pages their lists hand out.
class MacElementSupport
{
public:
    // The icon of key when role asks for an icon (the decoration role or the
    // console's second icon role) in a column below columns; else an invalid
    // variant, and the caller asks its base.
    static QVariant icon(int column, int role, int columns, const char *key);

    // Whether mandatory access control is on (asked at every call).
    static bool isMacEnabled();
    // Whether integrity control is on in the running system.
    static bool isMicEnabled();

    // The page a list hands out for role: its own list page for the view
    // role, else the page of one item (itemType). The page is enabled or
    // disabled first; null when the module has no such page.
    static ElementWidget *listPage(const Element *list, ElementWidgetRole role, const QString &itemType, bool enabled);
    // Whether listPage() gives a page, without making it.
    static bool hasListPage(const Element *list, ElementWidgetRole role, const QString &itemType);
};

#include "capabilitieselementicon.h"

#include "iconset.h"
#include "operationtype.h"

QVariant capabilitiesElementIcon(int column, int role, int columns, const char *key)
{
    if (column < 0 || column >= columns)
        return QVariant();
    if (role != Qt::DecorationRole && role != ElementRole::SecondDecorationRole)
        return QVariant();
    return IconSet::currentIcon(QString::fromLatin1(key));
}

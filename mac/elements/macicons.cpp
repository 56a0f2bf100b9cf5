/*
 * Registers an icon name under each key the elements ask for; ILevels and Levels share a name, as
 * do ILevel and Level, but stay separate entries.
 */
#include "macicons.h"

MacIcons::MacIcons()
    : IconSet({
        {MacAttributes, QStringLiteral("tesk-mac-attributes")},
        {Categories, QStringLiteral("tesk-categories")},
        {Levels, QStringLiteral("tesk-levels")},
        {ILevels, QStringLiteral("tesk-levels")},
        {ILevel, QStringLiteral("tesk-level")},
        {MacUser, QStringLiteral("tesk-mac-user")},
        {SecurityMac, QStringLiteral("security-mac")},
        {Category, QStringLiteral("tesk-category"), true},
        {Level, QStringLiteral("tesk-level"), true},
    })
{
}

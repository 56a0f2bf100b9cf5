/*
 * Maps keys to theme names and caches the icons made from them. The constructor fills the cache
 * except for onFirstUse entries, which icon() adds when asked. A file-level pointer names the
 * current set, and each set remembers the one before it.
 */
#include "iconset.h"

namespace {
const IconSet *theCurrentSet = nullptr;
}

IconSet::IconSet(std::initializer_list<Entry> entries)
    : m_previous(theCurrentSet)
{
    for (const Entry &entry : entries) {
        m_themeNames.insert(entry.key, entry.themeName);
        if (!entry.onFirstUse)
            m_icons.insert(entry.key, QIcon::fromTheme(entry.themeName));
    }
    theCurrentSet = this;
}

IconSet::~IconSet()
{
    if (theCurrentSet == this)
        theCurrentSet = m_previous;
}

QIcon IconSet::icon(const QString &key) const
{
    const auto made = m_icons.constFind(key);
    if (made != m_icons.constEnd())
        return made.value();
    const auto themeName = m_themeNames.constFind(key);
    if (themeName == m_themeNames.constEnd())
        return QIcon();
    // Caching here makes a const call write to the hash, and isMade() turns true for the key.
    return m_icons.insert(key, QIcon::fromTheme(themeName.value())).value();
}

bool IconSet::contains(const QString &key) const
{
    return m_themeNames.contains(key);
}

QString IconSet::themeName(const QString &key) const
{
    return m_themeNames.value(key);
}

bool IconSet::isMade(const QString &key) const
{
    return m_icons.contains(key);
}

const IconSet *IconSet::current()
{
    return theCurrentSet;
}

QIcon IconSet::currentIcon(const QString &key)
{
    return theCurrentSet ? theCurrentSet->icon(key) : QIcon();
}

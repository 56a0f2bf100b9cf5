#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

#include <initializer_list>

// The process-wide icons of a deliverable, taken from the desktop icon theme
// (QIcon::fromTheme) and handed out by key.
//
// A deliverable keeps one set as a static object of its module, so the icons
// are made while the library is loaded and destroyed when it is unloaded.
// Each deliverable links its own copy of the frame, so current() is the set of
// the deliverable asking. Entries marked onFirstUse are made by the first
// icon() call for them.
//
// Icons are GUI objects: use the set from the GUI thread only.
class IconSet
{
public:
    struct Entry
    {
        QString key;       // the name elements ask for
        QString themeName; // the desktop theme name of the icon
        bool onFirstUse = false;
    };

    explicit IconSet(std::initializer_list<Entry> entries);
    ~IconSet();

    IconSet(const IconSet &) = delete;
    IconSet &operator=(const IconSet &) = delete;

    // The icon of key; a null icon for a key the set does not hold.
    QIcon icon(const QString &key) const;
    bool contains(const QString &key) const;
    // The theme name of key's icon, empty for an unknown key.
    QString themeName(const QString &key) const;
    // Whether the icon of key exists already (entries made on first use do
    // not until asked for).
    bool isMade(const QString &key) const;

    // The set of this deliverable while it lives, else null. A set made
    // while another lives takes over until it is destroyed.
    static const IconSet *current();
    // current()->icon(key), or a null icon when there is no set.
    static QIcon currentIcon(const QString &key);

private:
    const IconSet *m_previous;
    QHash<QString, QString> m_themeNames;
    // Filled lazily for the entries made on first use.
    mutable QHash<QString, QIcon> m_icons;
};

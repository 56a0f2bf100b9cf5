#pragma once

#include "dbhandle.h"
#include "digit.h"
#include "localmaccategoryelement.h"
#include "localmaclevelelement.h"
#include "mactasksupport.h"
#include "userlistreader.h"

#include <velcor/mic.h>
#include <velcor/qim.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class AbstractTask;

// The two families of MAC items, categories and levels, as the item tasks
// (MacItemCreateTask and the others) see them: the database calls, the key
// an entry is stored under, the node class and the texts. A task of the
// Parts' names is its operation's base for one of these kinds.
//
// The texts are marked for lupdate in the context "QObject", in which the
// tasks translate them.

struct MacCategoryFamily
{
    using Db = catdb_t;
    using Entry = catent;
    using Handle = MacTaskSupport::CatDb;
    using Iteration = DbIteration<catdb_t, endcatent_r>;
    using EntryGuard = DbEntry<catent, freecatent_r>;
    using Key = std::uint64_t;
    using Node = LocalMacCategoryElement;

    static constexpr const char *createText = QT_TRANSLATE_NOOP("QObject", "Create MAC category");
    static constexpr const char *updateText = QT_TRANSLATE_NOOP("QObject", "Update MAC category");
    static constexpr const char *removeText = QT_TRANSLATE_NOOP("QObject", "Remove MAC category");
    static constexpr const char *readText = QT_TRANSLATE_NOOP("QObject", "Read MAC category");
    static constexpr const char *readListText = QT_TRANSLATE_NOOP("QObject", "Read MAC categories");
    static constexpr const char *nameTakenText = QT_TRANSLATE_NOOP("QObject", "Category name \"%1\" already exists");
    static constexpr const char *keyTakenText = QT_TRANSLATE_NOOP("QObject", "Category digit \"%1\" already exists");
    static constexpr const char *notExistsText = QT_TRANSLATE_NOOP("QObject", "Category \"%1\" not exists");
    static constexpr const char *openFailedText = QT_TRANSLATE_NOOP("QObject", "opencatdb_r() == 0\n%1");
    static constexpr const char *removeFailedText = QT_TRANSLATE_NOOP("QObject", "rmcatnam_r() != 0\n%1");
    // No follow-up program after a change.
    static constexpr bool setsUpLabels = false;

    static Db *open() { return opencatdb_r(); }
    static Entry *next(Db *db) { return getcatent_r(db); }
    static int remove(Db *db, const char *name) { return rmcatnam_r(db, name); }
    static QString lockFile() { return MacTaskSupport::categoryLockFile(); }
    static bool start(AbstractTask *task, Handle &db) { return MacTaskSupport::startCategories(task, db); }
    static bool put(AbstractTask *task, Handle &db, bool nameFits, const QByteArray &name, Key key)
    {
        return MacTaskSupport::putCategory(task, db, nameFits, name, key);
    }

    static Key key(int value) { return MacTaskSupport::categoryMask(value); }
    static Key entryKey(const Entry &entry) { return entry.mask; }
    // A new category is named by its digit.
    static void nameNew(MacElementData *item) { item->setName(QString::number(item->value())); }
    static QString newTitle(const MacElementData &item) { return item.name(); }
    static MallocText text(const MacElementData &item) { return MallocText(qim_cat_get_text(key(item.value()), 0)); }
    // The message names the mask, 2 to the power of the digit.
    static QString notExistsArgument(const MacElementData &item) { return QString::number(key(item.value())); }

    // The list read: which entries are items, their value and their users.
    using UsersIndex = std::vector<QStringList>;
    static UsersIndex usersIndex(const UserListReader &users) { return users.usersByCategory(); }
    static bool isItem(const Entry &entry) { return entry.mask != 0; }
    static int value(const Entry &entry) { return digit(entry.mask); }
    static QStringList users(const Entry &entry, int value, const UsersIndex &index, const UserListReader &users)
    {
        const bool oneBit = (entry.mask & (entry.mask - 1)) == 0;
        return oneBit ? index[std::size_t(value)] : users.usersOfCategories(entry.mask);
    }
};

struct MacLevelFamily
{
    using Db = levdb_t;
    using Entry = levent;
    using Handle = MacTaskSupport::LevDb;
    using Iteration = DbIteration<levdb_t, endlevent_r>;
    using EntryGuard = DbEntry<levent, freelevent_r>;
    using Key = std::uint8_t;
    using Node = LocalMacLevelElement;

    static constexpr const char *createText = QT_TRANSLATE_NOOP("QObject", "Create MAC level");
    static constexpr const char *updateText = QT_TRANSLATE_NOOP("QObject", "Update MAC Level");
    static constexpr const char *removeText = QT_TRANSLATE_NOOP("QObject", "Remove MAC level");
    static constexpr const char *readText = QT_TRANSLATE_NOOP("QObject", "Read MAC level");
    static constexpr const char *readListText = QT_TRANSLATE_NOOP("QObject", "Read MAC levels");
    static constexpr const char *nameTakenText = QT_TRANSLATE_NOOP("QObject", "Level name \"%1\" already exists");
    static constexpr const char *keyTakenText = QT_TRANSLATE_NOOP("QObject", "Level value \"%1\" already exists");
    static constexpr const char *notExistsText = QT_TRANSLATE_NOOP("QObject", "Level \"%1\" not exists");
    static constexpr const char *openFailedText = QT_TRANSLATE_NOOP("QObject", "openlevdb_r() == 0\n%1");
    static constexpr const char *removeFailedText = QT_TRANSLATE_NOOP("QObject", "rmlevnam_r() != 0\n%1");
    // The file system labels are set up again ("/usr/sbin/qim-init-fs")
    // after a level is created or removed.
    static constexpr bool setsUpLabels = true;

    static Db *open() { return openlevdb_r(); }
    static Entry *next(Db *db) { return getlevent_r(db); }
    static int remove(Db *db, const char *name) { return rmlevnam_r(db, name); }
    static QString lockFile() { return MacTaskSupport::levelLockFile(); }
    static bool start(AbstractTask *task, Handle &db) { return MacTaskSupport::startLevels(task, db); }
    static bool put(AbstractTask *task, Handle &db, bool nameFits, const QByteArray &name, Key key)
    {
        return MacTaskSupport::putLevel(task, db, nameFits, name, key);
    }

    // Compared as stored: the put writes the value's 8 bits, so a value that
    // wraps onto a stored level must not replace it.
    static Key key(int value) { return MacTaskSupport::levelByte(value); }
    static Key entryKey(const Entry &entry) { return entry.level; }
    static void nameNew(MacElementData *) { }
    // The page may leave the name empty: the node is then titled with the
    // level's number, as the list read titles it.
    static QString newTitle(const MacElementData &item)
    {
        return item.name().isEmpty() ? QString::number(item.value()) : item.name();
    }
    static MallocText text(const MacElementData &item) { return MallocText(qim_lev_get_text(key(item.value()), 0)); }
    static QString notExistsArgument(const MacElementData &item) { return QString::number(item.value()); }

    using UsersIndex = std::vector<QStringList>;
    static UsersIndex usersIndex(const UserListReader &users) { return users.usersByLevel(); }
    static bool isItem(const Entry &) { return true; }
    static int value(const Entry &entry) { return entry.level; }
    static QStringList users(const Entry &entry, int, const UsersIndex &index, const UserListReader &)
    {
        return index[entry.level];
    }
};

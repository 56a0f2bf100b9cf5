/*
 * Stores a user's label range and maximum integrity level in two databases, then adjusts the users
 * lists of the loaded items. The run holds the account lock, puts and logs the label entry, and
 * goes on to the integrity entry only if the label was stored. m_labelStored carries that outcome
 * to afterRun, so the lists change even when the integrity part fails. The lists are worked out
 * from the task's data with the same narrowing as the put, not read back from the database.
 */
#include "localusermacupdatetask.h"

#include "accountlock.h"
#include "dbhandle.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"
#include "mlog.h"
#include "module.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

using namespace MacTaskSupport;

namespace {

// "minLevel:maxLevel:0xminCategories:0xmaxCategories", from the entry as
// it was handed to the library.
QString labelLogText(const macent &entry)
{
    // Levels are decimal and masks hexadecimal: levels 0 to 2, with no minimum categories and
    // maximum categories 0 and 2, give "0:2:0x0:0x5".
    return QStringLiteral("%1:%2:0x%3:0x%4")
        .arg(entry.min.level)
        .arg(entry.max.level)
        .arg(qulonglong(entry.min.categories), 0, 16)
        .arg(qulonglong(entry.max.categories), 0, 16);
}

QString integrityLogText(const micent &entry)
{
    // The lower end is the fixed 0, as the entry is filled with a maximum only; level 63 gives
    // "0:63".
    return QStringLiteral("0:%1").arg(entry.ilevel);
}

} // namespace

// The module is kept in a QPointer, which turns null if the module is destroyed before afterRun;
// the lists are then skipped.
LocalUserMacUpdateTask::LocalUserMacUpdateTask(Element *element, const ElementData *data, Module *macModule)
    : UpdateTask(element, data)
    , m_macModule(macModule)
{
    setDescription(QObject::tr("Update user MAC label"));
}

void LocalUserMacUpdateTask::run()
{
    updateLabel();
    UpdateTask::run();
}

void LocalUserMacUpdateTask::updateLabel()
{
    // Cleared first, so that a run that returns early does not leave afterRun with the outcome of
    // a previous run.
    m_labelStored = false;
    const ElementData *label = data();
    if (!label) {
        TaskConventions::fail(this, TaskConventions::undefinedTarget());
        return;
    }
    const QString userName = label->property(QStringLiteral("name")).toString();
    QByteArray name;
    const bool nameFits = encodeName(userName, &name);
    MLog *log = MLog::instance();
    // Held until both puts returned: the account cannot go in between.
    const AccountLock account(AccountLock::User, userName);
    if (!AccountLock::lockOrFail(this, account))
        return;

    DbHandle<macdb_t, closemacdb_r> macDb(openmacdb_r());
    if (!macDb) {
        const int error = errno;
        TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("openmacdb_r() == NULL\n%1"), error));
        return;
    }
    macent labelEntry;
    std::memset(&labelEntry, 0, sizeof labelEntry);
    // Levels are cut to the 8 bits the entry stores, so 257 becomes 1, while the category masks
    // are read as 64-bit values. A property that is not set reads as 0.
    labelEntry.min.level = levelByte(label->property(QStringLiteral("minLevel")).toInt());
    labelEntry.min.categories = label->property(QStringLiteral("minCategory")).toULongLong();
    labelEntry.max.level = levelByte(label->property(QStringLiteral("maxLevel")).toInt());
    labelEntry.max.categories = label->property(QStringLiteral("maxCategory")).toULongLong();
    labelEntry.name = nameFits ? strdup(name.constData()) : nullptr;
    int result = -1;
    // A null entry name has two causes, told apart here: the text could not be encoded (EINVAL) or
    // strdup found no memory (ENOMEM). Either way the put is skipped and this code is reported.
    int error = nameFits ? ENOMEM : EINVAL;
    if (labelEntry.name) {
        result = putmacent_r(macDb.get(), &labelEntry);
        error = errno;
    }
    // The record is written whatever the put did.
    const bool labelLogged
        = log->writeUserLog(MLog::UserMacLabel, result != -1, userName, labelLogText(labelEntry), QString());
    // The copy from strdup belongs to this method; freeing it is also right when it is null.
    std::free(labelEntry.name);
    macDb.close();
    if (result == -1) {
        TaskConventions::decide(this, false, TaskConventions::callFailed(QObject::tr("putmacent_r() == -1\n%1"), error),
                                labelLogged);
        return;
    }
    // Set before the integrity database is opened, because nothing below takes the stored label
    // back.
    m_labelStored = true;

    DbHandle<micdb_t, closemicdb_r> micDb(openmicdb_r());
    if (!micDb) {
        error = errno;
        TaskConventions::decide(
            this, false, TaskConventions::callFailed(QObject::tr("openmicdb_r() == NULL\n%1"), error), labelLogged);
        return;
    }
    micent integrityEntry;
    std::memset(&integrityEntry, 0, sizeof integrityEntry);
    integrityEntry.ilevel = levelByte(label->property(QStringLiteral("maxILevel")).toInt());
    // The encoded name is valid here: one that did not fit left result at -1 and returned above.
    // That leaves lack of memory as the only reason for a skipped put.
    integrityEntry.name = strdup(name.constData());
    result = -1;
    error = ENOMEM;
    if (integrityEntry.name) {
        result = putmicent_r(micDb.get(), &integrityEntry);
        error = errno;
    }
    const bool integrityLogged = log->writeUserLog(MLog::UserIntegrityLevel, result != -1, userName,
                                                   integrityLogText(integrityEntry), QString());
    std::free(integrityEntry.name);
    micDb.close();
    TaskConventions::decide(this, result != -1,
                            TaskConventions::callFailed(QObject::tr("putmicent_r() == -1\n%1"), error),
                            labelLogged && integrityLogged);
}

void LocalUserMacUpdateTask::afterRun()
{
    UpdateTask::afterRun();
    // A label the database refused changes no list; otherwise the lists
    // follow, whatever the rest of the run and "paranoid" say.
    if (!m_labelStored || !m_macModule || !data())
        return;
    patchUsersLists(data()->property(QStringLiteral("name")).toString());
}

void LocalUserMacUpdateTask::patchUsersLists(const QString &name) const
{
    const ElementData *label = data();
    const quint64 maxCategories = label->property(QStringLiteral("maxCategory")).toULongLong();
    // The levels as they were stored (8 bits).
    const int minLevel = levelByte(label->property(QStringLiteral("minLevel")).toInt());
    const int maxLevel = levelByte(label->property(QStringLiteral("maxLevel")).toInt());

    // Lists whose items were never read are left alone: the read to come
    // brings them in line.
    const auto patch = [&name](Element *list, const auto &holds) {
        if (!list || list->canFetchMore())
            return;
        for (TreeNode *child : list->childNodes()) {
            auto *item = qobject_cast<Element *>(child);
            auto *itemData = item ? dynamic_cast<MacElementData *>(item->elementData()) : nullptr;
            if (!itemData)
                continue;
            QStringList users = itemData->users();
            // Items the new label does not cover lose the user, which also clears those of the old
            // label. The contains test keeps a repeated update from listing the user twice.
            if (holds(*itemData)) {
                if (!users.contains(name, Qt::CaseSensitive))
                    users.append(name);
            } else {
                users.removeAll(name);
            }
            itemData->setUsers(users);
        }
    };

    // Only the maximum categories count: a mask of 5 has bits 0 and 2 set, so the user is listed
    // under digits 0 and 2 but not 1.
    patch(m_macModule->element(QStringLiteral("LocalMacCategories")),
          [maxCategories](const MacElementData &item) { return (maxCategories & categoryMask(item.value())) != 0; });
    // Only the two ends of the range count: a label from 1 to 3 lists the user under levels 1 and
    // 3, not under 2.
    patch(m_macModule->element(QStringLiteral("LocalMacLevels")), [minLevel, maxLevel](const MacElementData &item) {
        return item.value() == minLevel || item.value() == maxLevel;
    });
}

#include "mactasksupport.h"

#include "abstracttask.h"
#include "element.h"
#include "macelementdata.h"
#include "taskconventions.h"

#include <QObject>

#include <cerrno>
#include <cstring>

namespace MacTaskSupport {

std::uint64_t categoryMask(int value)
{
    // The second remainder is for negative values, whose first remainder is negative or 0: -1 goes
    // through -1 and 63 to 63, and 70 through 6 and 70 to 6.
    const int bit = ((value % 64) + 64) % 64;
    // The 1 is widened first, since shifting a 32-bit int by 32 or more is undefined.
    return std::uint64_t(1) << bit;
}

MacElementData *macData(const AbstractTask *task)
{
    return dynamic_cast<MacElementData *>(task->data());
}

void assignMacData(Element *element, const MacElementData &data)
{
    // Existing data is assigned in place, so pointers to it stay valid.
    if (auto *current = dynamic_cast<MacElementData *>(element->elementData()))
        *current = data;
    else
        element->setElementData(data.clone());
    element->emitNodeDataChanged();
}

QString categoryLockFile()
{
    return QStringLiteral("/var/lib/velcor/cat.change.lock");
}

QString levelLockFile()
{
    return QStringLiteral("/var/lib/velcor/lev.change.lock");
}

std::uint8_t levelByte(int value)
{
    return std::uint8_t(value);
}

bool encodeName(const QString &name, QByteArray *encoded)
{
    *encoded = name.toLocal8Bit();
    return !encoded->contains('\0');
}

QString decodeText(const char *text)
{
    return text ? QString::fromLocal8Bit(text) : QString();
}

namespace {

template<typename Entry, void (*Free)(Entry *)> DbEntry<Entry, Free> newEntry(const QByteArray &name)
{
    DbEntry<Entry, Free> entry(static_cast<Entry *>(std::malloc(sizeof(Entry))));
    if (!entry) {
        errno = ENOMEM;
        return entry;
    }
    std::memset(entry.get(), 0, sizeof(Entry));
    entry->name = strdup(name.constData());
    if (!entry->name) {
        entry.reset();
        errno = ENOMEM;
    }
    return entry;
}

} // namespace

DbEntry<catent, freecatent_r> newCatEntry(const QByteArray &name, std::uint64_t mask)
{
    auto entry = newEntry<catent, freecatent_r>(name);
    if (entry)
        entry->mask = mask;
    return entry;
}

DbEntry<levent, freelevent_r> newLevEntry(const QByteArray &name, std::uint8_t level)
{
    auto entry = newEntry<levent, freelevent_r>(name);
    if (entry)
        entry->level = level;
    return entry;
}

bool startCategories(AbstractTask *task, CatDb &db)
{
    if (!db) {
        const int error = errno;
        TaskConventions::fail(task, TaskConventions::callFailed(QObject::tr("opencatdb_r() == 0\n%1"), error));
        return false;
    }
    if (setcatent_r(db.get()) < 0) {
        const int error = errno;
        db.close();
        TaskConventions::fail(task,
                              TaskConventions::callFailed(QObject::tr("setcatent_r( catHandler ) < 0\n%1"), error));
        return false;
    }
    return true;
}

bool startLevels(AbstractTask *task, LevDb &db)
{
    if (!db) {
        const int error = errno;
        TaskConventions::fail(task, TaskConventions::callFailed(QObject::tr("openlevdb_r() == 0\n%1"), error));
        return false;
    }
    if (setlevent_r(db.get()) < 0) {
        const int error = errno;
        db.close();
        TaskConventions::fail(task,
                              TaskConventions::callFailed(QObject::tr("setlevent_r( levelHandler ) < 0\n%1"), error));
        return false;
    }
    return true;
}

bool putCategory(AbstractTask *task, CatDb &db, bool nameFits, const QByteArray &name, std::uint64_t mask)
{
    int result = -1;
    int error = EINVAL;
    if (nameFits) {
        const DbEntry<catent, freecatent_r> entry = newCatEntry(name, mask);
        // Without memory for the entry no put is made, and errno is the ENOMEM set by newEntry().
        result = entry ? putcatent_r(db.get(), entry.get()) : -1;
        // Read while the entry is alive: freeing it and closing db may change errno.
        error = errno;
    }
    db.close();
    if (result != 0) {
        TaskConventions::fail(task, TaskConventions::callFailed(QObject::tr("putcatent_r() != 0\n%1"), error));
        return false;
    }
    task->setStatus(TaskStatus::Done);
    return true;
}

// Works as putCategory() does. A caller that checked for conflicts has to hold the level lock
// until this returns.
bool putLevel(AbstractTask *task, LevDb &db, bool nameFits, const QByteArray &name, std::uint8_t level)
{
    int result = -1;
    int error = EINVAL;
    if (nameFits) {
        const DbEntry<levent, freelevent_r> entry = newLevEntry(name, level);
        result = entry ? putlevent_r(db.get(), entry.get()) : -1;
        error = errno;
    }
    db.close();
    if (result != 0) {
        TaskConventions::fail(task, TaskConventions::callFailed(QObject::tr("putlevent_r() != 0\n%1"), error));
        return false;
    }
    task->setStatus(TaskStatus::Done);
    return true;
}

} // namespace MacTaskSupport

/*
 * Stores a new name for an existing category, unless a category with another mask already has that
 * name. run() checks and puts under the category lock, so that no other holder of the lock can
 * take the name in between, and then calls the base class. afterRun() copies the new data to the
 * element.
 */
#include "localmaccategoryupdatetask.h"

#include "databaselock.h"
#include "dbhandle.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"

#include <cerrno>
#include <cstring>

using namespace MacTaskSupport;

LocalMacCategoryUpdateTask::LocalMacCategoryUpdateTask(Element *element, const ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update MAC category"));
}

void LocalMacCategoryUpdateTask::run()
{
    updateCategory();
    UpdateTask::run();
}

void LocalMacCategoryUpdateTask::updateCategory()
{
    const MacElementData *category = TaskConventions::targetData<MacElementData>(this);
    if (!category)
        return;

    // Check and put are one step against other tasks and processes.
    const DatabaseLock lock({categoryLockFile()});
    if (!DatabaseLock::lockOrFail(this, lock))
        return;
    CatDb db(opencatdb_r());
    if (!startCategories(this, db))
        return;

    const std::uint64_t mask = categoryMask(category->value());
    QByteArray name;
    // If the name cannot be encoded, the loop finds no conflict and putCategory() gets nameFits as
    // false.
    const bool nameFits = encodeName(category->synonym(), &name);
    {
        DbIteration<catdb_t, endcatent_r> iteration(db.get());
        while (catent *next = getcatent_r(db.get())) {
            const DbEntry<catent, freecatent_r> entry(next);
            // The entry with the same mask is the category itself, so saving it with its name
            // unchanged is no conflict. For mask 8 and the name "Red", a stored "Red" with mask 16
            // stops the update, one with mask 8 does not.
            if (nameFits && entry->name && std::strcmp(entry->name, name.constData()) == 0 && entry->mask != mask) {
                TaskConventions::fail(this,
                       QObject::tr("Category name \"%1\" already exists").arg(category->synonym()));
                return;
            }
        }
    }

    putCategory(this, db, nameFits, name, mask);
}

void LocalMacCategoryUpdateTask::afterRun()
{
    Element *target = element();
    const MacElementData *category = macData(this);
    // Paranoid mode or a failure leaves the element as it is, but the base class step below runs
    // in each case.
    if (target && category && !isParanoid() && status() != TaskStatus::Failed)
        assignMacData(target, *category);
    UpdateTask::afterRun();
}

/*
 * Adds a category to the database after checking that neither its name nor its mask is stored yet.
 * run() does the check and the put under the category lock and then calls the base class, whether
 * or not that worked. afterRun() shows the result by appending a new node to the container, which
 * it leaves out in paranoid mode or after a failure.
 */
#include "localmaccategorycreatetask.h"

#include "databaselock.h"
#include "dbhandle.h"
#include "localmaccategoryelement.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"
#include "module.h"

#include <cerrno>
#include <cstring>

using namespace MacTaskSupport;

LocalMacCategoryCreateTask::LocalMacCategoryCreateTask(Element *element, const ElementData *data)
    : CreateTask(element, data)
{
    setDescription(QObject::tr("Create MAC category"));
    if (MacElementData *category = macData(this))
        category->setName(QString::number(category->value()));
}

void LocalMacCategoryCreateTask::run()
{
    createCategory();
    CreateTask::run();
}

void LocalMacCategoryCreateTask::createCategory()
{
    const MacElementData *category = TaskConventions::targetData<MacElementData>(this);
    if (!category)
        return;

    // Check and put are one step against other tasks and processes.
    const DatabaseLock lock({categoryLockFile()});
    // The lock is declared before the database handle, so it is destroyed after it and still
    // covers the put at the end.
    if (!DatabaseLock::lockOrFail(this, lock))
        return;
    CatDb db(opencatdb_r());
    if (!startCategories(this, db))
        return;

    const std::uint64_t mask = categoryMask(category->value());
    QByteArray name;
    // A name that cannot be encoded cannot equal a stored one, so the loop then compares masks
    // alone; putCategory() is told through nameFits.
    const bool nameFits = encodeName(category->synonym(), &name);
    {
        // The first stored entry that conflicts decides; for one entry the
        // name is tested before the digit.
        DbIteration<catdb_t, endcatent_r> iteration(db.get());
        while (catent *next = getcatent_r(db.get())) {
            const DbEntry<catent, freecatent_r> entry(next);
            // An entry may have no name, and strcmp() must not get a null pointer; such an entry
            // can still conflict by its mask.
            if (nameFits && entry->name && std::strcmp(entry->name, name.constData()) == 0) {
                TaskConventions::fail(this,
                       QObject::tr("Category name \"%1\" already exists").arg(category->synonym()));
                return;
            }
            // Only an equal mask conflicts: digit 3, mask 8, clashes with a stored 8 but not with
            // a stored 12, which has that bit among others.
            if (entry->mask == mask) {
                TaskConventions::fail(this,
                       QObject::tr("Category digit \"%1\" already exists").arg(category->value()));
                return;
            }
        }
    }

    // The inner block has ended the enumeration by now, so the put does not run in the middle of a
    // walk over the same handle.
    putCategory(this, db, nameFits, name, mask);
}

void LocalMacCategoryCreateTask::afterRun()
{
    CreateTask::afterRun();
    Element *target = element();
    const MacElementData *category = macData(this);
    if (!target || !category || isParanoid() || status() == TaskStatus::Failed)
        return;
    auto *node = new LocalMacCategoryElement(target->module(), &Module::isAdministrator);
    node->setTitle(category->name());
    // The node gets a copy, so its data does not depend on how long the task lives.
    node->setElementData(category->clone());
    target->append(node);
    // Comes after append(), so that the node already has its place in the tree when it is made
    // current.
    node->emitSetCurrentNode();
}

#include "localmaccategorydeletetask.h"

#include "dbhandle.h"
#include "mactasksupport.h"

#include "element.h"
#include "macelementdata.h"

#include <cerrno>

using namespace MacTaskSupport;

LocalMacCategoryDeleteTask::LocalMacCategoryDeleteTask(Element *element)
    : DeleteTask(element, element ? dynamic_cast<MacElementData *>(element->elementData()) : nullptr)
{
    setDescription(QObject::tr("Remove MAC category"));
}

void LocalMacCategoryDeleteTask::run()
{
    removeCategory();
    DeleteTask::run();
}

void LocalMacCategoryDeleteTask::removeCategory()
{
    const MacElementData *category = macData(this);
    if (!category) {
        finish(this, TaskStatus::Failed, undefinedTarget());
        return;
    }
    DbHandle<catdb_t, closecatdb_r> db(opencatdb_r());
    if (!db) {
        finish(this, TaskStatus::Failed, internalError(QObject::tr("opencatdb_r() == 0\n%1"), errno));
        return;
    }
    QByteArray name;
    int result = -1;
    int error = EINVAL;
    if (encodeName(category->synonym(), &name)) {
        result = rmcatnam_r(db.get(), name.constData());
        error = errno;
    }
    db.close();
    if (result != 0)
        finish(this, TaskStatus::Failed, internalError(QObject::tr("rmcatnam_r() != 0\n%1"), error));
    else
        finish(this, TaskStatus::Done);
}

/*
 * Builds a small module tree and runs tasks against it through the shared TaskObserver. The three
 * containers are created with the module as parent in a fixed order, and the helpers make item
 * data and read titles back for comparison.
 */
#include "mactesttree.h"

#include "abstracttask.h"
#include "taskobserver.h"

#include <QSignalSpy>

namespace {

ContainerElement *newContainer(Module *module, const QString &type)
{
    auto *container = new ContainerElement(module, &Module::isAdministrator);
    container->setElementName(type);
    container->setOperationType(type);
    module->appendElement(container);
    return container;
}

} // namespace

// The containers are built from the module, so it must stay declared before them in the class.
MacTestTree::MacTestTree(bool paranoid)
    : module(QStringLiteral("LocalMacModule"), nullptr)
    , categories(newContainer(&module, QStringLiteral("LocalMacCategories")))
    , levels(newContainer(&module, QStringLiteral("LocalMacLevels")))
    , iLevels(newContainer(&module, QStringLiteral("LocalMacILevels")))
{
    module.setData(QStringLiteral("paranoid"), paranoid);
}

TaskDescription MacTestTree::perform(AbstractTask *task)
{
    TaskObserver *observer = TaskObserver::instance();
    // The spy is connected before the task is handed over, so that an early finish is not missed.
    // After a timeout of 60 seconds, or without a finish, the caller gets a default description.
    QSignalSpy finished(observer, &TaskObserver::taskFinished);
    observer->performTask(task);
    if (!observer->waitForIdle(60000) || finished.isEmpty())
        return TaskDescription();
    return finished.last().at(0).value<TaskDescription>();
}

MacElementData MacTestTree::item(int value, const QString &synonym, const QStringList &users)
{
    MacElementData data;
    data.setValue(value);
    data.setSynonym(synonym);
    data.setName(QString::number(value));
    data.setUsers(users);
    return data;
}

QStringList MacTestTree::titles(const Element *container)
{
    QStringList result;
    for (const TreeNode *child : container->childNodes()) {
        if (const auto *element = qobject_cast<const Element *>(child))
            result.append(element->title());
    }
    return result;
}

/*
 * Answers requests on the local MAC tree by looking them up in a static table and running the task
 * the row names. The constructor builds the root node, the three lists and their pages. After that
 * performOperation matches a request by context type, element type and operation, passes it to the
 * base module and gives the row's task to the task observer. The create rows and the list
 * accessors find a list by its position, so the append order in the constructor and the
 * ElementIndex values must change together.
 */
#include "localmacmodule.h"

#include "dispatchtable.h"
#include "localmaccategorieselement.h"
#include "localmaccategoriesreadtask.h"
#include "localmaccategorycreatetask.h"
#include "localmaccategorydeletetask.h"
#include "localmaccategoryelementwidget.h"
#include "localmaccategoryreadtask.h"
#include "localmaccategoryupdatetask.h"
#include "localmacelement.h"
#include "localmacilevelelementwidget.h"
#include "localmacilevelreadtask.h"
#include "localmacilevelselement.h"
#include "localmacilevelsreadtask.h"
#include "localmaclevelcreatetask.h"
#include "localmacleveldeletetask.h"
#include "localmaclevelelementwidget.h"
#include "localmaclevelreadtask.h"
#include "localmaclevelselement.h"
#include "localmaclevelsreadtask.h"
#include "localmaclevelupdatetask.h"
#include "plugin.h"
#include "supplementelementselementwidget.h"
#include "taskobserver.h"

using DispatchTable::makeTask;

namespace {

// Places in the element list, in the order the constructor appends them.
enum ElementIndex {
    // Negative, so it can't be mistaken for a list position; performOperation tests for it before
    // it indexes the element list.
    ContextElement = -1, // the request's own element
    MacIndex = 0,
    CategoriesIndex = 1,
    LevelsIndex = 2,
    ILevelsIndex = 3
};

// One request that is answered with a task. The first match wins, so a second row with the same
// context type, type and code would never be reached.
struct Row
{
    int contextType;
    const char *type;
    OperationType code;
    int target; // ElementIndex of the task's element
    DispatchTable::TaskMaker makeTask;
};

constexpr int ElementContext = ContextOperation::ElementContextType;
constexpr int PageContext = ContextOperation::ElementWidgetContextType;

// Integrity levels are read only: a create from their page, or an update or
// removal of one, is not in the table and goes to the base.
const Row rows[] = {
    {PageContext, "LocalMacCategory", Operation::Create, CategoriesIndex, &makeTask<LocalMacCategoryCreateTask>},
    {PageContext, "LocalMacLevel", Operation::Create, LevelsIndex, &makeTask<LocalMacLevelCreateTask>},
    {ElementContext, "LocalMacCategories", Operation::ReadChildren, ContextElement,
     &makeTask<LocalMacCategoriesReadTask>},
    {ElementContext, "LocalMacCategory", Operation::ReadElement, ContextElement, &makeTask<LocalMacCategoryReadTask>},
    {ElementContext, "LocalMacCategory", Operation::Update, ContextElement, &makeTask<LocalMacCategoryUpdateTask>},
    {ElementContext, "LocalMacCategory", Operation::Remove, ContextElement, &makeTask<LocalMacCategoryDeleteTask>},
    {ElementContext, "LocalMacLevels", Operation::ReadChildren, ContextElement, &makeTask<LocalMacLevelsReadTask>},
    {ElementContext, "LocalMacLevel", Operation::ReadElement, ContextElement, &makeTask<LocalMacLevelReadTask>},
    {ElementContext, "LocalMacLevel", Operation::Update, ContextElement, &makeTask<LocalMacLevelUpdateTask>},
    {ElementContext, "LocalMacLevel", Operation::Remove, ContextElement, &makeTask<LocalMacLevelDeleteTask>},
    {ElementContext, "LocalMacILevels", Operation::ReadChildren, ContextElement, &makeTask<LocalMacILevelsReadTask>},
    {ElementContext, "LocalMacILevel", Operation::ReadElement, ContextElement, &makeTask<LocalMacILevelReadTask>},
};

} // namespace

LocalMacModule::LocalMacModule(Plugin *plugin)
    : Module(QStringLiteral("LocalMacModule"), plugin, false)
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"), tr("Support MAC attributes"));

    const AccessPredicate access = &Module::isAdministratorHierarchy;
    appendElement(new LocalMacElement(this, access));
    // Each list is kept in a local because the page for its items, inserted below, is given the
    // list it belongs to.
    auto *categoriesList = new LocalMacCategoriesElement(this, access);
    appendElement(categoriesList);
    auto *levelsList = new LocalMacLevelsElement(this, access);
    appendElement(levelsList);
    auto *iLevelsList = new LocalMacILevelsElement(this, access);
    appendElement(iLevelsList);

    insertElementWidget(new LocalMacCategoryElementWidget(this, access, categoriesList));
    insertElementWidget(new LocalMacLevelElementWidget(this, access, levelsList));
    insertElementWidget(new LocalMacILevelElementWidget(this, access, iLevelsList));
    insertElementWidget(new SupplementElementsElementWidget(this, access, QStringLiteral("LocalMacCategories"),
                                                            tr("Categories")));
    insertElementWidget(new SupplementElementsElementWidget(this, access, QStringLiteral("LocalMacLevels"),
                                                            tr("MAC Levels")));
    insertElementWidget(new SupplementElementsElementWidget(this, access, QStringLiteral("LocalMacILevels"),
                                                            tr("ILevels")));
    connectElementWidgets();
}

LocalMacModule::~LocalMacModule() = default;

// Like the other two accessors, returns null instead of failing when nothing stands at that
// position, so a caller has to check the result.
Element *LocalMacModule::categories() const
{
    return elements().value(CategoriesIndex);
}

Element *LocalMacModule::levels() const
{
    return elements().value(LevelsIndex);
}

Element *LocalMacModule::iLevels() const
{
    return elements().value(ILevelsIndex);
}

// A create from a "LocalMacCategory" page matches a row with target 1, so its task works on the
// categories list. An update of a "LocalMacCategory" element has target -1, so its task works on
// the request's own element.
void LocalMacModule::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    // Without a context there is nothing to match: no row is found and only the base is called.
    const Row *row = context ? DispatchTable::findRow(rows, context->contextType(), context->elementType(), code)
                             : nullptr;
    Element *target = nullptr;
    if (row)
        target = row->target == ContextElement ? context->elementContext() : elements().value(row->target);

    // The base runs for every request, matched or not, and before the task. It gets null in place
    // of the data, which goes to the task alone.
    Module::performOperation(context, code, nullptr, flag);
    // A matched row whose target is null ends here without a task or a message. The module passes
    // itself along for those tasks whose constructor takes the MAC module.
    if (row && row->makeTask && target)
        TaskObserver::instance(nullptr)->performTask(row->makeTask({target, data, this}));
}

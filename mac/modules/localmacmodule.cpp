#include "localmacmodule.h"

#include "dispatch.h"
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

#include <memory>

using namespace Dispatch;

namespace {

// Places in the element list, in the order the constructor appends them.
enum ElementIndex { MacIndex = 0, CategoriesIndex = 1, LevelsIndex = 2, ILevelsIndex = 3 };

// Integrity levels are read only: a create from their page, or an update or
// removal of one, is not in the table and goes to the base.
const Row rows[] = {
    {PageContext, "LocalMacCategory", Operation::Create, Step::Task, &makeTask<LocalMacCategoryCreateTask>, nullptr,
     CategoriesIndex},
    {PageContext, "LocalMacLevel", Operation::Create, Step::Task, &makeTask<LocalMacLevelCreateTask>, nullptr,
     LevelsIndex},
    {ElementContext, "LocalMacCategories", Operation::ReadChildren, Step::Task, &makeTask<LocalMacCategoriesReadTask>},
    {ElementContext, "LocalMacCategory", Operation::ReadElement, Step::Task, &makeTask<LocalMacCategoryReadTask>},
    {ElementContext, "LocalMacCategory", Operation::Update, Step::Task, &makeTask<LocalMacCategoryUpdateTask>},
    {ElementContext, "LocalMacCategory", Operation::Remove, Step::Task, &makeTask<LocalMacCategoryDeleteTask>},
    {ElementContext, "LocalMacLevels", Operation::ReadChildren, Step::Task, &makeTask<LocalMacLevelsReadTask>},
    {ElementContext, "LocalMacLevel", Operation::ReadElement, Step::Task, &makeTask<LocalMacLevelReadTask>},
    {ElementContext, "LocalMacLevel", Operation::Update, Step::Task, &makeTask<LocalMacLevelUpdateTask>},
    {ElementContext, "LocalMacLevel", Operation::Remove, Step::Task, &makeTask<LocalMacLevelDeleteTask>},
    {ElementContext, "LocalMacILevels", Operation::ReadChildren, Step::Task, &makeTask<LocalMacILevelsReadTask>},
    {ElementContext, "LocalMacILevel", Operation::ReadElement, Step::Task, &makeTask<LocalMacILevelReadTask>},
};

// A list page; its title is translated now, as the module's own texts are.
Module::ElementWidgetMaker listPage(LocalMacModule *module, const AccessPredicate &access, const QString &type,
                                    const QString &title)
{
    return [module, access, type, title] {
        return std::make_unique<SupplementElementsElementWidget>(module, access, type, title);
    };
}

} // namespace

LocalMacModule::LocalMacModule(Plugin *plugin)
    : Module(QStringLiteral("LocalMacModule"), plugin, false)
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"), tr("Support MAC attributes"));

    const AccessPredicate access = &Module::isAdministratorHierarchy;
    appendElement(new LocalMacElement(this, access));
    auto *categoriesList = new LocalMacCategoriesElement(this, access);
    appendElement(categoriesList);
    auto *levelsList = new LocalMacLevelsElement(this, access);
    appendElement(levelsList);
    auto *iLevelsList = new LocalMacILevelsElement(this, access);
    appendElement(iLevelsList);

    insertElementWidget(QStringLiteral("LocalMacCategory"), [this, access, categoriesList] {
        return std::make_unique<LocalMacCategoryElementWidget>(this, access, categoriesList);
    });
    insertElementWidget(QStringLiteral("LocalMacLevel"), [this, access, levelsList] {
        return std::make_unique<LocalMacLevelElementWidget>(this, access, levelsList);
    });
    insertElementWidget(QStringLiteral("LocalMacILevel"), [this, access, iLevelsList] {
        return std::make_unique<LocalMacILevelElementWidget>(this, access, iLevelsList);
    });
    insertElementWidget(QStringLiteral("LocalMacCategories"),
                        listPage(this, access, QStringLiteral("LocalMacCategories"), tr("Categories")));
    insertElementWidget(QStringLiteral("LocalMacLevels"),
                        listPage(this, access, QStringLiteral("LocalMacLevels"), tr("MAC Levels")));
    insertElementWidget(QStringLiteral("LocalMacILevels"),
                        listPage(this, access, QStringLiteral("LocalMacILevels"), tr("ILevels")));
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

void LocalMacModule::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    Setup setup(this);
    setup.companion = this;
    perform(rows, setup, context, code, data, flag);
}

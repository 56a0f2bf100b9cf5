#include "capabilitiesdispatch.h"

#include "capabilitieselementdata.h"
#include "element.h"
#include "module.h"
#include "taskobserver.h"

namespace CapabilitiesDispatch {

bool isValidCapabilities(const ElementData *data)
{
    const auto *capabilities = dynamic_cast<const CapabilitiesElementData *>(data);
    return capabilities && capabilities->isValid();
}

void perform(Module *module, const Row &row, ContextOperation *context, Element *element, OperationType code,
             const ElementData *data, int flag, Element *usersList)
{
    if (row.step == Step::UpdateOrRemove && !isValidCapabilities(data)) {
        // The data stays the caller's: the console keeps what it passes.
        module->performOperation(element, Operation::Remove, nullptr, 0);
        module->Module::performOperation(context, code, nullptr, flag);
        return;
    }
    module->Module::performOperation(context, code, nullptr, flag);
    if (row.makeTask)
        TaskObserver::instance(nullptr)->performTask(row.makeTask({element, data, usersList}));
}

} // namespace CapabilitiesDispatch

#include "localmemoryplugin.h"

#include "cleanmemoryelementdata.h"
#include "iconset.h"
#include "localpolicycleanmemoryelement.h"
#include "localpolicycleanmemorymodule.h"
#include "translationregistration.h"

namespace {

// Made while the library is being loaded and gone when it is unloaded.
constexpr char catalogName[] = "tesk-local-memory-plugin";
const TranslationRegistration<catalogName> translations;

const IconSet icons({{LocalPolicyCleanMemoryElement::iconName(), LocalPolicyCleanMemoryElement::iconName()}});

// Registered at load too, so the console's scripting interface knows the data
// kind before it asks for the plug-in object.
const bool jsonFormRegistered = [] {
    CleanMemoryElementData::registerJsonForm();
    return true;
}();

} // namespace

LocalMemoryPlugin::LocalMemoryPlugin(QObject *parent)
    : Plugin(parent)
{
    // The first data member keeps the base's value.
    setName(tr("LocalMemoryPlugin"));
    setDescription(tr("Support memory clean policy"));
    appendModule(new LocalPolicyCleanMemoryModule(this));
}

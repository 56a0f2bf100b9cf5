#include "localpolicyzuplugin.h"

#include "iconset.h"
#include "translationregistration.h"
#include "velcorlocallogindata.h"
#include "velcorlocalloginelement.h"
#include "velcorlocalloginmodule.h"

namespace {

// Made while the library is being loaded and gone when it is unloaded.
constexpr char catalogName[] = "tesk-local-policy-zu-plugin";
const TranslationRegistration<catalogName> translations;

const IconSet icons({{VelcorLocalLoginElement::iconName(), VelcorLocalLoginElement::iconName()}});

// Registered at load too, so the console's scripting interface knows the data
// kind before it asks for the plug-in object.
const bool jsonFormRegistered = [] {
    VelcorLocalLoginData::registerJsonForm();
    return true;
}();

} // namespace

LocalPolicyZuPlugin::LocalPolicyZuPlugin(QObject *parent)
    : Plugin(parent)
{
    // The first data member keeps the base's value: this plug-in holds a
    // policy setting, no security attributes of users or devices.
    setName(tr("LocalPolicyZuPlugin"));
    setDescription(tr("Support password and account policies for ZU distribution"));
    appendModule(new VelcorLocalLoginModule(this));
}

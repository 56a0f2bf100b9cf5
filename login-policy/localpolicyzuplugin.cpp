#include "localpolicyzuplugin.h"

#include "velcorlocallogindata.h"
#include "velcorlocalloginmodule.h"

namespace {
// Registered while the library is being loaded, so the console's scripting
// interface knows the data kind before it asks for the plug-in object.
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

#include "localpolicyzuplugin.h"

#include "velcorlocallogindata.h"
#include "velcorlocalloginmodule.h"

LocalPolicyZuPlugin::LocalPolicyZuPlugin(QObject *parent)
    : Plugin(parent)
{
    // The first data member keeps the base's value: this plug-in holds a
    // policy setting, no security attributes of users or devices.
    setName(tr("LocalPolicyZuPlugin"));
    setDescription(tr("Support password and account policies for ZU distribution"));
    appendModule(new VelcorLocalLoginModule(this));
}

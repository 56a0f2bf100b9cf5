#include "acceptormodule.h"

AcceptorModule::AcceptorModule(const QString &name, int level, const QString &donorType, const QString &description,
                               QObject *parent)
    : Module(name, parent, false)
    , m_donorType(donorType)
{
    setLevel(level);
    // No parent module: the console would take a module under its users or
    // groups module for a supplement module and send it every account.
    setData(QStringLiteral("description"), description);
}

AcceptorModule::~AcceptorModule() = default;

Module *AcceptorModule::donor() const
{
    if (!m_donor)
        m_donor = Module::findModule(m_donorType);
    return m_donor.data();
}

Element *AcceptorModule::elementFromDonor(const QString &type) const
{
    Module *module = donor();
    return module ? module->element(type) : nullptr;
}

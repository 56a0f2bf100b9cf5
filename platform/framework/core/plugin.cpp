#include "plugin.h"

#include "module.h"

Plugin::Plugin(QObject *parent)
    : QObject(parent)
{
}

Plugin::~Plugin() = default;

bool Plugin::isValid() const
{
    return true;
}

QStringList Plugin::requiredPackageNames() const
{
    return QStringList();
}

void Plugin::appendModule(Module *module)
{
    if (module && !m_modules.contains(module)) {
        module->setParent(this);
        m_modules.append(module);
    }
}

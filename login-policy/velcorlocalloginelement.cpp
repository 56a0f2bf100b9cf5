#include "velcorlocalloginelement.h"

#include "module.h"

VelcorLocalLoginElement::VelcorLocalLoginElement(Module *module)
    : OrdinaryElement(module, &Module::isAdministratorHierarchy)
{
    setElementName(typeName());
    setParentElementName(QStringLiteral("LocalPolicyAccount"));
    setLevel(3);
    // The module compares a context's element type with typeName() and the page registers under
    // it, so this has to stay the same string.
    setOperationType(elementName());
    setTitle(tr("Local login policy"));
}

QString VelcorLocalLoginElement::typeName()
{
    static const QString name = QStringLiteral("VelcorLocalLogin");
    return name;
}

QVariant VelcorLocalLoginElement::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DecorationRole || role == ElementRole::SecondDecorationRole))
        return QVariant(); // ICON-PENDING: the process-wide icon from the frame
    return Element::data(column, role);
}

QString VelcorLocalLoginElement::caption() const
{
    return tr("Advanced login settings for local users");
}

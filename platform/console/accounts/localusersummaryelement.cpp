#include "localusersummaryelement.h"

#include "module.h"

LocalUserSummaryElement::LocalUserSummaryElement(Module *module)
    : SupplementElement(module, Module::isAdministratorHierarchy)
    , m_icon(QIcon::fromTheme(QStringLiteral("tesk-security")))
{
    setOperationType(typeName());
}

QString LocalUserSummaryElement::typeName()
{
    return QStringLiteral("LocalUserSummary");
}

QString LocalUserSummaryElement::caption() const
{
    return tr("Security summary of the user: %1").arg(title());
}

QVariant LocalUserSummaryElement::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DecorationRole || role == ElementRole::SecondDecorationRole))
        return m_icon;
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return tr("Security summary");
    return SupplementElement::data(column, role);
}

OperationType LocalUserSummaryElement::availableOperations() const
{
    // A view of other nodes' settings: nothing to change here.
    return Operation::ReadElement;
}

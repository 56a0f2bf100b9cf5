/*
 * The tree node that stands for a user's security summary: it supplies its texts and icon and
 * limits the operations to reading. Its module creates it, sets the title and recognizes it by
 * typeName().
 */
#include "localusersummaryelement.h"

#include "localusersummarymodule.h"

LocalUserSummaryElement::LocalUserSummaryElement(LocalUserSummaryModule *module)
    : SupplementElement(module, Module::isAdministratorHierarchy)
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
        return static_cast<const LocalUserSummaryModule *>(module())->icon();
    // A fixed text, since the title is the user's name, which the parent node already carries.
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return tr("Security summary");
    return SupplementElement::data(column, role);
}

OperationType LocalUserSummaryElement::availableOperations() const
{
    // A view of other nodes' settings: nothing to change here.
    return Operation::ReadElement;
}

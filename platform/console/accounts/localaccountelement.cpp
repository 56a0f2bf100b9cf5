/*
 * Builds the tree node of one local user or group, with the kind given at construction picking the
 * icon, parent, type name and texts. The account's fields are attached as element data at once, so
 * a page can show them before any read. Roles other than the icon's are left to OrdinaryElement.
 */
#include "localaccountelement.h"

#include "module.h"

LocalAccountElement::LocalAccountElement(Module *module, LocalAccountFile::Kind kind, const LocalAccount &account)
    : OrdinaryElement(module, Module::isAdministrator)
    , m_kind(kind)
    , m_icon(QIcon::fromTheme(kind == LocalAccountFile::Users ? QStringLiteral("tesk-user")
                                                              : QStringLiteral("tesk-group")))
{
    setParentElementName(kind == LocalAccountFile::Users ? QStringLiteral("LocalUsers")
                                                         : QStringLiteral("LocalGroups"));
    setLevel(3);
    // LocalAccountElementWidget takes its element type from typeName() as well, so node and page
    // agree on the string.
    setOperationType(typeName(kind));
    setTitle(account.name);
    setElementData(LocalAccountFile::toElementData(kind, account));
}

QString LocalAccountElement::typeName(LocalAccountFile::Kind kind)
{
    return kind == LocalAccountFile::Users ? QStringLiteral("LocalUser") : QStringLiteral("LocalGroup");
}

QString LocalAccountElement::caption() const
{
    return m_kind == LocalAccountFile::Users ? tr("Local user: %1").arg(title()) : tr("Local group: %1").arg(title());
}

QVariant LocalAccountElement::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DecorationRole || role == ElementRole::SecondDecorationRole))
        return m_icon;
    return OrdinaryElement::data(column, role);
}

OperationType LocalAccountElement::availableOperations() const
{
    // A node that is not editable contributes OperationType(0), which adds no flag and leaves
    // reading alone.
    return Operation::ReadElement | (isEditable() ? Operation::Remove : OperationType(0));
}

QString LocalAccountElement::questionForRemove() const
{
    return m_kind == LocalAccountFile::Users
               ? tr("Remove the user \"%1\" from this computer?\nIts settings in every plug-in are removed too.")
                     .arg(title())
               : tr("Remove the group \"%1\" from this computer?\nIts settings in every plug-in are removed too.")
                     .arg(title());
}

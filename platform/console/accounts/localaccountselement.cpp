/*
 * Sets up the list node for users or for groups: the kind given at construction picks the type
 * name, title, icon and caption, and all else is left to ContainerElement.
 */
#include "localaccountselement.h"

#include "module.h"

LocalAccountsElement::LocalAccountsElement(Module *module, LocalAccountFile::Kind kind)
    : ContainerElement(module, Module::isAdministrator)
    , m_kind(kind)
    , m_icon(QIcon::fromTheme(kind == LocalAccountFile::Users ? QStringLiteral("tesk-users")
                                                              : QStringLiteral("tesk-groups")))
{
    setElementName(typeName(kind));
    setParentElementName(QStringLiteral("LocalComputer"));
    setLevel(2);
    setOperationType(typeName(kind));
    setTitle(kind == LocalAccountFile::Users ? tr("Users") : tr("Groups"));
}

QString LocalAccountsElement::typeName(LocalAccountFile::Kind kind)
{
    return kind == LocalAccountFile::Users ? QStringLiteral("LocalUsers") : QStringLiteral("LocalGroups");
}

QString LocalAccountsElement::caption() const
{
    return m_kind == LocalAccountFile::Users ? tr("Local users of the computer") : tr("Local groups of the computer");
}

QVariant LocalAccountsElement::data(int column, int role) const
{
    // Both decoration roles get the same icon, in the first column only; the base class answers
    // everything else.
    if (column == 0 && (role == Qt::DecorationRole || role == ElementRole::SecondDecorationRole))
        return m_icon;
    return ContainerElement::data(column, role);
}

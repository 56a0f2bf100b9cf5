/*
 * Builds a grouping node whose one name serves as both element name and operation type, and
 * supplies its icon to views.
 */
#include "consolefolderelement.h"

#include "module.h"

ConsoleFolderElement::ConsoleFolderElement(Module *module, const QString &name, const QString &parentName, int level,
                                           const QString &title, const QString &caption, const QString &iconName)
    : OrdinaryElement(module, Module::isAdministrator)
    , m_caption(caption)
    , m_icon(QIcon::fromTheme(iconName))
{
    setElementName(name);
    setParentElementName(parentName);
    setLevel(level);
    setOperationType(name);
    setTitle(title);
}

QVariant ConsoleFolderElement::data(int column, int role) const
{
    // Both decoration roles of the first column share one icon; other requests go to the base
    // class.
    if (column == 0 && (role == Qt::DecorationRole || role == ElementRole::SecondDecorationRole))
        return m_icon;
    return OrdinaryElement::data(column, role);
}

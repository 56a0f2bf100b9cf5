/*
 * Supplies the default behaviour of tree nodes: their texts, their editor page and the operations
 * they offer, which follow from the node's kind and the user's right to edit.
 */
#include "element.h"

#include "module.h"

#include <QCoreApplication>

Element::Element(Module *module, AccessPredicate access, Kind kind)
    : ContextOperation(module, access)
    , m_kind(kind)
{
}

Element::~Element() = default;

QString Element::caption() const
{
    return m_title;
}

QVariant Element::data(int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return m_title;
        if (column == 1)
            return caption();
        break;
    case Qt::ToolTipRole:
        return caption();
    default:
        break;
    }
    return QVariant();
}

ElementWidget *Element::elementWidget(ElementWidgetRole role) const
{
    // Only the view role has a default page; a subclass must override this to offer a page for new
    // items.
    if (role != ViewEditRole || !module())
        return nullptr;
    return module()->elementWidget(m_operationType);
}

bool Element::hasElementWidget(ElementWidgetRole role) const
{
    return elementWidget(role) != nullptr;
}

QString Element::questionForRemove() const
{
    return QCoreApplication::translate("Element", "Do you really want to remove this element?");
}

OperationType Element::availableOperations() const
{
    const bool editable = isEditable();
    if (m_kind == PlainKind)
        return 0;
    if (m_kind == ContainerKind) {
        OperationType ops = Operation::ReadChildren;
        // hasElementWidget() is virtual, so the subclass decides here whether Create is offered.
        if (editable && hasElementWidget(CreateRole))
            ops |= Operation::Create;
        return ops;
    }
    // Ordinary and supplement elements arrive here: 32 when read-only, 32 + 64 = 96 when editable.
    OperationType ops = Operation::ReadElement;
    if (editable)
        ops |= Operation::Update;
    return ops;
}

bool Element::canFetchMore() const
{
    // Stays true until setFetched(true) is called.
    return m_kind == ContainerKind && !m_fetched;
}

/*
 * Supplies the base behaviour of an editor page: it keeps the element the page shows and explains
 * a locked page by missing administrator rights.
 */
#include "elementwidget.h"

#include "element.h"

ElementWidget::ElementWidget(Module *module, AccessPredicate access, QWidget *parent)
    : QWidget(parent)
    , ContextOperation(module, access)
{
}

ElementWidget::~ElementWidget() = default;

void ElementWidget::setCurrentElement(Element *element)
{
    // Held in a QPointer, which turns null by itself when the element is deleted.
    m_currentElement = element;
}

bool ElementWidget::linkExternalElements()
{
    return true;
}

QString ElementWidget::readOnlyReason() const
{
    if (isEditable())
        return QString();
    return tr("Read only: only administrators (root and the members of the group \"orvel-admin\") may change "
              "these settings.");
}

/*
 * Gives a page its defaults: it remembers the current element, and linking external elements does
 * nothing and reports success.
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
    m_currentElement = element;
}

bool ElementWidget::linkExternalElements()
{
    return true;
}

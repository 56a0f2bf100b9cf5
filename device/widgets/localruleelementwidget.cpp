/*
 * Sets the element type and object name for the page of a local device rule, then calls init().
 */
#include "localruleelementwidget.h"

#include "element.h"

LocalRuleElementWidget::LocalRuleElementWidget(Module &module, AccessPredicate access, QWidget *parent)
    : RuleElementWidget(&module, access, parent)
{
    setElementType(QStringLiteral("LocalDeviceRule"));
    setObjectName(QStringLiteral("LocalRuleElementWidget"));
    init();
}

LocalRuleElementWidget::~LocalRuleElementWidget() = default;

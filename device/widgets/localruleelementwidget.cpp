#include "localruleelementwidget.h"

#include "element.h"
#include "localdevicecommitwarning.h"

LocalRuleElementWidget::LocalRuleElementWidget(Module &module, AccessPredicate access, QWidget *parent)
    : RuleElementWidget(&module, access, parent)
{
    setElementType(QStringLiteral("LocalDeviceRule"));
    setObjectName(QStringLiteral("LocalRuleElementWidget"));
    init();
    new LocalDeviceCommitWarning(this);
}

LocalRuleElementWidget::~LocalRuleElementWidget() = default;

#pragma once

#include "ruleelementwidget.h"

// The rule page ("LocalDeviceRule"); everything else is the base's.
class LocalRuleElementWidget : public RuleElementWidget
{
    Q_OBJECT
public:
    LocalRuleElementWidget(Module &module, AccessPredicate access, QWidget *parent = nullptr);
    ~LocalRuleElementWidget() override;
};

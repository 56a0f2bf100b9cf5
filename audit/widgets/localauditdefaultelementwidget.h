#pragma once

#include "localobjectauditelementwidget.h"

// The page of the default audit settings ("LocalAudit"), titled "Default".
class LocalAuditDefaultElementWidget : public LocalObjectAuditElementWidget
{
    Q_OBJECT
public:
    LocalAuditDefaultElementWidget(Module &module, AccessPredicate access, QWidget *parent = nullptr);
    ~LocalAuditDefaultElementWidget() override;

    // "Audit settings".
    QString caption() const override;
};

#pragma once

#include "objectauditelementwidget.h"

// The common base of the audit plug-in's pages: the event trees show the
// process audit events, masks read as the lists and log records write them,
// and a read whose data says the audit daemon manages the settings
// ("auditdSupport") leaves the page read-only.
class LocalObjectAuditElementWidget : public ObjectAuditElementWidget
{
    Q_OBJECT
public:
    LocalObjectAuditElementWidget(Element *defaultElement, Module &module, AccessPredicate access,
                                  QWidget *parent = nullptr);
    ~LocalObjectAuditElementWidget() override;

    void afterSuccessfulRead(Element *element, ElementData *data) override;
    // ProcessAudit's text of the mask.
    QString maskToString(unsigned long long mask) const override;
};

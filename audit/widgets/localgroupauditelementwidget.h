#pragma once

#include "localobjectauditelementwidget.h"

// The page of a group's personal audit settings, for the "Audit" node under
// the console's group.
class LocalGroupAuditElementWidget : public LocalObjectAuditElementWidget
{
    Q_OBJECT
public:
    // defaultElement: the node of the default settings, not owned.
    LocalGroupAuditElementWidget(Element *defaultElement, Module &module, AccessPredicate access,
                                 QWidget *parent = nullptr);
    ~LocalGroupAuditElementWidget() override;
};

#pragma once

#include "localobjectauditelementwidget.h"

// The page of a user's personal audit settings, for the "Audit" node under
// the console's user.
class LocalUserAuditElementWidget : public LocalObjectAuditElementWidget
{
    Q_OBJECT
public:
    // defaultElement: the node of the default settings, not owned.
    LocalUserAuditElementWidget(Element *defaultElement, Module &module, AccessPredicate access,
                                QWidget *parent = nullptr);
    ~LocalUserAuditElementWidget() override;
};

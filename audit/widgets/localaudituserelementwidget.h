#pragma once

#include "localobjectauditelementwidget.h"

// The page of a user's personal audit settings, for the users list's items.
class LocalAuditUserElementWidget : public LocalObjectAuditElementWidget
{
    Q_OBJECT
public:
    // defaultElement: the node of the default settings, not owned.
    LocalAuditUserElementWidget(Element *defaultElement, Module &module, AccessPredicate access,
                                QWidget *parent = nullptr);
    ~LocalAuditUserElementWidget() override;
};

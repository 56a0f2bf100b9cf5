#pragma once

#include "localobjectauditelementwidget.h"

// The page of a group's personal audit settings, for the groups list's items.
class LocalAuditGroupElementWidget : public LocalObjectAuditElementWidget
{
    Q_OBJECT
public:
    // defaultElement: the node of the default settings, not owned.
    LocalAuditGroupElementWidget(Element *defaultElement, Module &module, AccessPredicate access,
                                 QWidget *parent = nullptr);
    ~LocalAuditGroupElementWidget() override;
};

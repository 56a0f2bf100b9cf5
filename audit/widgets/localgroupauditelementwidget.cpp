/*
 * Sets up the page for a group's "Audit" node, which, unlike the list item's page, also names a
 * second element type before loadSettings().
 */
#include "localgroupauditelementwidget.h"

LocalGroupAuditElementWidget::LocalGroupAuditElementWidget(Element *defaultElement, Module &module,
                                                           AccessPredicate access, QWidget *parent)
    : LocalObjectAuditElementWidget(defaultElement, module, access, parent)
{
    setElementType(QStringLiteral("LocalGroupAudit"));
    setSecondElementType(QStringLiteral("LocalGroup"));
    loadSettings();
}

LocalGroupAuditElementWidget::~LocalGroupAuditElementWidget() = default;

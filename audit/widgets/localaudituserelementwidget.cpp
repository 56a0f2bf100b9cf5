/*
 * Sets up the page for a user's list item: the element type is set first, then loadSettings() runs
 * on the finished page.
 */
#include "localaudituserelementwidget.h"

LocalAuditUserElementWidget::LocalAuditUserElementWidget(Element *defaultElement, Module &module,
                                                         AccessPredicate access, QWidget *parent)
    : LocalObjectAuditElementWidget(defaultElement, module, access, parent)
{
    setElementType(QStringLiteral("LocalAuditUser"));
    loadSettings();
}

LocalAuditUserElementWidget::~LocalAuditUserElementWidget() = default;

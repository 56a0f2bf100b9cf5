/*
 * Sets up the page for a user's "Audit" node, which, unlike the list item's page, also names a
 * second element type before loadSettings().
 */
#include "localuserauditelementwidget.h"

LocalUserAuditElementWidget::LocalUserAuditElementWidget(Element *defaultElement, Module &module,
                                                         AccessPredicate access, QWidget *parent)
    : LocalObjectAuditElementWidget(defaultElement, module, access, parent)
{
    setElementType(QStringLiteral("LocalUserAudit"));
    setSecondElementType(QStringLiteral("LocalUser"));
    loadSettings();
}

LocalUserAuditElementWidget::~LocalUserAuditElementWidget() = default;

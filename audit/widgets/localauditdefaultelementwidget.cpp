/*
 * Sets up the page of the default settings; it passes no default element to the base, since it
 * shows those settings itself.
 */
#include "localauditdefaultelementwidget.h"

LocalAuditDefaultElementWidget::LocalAuditDefaultElementWidget(Module &module, AccessPredicate access, QWidget *parent)
    : LocalObjectAuditElementWidget(nullptr, module, access, parent)
{
    setElementType(QStringLiteral("LocalAudit"));
    setWindowTitle(tr("Default"));
    loadSettings();
}

LocalAuditDefaultElementWidget::~LocalAuditDefaultElementWidget() = default;

QString LocalAuditDefaultElementWidget::caption() const
{
    return tr("Audit settings");
}

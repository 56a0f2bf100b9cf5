/*
 * Ties the shared settings page to ProcessAudit, which supplies both the event tree and the text
 * of a mask, and blocks editing after a read that reports the audit daemon.
 */
#include "localobjectauditelementwidget.h"

#include "auditeventnode.h"
#include "auditeventtreemodel.h"
#include "elementdata.h"
#include "processaudit.h"

LocalObjectAuditElementWidget::LocalObjectAuditElementWidget(Element *defaultElement, Module &module,
                                                             AccessPredicate access, QWidget *parent)
    : ObjectAuditElementWidget(defaultElement, module, access, parent)
{
    eventModel()->setRootNode(ProcessAudit::instance()->auditRootNode(), false, 0);
}

LocalObjectAuditElementWidget::~LocalObjectAuditElementWidget() = default;

void LocalObjectAuditElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    ObjectAuditElementWidget::afterSuccessfulRead(element, data);
    // Null data or an unset property leaves the page as the base's handling left it; nothing here
    // lifts a block again.
    if (data && data->property(QStringLiteral("auditdSupport")).toBool())
        blockEditWidget(true);
}

QString LocalObjectAuditElementWidget::maskToString(unsigned long long mask) const
{
    // The events as the page's trees name them, in the reader's language.
    return ProcessAudit::instance()->auditToText(mask);
}

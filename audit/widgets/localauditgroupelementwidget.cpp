/*
 * Sets up the page for a group's list item: the element type is set first, then loadSettings()
 * runs on the finished page.
 */
#include "localauditgroupelementwidget.h"

LocalAuditGroupElementWidget::LocalAuditGroupElementWidget(Element *defaultElement, Module &module,
                                                           AccessPredicate access, QWidget *parent)
    : LocalObjectAuditElementWidget(defaultElement, module, access, parent)
{
    setElementType(QStringLiteral("LocalAuditGroup"));
    loadSettings();
}

LocalAuditGroupElementWidget::~LocalAuditGroupElementWidget() = default;

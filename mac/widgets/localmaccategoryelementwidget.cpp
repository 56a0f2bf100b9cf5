#include "localmaccategoryelementwidget.h"

#include "mackernel.h"
#include "maclock.h"

LocalMacCategoryElementWidget::LocalMacCategoryElementWidget(Module *module, AccessPredicate access,
                                                             Element *categories, QWidget *parent)
    : MacCategoryElementWidget(module, access, categories, parent)
{
    setElementType(QStringLiteral("LocalMacCategory"));
    setObjectName(QStringLiteral("LocalMacCategoryElementWidget"));
    MacLock::follow(this);
}

LocalMacCategoryElementWidget::~LocalMacCategoryElementWidget() = default;

void LocalMacCategoryElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    // The base goes first because its after-run can release the lock; a block set before it could
    // be lost.
    MacCategoryElementWidget::afterSuccessfulRead(element, data);
    if (!Mac::MacKernel::instance()->isEnabled())
        blockEditWidget(true);
}

QString LocalMacCategoryElementWidget::readOnlyReason() const
{
    const QString reason = MacCategoryElementWidget::readOnlyReason();
    return reason.isEmpty() ? MacLock::reason() : reason;
}

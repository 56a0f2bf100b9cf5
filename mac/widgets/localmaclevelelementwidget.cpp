#include "localmaclevelelementwidget.h"

#include "mackernel.h"
#include "maclock.h"

LocalMacLevelElementWidget::LocalMacLevelElementWidget(Module *module, AccessPredicate access, Element *levels,
                                                       QWidget *parent)
    : MacLevelElementWidget(module, access, levels, parent)
{
    setElementType(QStringLiteral("LocalMacLevel"));
    setObjectName(QStringLiteral("LocalMacLevelElementWidget"));
    MacLock::follow(this);
}

LocalMacLevelElementWidget::~LocalMacLevelElementWidget() = default;

void LocalMacLevelElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    // The block has to come after the base call, whose after-run can release it.
    MacLevelElementWidget::afterSuccessfulRead(element, data);
    if (!Mac::MacKernel::instance()->isEnabled())
        blockEditWidget(true);
}

QString LocalMacLevelElementWidget::readOnlyReason() const
{
    // A reason of the base class wins; the MAC text only fills an empty one.
    const QString reason = MacLevelElementWidget::readOnlyReason();
    return reason.isEmpty() ? MacLock::reason() : reason;
}

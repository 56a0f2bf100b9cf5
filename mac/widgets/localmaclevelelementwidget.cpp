#include "localmaclevelelementwidget.h"

#include "mackernel.h"

LocalMacLevelElementWidget::LocalMacLevelElementWidget(Module *module, AccessPredicate access,
                                                       Element *levels, QWidget *parent)
    : MacLevelElementWidget(module, access, levels, parent)
{
    setElementType(QStringLiteral("LocalMacLevel"));
    setObjectName(QStringLiteral("LocalMacLevelElementWidget"));
}

LocalMacLevelElementWidget::~LocalMacLevelElementWidget() = default;

void LocalMacLevelElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    MacLevelElementWidget::afterSuccessfulRead(element, data);
    if (!Mac::MacKernel::instance()->isEnabled())
        blockEditWidget(true);
}

#include "localmacilevelelementwidget.h"

LocalMacILevelElementWidget::LocalMacILevelElementWidget(Module *module, AccessPredicate access, Element *iLevels,
                                                         QWidget *parent)
    : MacILevelElementWidget(module, access, iLevels, parent)
{
    setElementType(QStringLiteral("LocalMacILevel"));
    setObjectName(QStringLiteral("LocalMacILevelElementWidget"));
}

LocalMacILevelElementWidget::~LocalMacILevelElementWidget() = default;

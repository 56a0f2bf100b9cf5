#include "localcapabilitiesuserelementwidget.h"

#include "element.h"

LocalCapabilitiesUserElementWidget::LocalCapabilitiesUserElementWidget(Module *module, AccessPredicate access)
    : CapabilitiesElementWidget(module, access, nullptr)
{
    setElementType(QStringLiteral("LocalCapabilitiesUser"));
    setObjectName(QStringLiteral("LocalCapabilitiesUserElementWidget"));
    loadSettings();
}

LocalCapabilitiesUserElementWidget::~LocalCapabilitiesUserElementWidget() = default;

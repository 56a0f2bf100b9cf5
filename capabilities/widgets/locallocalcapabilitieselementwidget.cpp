#include "locallocalcapabilitieselementwidget.h"

#include "element.h"

LocalLocalCapabilitiesElementWidget::LocalLocalCapabilitiesElementWidget(Module *module, AccessPredicate access)
    : CapabilitiesElementWidget(module, access, nullptr)
{
    setElementType(QStringLiteral("LocalUserCapabilities"));
    setSecondElementType(QStringLiteral("LocalUser"));
    setObjectName(QStringLiteral("LocalLocalCapabilitiesElementWidget"));
    loadSettings();
}

LocalLocalCapabilitiesElementWidget::~LocalLocalCapabilitiesElementWidget() = default;

#pragma once

#include "elementdata.h"

// The data of a device access control rule node: its name and whether the
// rule is enabled. The base of every device data kind.
class TESK_FRAMEWORK_EXPORT RuleLightElementData : public ElementData
{
public:
    RuleLightElementData() = default;
    RuleLightElementData(const RuleLightElementData &) = default;
    RuleLightElementData &operator=(const RuleLightElementData &) = default;
    ~RuleLightElementData() override;

    QString kind() const override;
    ElementData *clone() const override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    bool m_enabled = false;
};

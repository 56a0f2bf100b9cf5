#pragma once

#include "readcontenttask.h"
#include "rulelightelementdata.h"

#include <memory>
#include <vector>

// Reads the device access control rules (code 8 on "LocalDeviceRules"):
// one RuleLightElementData per stored rule, in name order.
class LocalDeviceRulesReadTask : public ReadContentTask
{
public:
    LocalDeviceRulesReadTask(Element *element, const ElementData *data);
    ~LocalDeviceRulesReadTask() override;

    void run() override;
    // Replaces the list's items with one node per rule.
    void afterRun() override;

    const std::vector<std::unique_ptr<RuleLightElementData>> &items() const { return m_items; }

private:
    void readRules();

    std::vector<std::unique_ptr<RuleLightElementData>> m_items;
};

#pragma once

#include "macelementdata.h"
#include "readcontenttask.h"

#include <memory>
#include <vector>

// Reads the integrity levels (code 8 on "LocalMacILevels"): the lowest, 0, and
// the highest the label library reports, with their texts.
class LocalMacILevelsReadTask : public ReadContentTask
{
public:
    LocalMacILevelsReadTask(Element *element, const ElementData *data);

    void run() override;
    // Replaces the container's items with the two levels.
    void afterRun() override;

    const std::vector<std::unique_ptr<MacElementData>> &items() const { return m_items; }

private:
    void readLevels();

    std::vector<std::unique_ptr<MacElementData>> m_items;
};

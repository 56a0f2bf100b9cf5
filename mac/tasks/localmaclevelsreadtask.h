#pragma once

#include "userlistreader.h"

#include "macelementdata.h"
#include "readcontenttask.h"

#include <memory>
#include <vector>

// Reads the label levels (code 8 on "LocalMacLevels"), each with the users
// whose minimum or maximum label has it.
class LocalMacLevelsReadTask : public ReadContentTask, public UserListReader
{
public:
    LocalMacLevelsReadTask(Element *element, const ElementData *data);

    void run() override;
    // Replaces the container's items with the levels read.
    void afterRun() override;

    // The levels read, in database order; the after-run hands them to the
    // new item nodes.
    const std::vector<std::unique_ptr<MacElementData>> &items() const { return m_items; }

private:
    void readLevels();

    std::vector<std::unique_ptr<MacElementData>> m_items;
};

#pragma once

#include "userlistreader.h"

#include "macelementdata.h"
#include "readcontenttask.h"

#include <memory>
#include <vector>

// Reads the label categories (code 8 on "LocalMacCategories"), each with the
// users whose maximum label holds it.
class LocalMacCategoriesReadTask : public ReadContentTask, public UserListReader
{
public:
    LocalMacCategoriesReadTask(Element *element, const ElementData *data);

    void run() override;
    // Replaces the container's items with the categories read.
    void afterRun() override;

    // The categories read, in database order; the after-run hands them to
    // the new item nodes.
    const std::vector<std::unique_ptr<MacElementData>> &items() const { return m_items; }

private:
    void readCategories();

    std::vector<std::unique_ptr<MacElementData>> m_items;
};

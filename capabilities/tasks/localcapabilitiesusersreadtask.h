#pragma once

#include "capabilitieselementdata.h"
#include "readcontenttask.h"

#include <memory>
#include <vector>

// Reads the users with personal capabilities (code 8 on
// "LocalCapabilitiesUsers"): every entry of the capability database, in the
// library's order.
class LocalCapabilitiesUsersReadTask : public ReadContentTask
{
public:
    explicit LocalCapabilitiesUsersReadTask(Element *element);

    void run() override;
    // Replaces the list's items with one item per entry read. The base
    // after-run is not called: the items are the list's refresh.
    void afterRun() override;

    // The entries read; the after-run hands them to the new items.
    const std::vector<std::unique_ptr<CapabilitiesElementData>> &results() const { return m_results; }

private:
    void readUsers();

    std::vector<std::unique_ptr<CapabilitiesElementData>> m_results;
};

#pragma once

#include "devicelightelementdata.h"
#include "readcontenttask.h"

#include <memory>
#include <vector>

// Reads the device access control records (code 8 on "LocalDeviceDevices"):
// one DeviceLightElementData per stored record, in name order.
class LocalDeviceDevicesReadTask : public ReadContentTask
{
public:
    LocalDeviceDevicesReadTask(Element *element, const ElementData *data);
    ~LocalDeviceDevicesReadTask() override;

    void run() override;
    // Replaces the list's items with one node per record.
    void afterRun() override;

    const std::vector<std::unique_ptr<DeviceLightElementData>> &items() const { return m_items; }

private:
    void readRecords();

    std::vector<std::unique_ptr<DeviceLightElementData>> m_items;
};

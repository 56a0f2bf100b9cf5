#pragma once

#include "iconset.h"

#include <QHash>
#include <QIcon>

// The icons of the device plug-in: three plain theme icons and four
// composed of a device or rule icon with the "on" or "off" overlay in the
// bottom-right corner. The deliverable keeps one set as a static object, so
// they exist while the plug-in is loaded.
class DeviceIcons : public IconSet
{
public:
    DeviceIcons();
    ~DeviceIcons();

    static constexpr char RulesDevice[] = "rules-device"; // "Devices and rules"
    static constexpr char Devices[] = "devices";
    static constexpr char Rules[] = "rules";
    static constexpr char DeviceOn[] = "device-on";
    static constexpr char DeviceOff[] = "device-off";
    static constexpr char RuleOn[] = "rule-on";
    static constexpr char RuleOff[] = "rule-off";

    // The icon of key from the set that lives, plain or composed; a null
    // icon when there is none.
    static QIcon icon(const char *key);

private:
    const DeviceIcons *m_previousSet;
    QHash<QString, QIcon> m_composed;
};

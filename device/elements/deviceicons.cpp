#include "deviceicons.h"

#include "vornicon.h"

namespace {
const DeviceIcons *theCurrentSet = nullptr;
}

DeviceIcons::DeviceIcons()
    : IconSet({
        {RulesDevice, QStringLiteral("tesk-rules-device")},
        {Devices, QStringLiteral("tesk-devices")},
        {Rules, QStringLiteral("tesk-rules")},
    })
    , m_previousSet(theCurrentSet)
{
    const struct
    {
        const char *key;
        const char *base;
        const char *overlay;
    } composed[] = {
        {DeviceOn, "tesk-device", "tesk-on"},
        {DeviceOff, "tesk-device", "tesk-off"},
        {RuleOn, "tesk-rule", "tesk-on"},
        {RuleOff, "tesk-rule", "tesk-off"},
    };
    for (const auto &entry : composed) {
        m_composed.insert(QLatin1String(entry.key),
                          VornIcon::fromTheme(QLatin1String(entry.base), QLatin1String(entry.overlay),
                                              Qt::BottomRightCorner, QIcon()));
    }
    theCurrentSet = this;
}

DeviceIcons::~DeviceIcons()
{
    // A set that is no longer current must not displace the newer one.
    if (theCurrentSet == this)
        theCurrentSet = m_previousSet;
}

QIcon DeviceIcons::icon(const char *key)
{
    if (!theCurrentSet)
        return QIcon();
    // Composed keys are tried first; other keys fall through to the plain icons of the base.
    const auto composed = theCurrentSet->m_composed.constFind(QLatin1String(key));
    if (composed != theCurrentSet->m_composed.constEnd())
        return composed.value();
    return theCurrentSet->IconSet::icon(QLatin1String(key));
}

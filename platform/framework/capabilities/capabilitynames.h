#pragma once

#include "framework_export.h"

#include <QList>
#include <QString>

// The capabilities the capabilities page offers, by bit of their set.
//
// The Linux capabilities are named by libcap (cap_to_name()), from bit 0 up
// to the highest capability the library knows, so a libcap built for a newer
// kernel brings its new capabilities without a change here. The velcor
// capabilities are the security subsystem's own bits; their names are fixed
// here (docs/capabilities.md lists them).
class TESK_FRAMEWORK_EXPORT CapabilityNames
{
public:
    struct Capability
    {
        int bit = 0;
        QString name;        // "cap_chown", "velcor_mac_relabel", ...
        QString description; // a short translated text, empty when none is known
    };

    static QList<Capability> linuxCapabilities();
    static QList<Capability> velcorCapabilities();

    // The short description of a Linux capability named as libcap names it,
    // empty for a name this table does not know (one newer than it).
    static QString linuxDescription(const QString &name);
};

/*
 * Builds the lists of capabilities that can be offered for a user, each entry with its bit, its
 * name and a translated description. The Linux list is driven by libcap: bits are asked for one
 * after another, and the name that comes back is looked up in a table of descriptions. The velcor
 * list comes wholly from its own table, where the position of a row is the bit. Nothing is cached,
 * so each call builds a new list and translates the texts again.
 */
#include "capabilitynames.h"

#include <QCoreApplication>

#include <sys/capability.h>

namespace {

// One row of the tables below. Both members point to string literals, so a row owns nothing and is
// never freed.
struct Text
{
    // Plain ASCII, turned into a QString as Latin-1. In the Linux table it is the lookup key and
    // must match the spelling of libcap exactly.
    const char *name;
    // The untranslated source text. QT_TRANSLATE_NOOP only marks it for the translation tools;
    // translated() looks it up at run time, which works only while the context in the macro equals
    // the constant above.
    const char *description;
};

// The page shows the descriptions, so they are translated in its context.
constexpr char context[] = "CapabilitiesElementWidget";

// Searched by name, so the order of the rows carries no meaning and a missing row costs only the
// description: the capability is still listed, with an empty text. The bit is taken from libcap,
// never from the position here.
const Text linuxTexts[] = {
    {"cap_chown", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the owner and group of any file")},
    {"cap_dac_override",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Bypass file read, write and execute permission checks")},
    {"cap_dac_read_search",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Bypass file read and directory search permission checks")},
    {"cap_fowner",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Bypass the checks that require being the owner of a file")},
    {"cap_fsetid",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Keep the set-user-ID and set-group-ID bits of changed files")},
    {"cap_kill", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Send signals to any process")},
    {"cap_setgid", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the group IDs of processes")},
    {"cap_setuid", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the user IDs of processes")},
    {"cap_setpcap", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the capabilities of processes")},
    {"cap_linux_immutable",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Set the immutable and append-only attributes of files")},
    {"cap_net_bind_service", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Bind to network ports below 1024")},
    {"cap_net_broadcast", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Broadcast and listen to multicast")},
    {"cap_net_admin",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Administer network interfaces, routing and firewalls")},
    {"cap_net_raw", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Use raw and packet sockets")},
    {"cap_ipc_lock", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Lock memory")},
    {"cap_ipc_owner",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Bypass the permission checks of System V IPC objects")},
    {"cap_sys_module", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Load and unload kernel modules")},
    {"cap_sys_rawio", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Access ports and devices directly")},
    {"cap_sys_chroot", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the root directory")},
    {"cap_sys_ptrace", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Trace and inspect any process")},
    {"cap_sys_pacct", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Switch process accounting on and off")},
    {"cap_sys_admin",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Perform a wide range of system administration operations")},
    {"cap_sys_boot", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Reboot the system and load a new kernel")},
    {"cap_sys_nice", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Raise process priorities and change scheduling")},
    {"cap_sys_resource", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Override resource limits")},
    {"cap_sys_time", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Set the system clock")},
    {"cap_sys_tty_config", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Configure terminals")},
    {"cap_mknod", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Create device files")},
    {"cap_lease", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Take leases on any file")},
    {"cap_audit_write", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Write records to the kernel audit log")},
    {"cap_audit_control", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Configure kernel auditing")},
    {"cap_setfcap", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Set the capabilities of files")},
    {"cap_mac_override", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Override mandatory access control")},
    {"cap_mac_admin",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the configuration of mandatory access control")},
    {"cap_syslog", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Use the privileged operations of the kernel log")},
    {"cap_wake_alarm", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Set alarms that wake the system")},
    {"cap_block_suspend", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Keep the system from suspending")},
    {"cap_audit_read", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Read the kernel audit log")},
    {"cap_perfmon", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Use performance monitoring")},
    {"cap_bpf", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Use the privileged BPF operations")},
    {"cap_checkpoint_restore", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Checkpoint and restore processes")},
};

// The velcor capabilities, bit by bit from bit 0. The other bits of the
// 32-bit set have no name yet.
const Text velcorTexts[] = {
    {"velcor_mac_relabel",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the mandatory labels of files and processes")},
    {"velcor_mac_read", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Read objects whatever their mandatory label")},
    {"velcor_mac_write",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Write objects whatever their mandatory label")},
    {"velcor_mic_relabel",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the integrity levels of files and processes")},
    {"velcor_mic_override", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Bypass the integrity checks")},
    {"velcor_session_label",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Choose the label of a session within the user's range")},
    {"velcor_audit_admin", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the audit settings")},
    {"velcor_audit_read", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Read the audit log")},
    {"velcor_cap_admin", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the capabilities of users")},
    {"velcor_device_admin",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the device access records and rules")},
    {"velcor_secdel_admin",
     QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the guaranteed deletion and swap wiping settings")},
    {"velcor_login_admin", QT_TRANSLATE_NOOP("CapabilitiesElementWidget", "Change the local login policy")},
};

// Translates at the time of the call, so a list built before a change of language keeps its old
// texts until it is built again.
QString translated(const char *text)
{
    return QCoreApplication::translate(context, text);
}

// libcap names a value it does not know by its number.
bool isNumber(const QString &name)
{
    // toInt() sets the flag only when the whole text is a decimal number: "41" gives true,
    // "cap_chown" gives false.
    bool number = false;
    name.toInt(&number);
    return number;
}

} // namespace

// Asks libcap for the name of each bit from 0 up and stops at the first one it cannot name. The
// result therefore has no gaps, and the index of an entry equals its bit. If the library knows
// bits 0 to 40, value 41 comes back as "41", the loop ends and the list has 41 entries.
QList<CapabilityNames::Capability> CapabilityNames::linuxCapabilities()
{
    QList<Capability> capabilities;
    // 64 is the width of the unsigned long long sets that the bits index; a higher bit could not
    // be stored in them.
    for (cap_value_t value = 0; value < 64; ++value) {
        char *text = cap_to_name(value);
        // A null result means that libcap failed to build the name. The list then ends here and
        // keeps what was gathered so far.
        if (!text)
            break;
        // The text is copied before it is released, since cap_to_name() hands out memory that the
        // caller must give back with cap_free(). Freeing it ahead of the number test covers both
        // ways out of the loop.
        const QString name = QString::fromLatin1(text);
        cap_free(text);
        if (isNumber(name))
            break;
        capabilities.append({int(value), name, linuxDescription(name)});
    }
    return capabilities;
}

// Numbers the rows of velcorTexts by position: velcor_mac_relabel gets bit 0 and velcor_cap_admin,
// the ninth row, bit 8, which is the mask 256. A new row belongs at the end; one put in between
// would shift the bits of all later rows, and stored sets would then show under the wrong names.
QList<CapabilityNames::Capability> CapabilityNames::velcorCapabilities()
{
    QList<Capability> capabilities;
    int bit = 0;
    for (const Text &text : velcorTexts)
        capabilities.append({bit++, QString::fromLatin1(text.name), translated(text.description)});
    return capabilities;
}

// A linear search with an exact, case-sensitive comparison, run once for each capability of the
// Linux list. "cap_kill" gives the translation of "Send signals to any process".
QString CapabilityNames::linuxDescription(const QString &name)
{
    for (const Text &text : linuxTexts) {
        if (name == QLatin1String(text.name))
            return translated(text.description);
    }
    return QString();
}

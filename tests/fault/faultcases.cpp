/*
 * Supplies the fault tests with a table of console commands and the files each one writes, and
 * with two helpers to examine those files afterwards. A test can take the bytes of a row's files,
 * run the row's arguments under a fault, compare the bytes again and pass the same list on to look
 * for leftovers. The table holds system paths that start with a slash, so the root of the copy is
 * put in front by plain joining: leftTemporaryFiles() does that itself, while fileBytes() expects
 * the full path. Nothing is kept between calls but one compiled pattern.
 */
#include "faultcases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// Builds the table anew on each call; the names are string literals and stay valid after the
// vector is gone. The rows are no sequence: none needs what another creates, and two of them work
// on the group auditors, one of which removes it. They do rely on entries of the sample system,
// such as bob, carol and the device "Old scanner", so renaming one there means changing its rows
// here.
QVector<WritePath> writePaths()
{
    // Shared by several rows. A row lists the log only where its change is also recorded there,
    // and the udev rules only where a device change is committed.
    const QString log = QStringLiteral("/var/log/tesk/user-actions.log");
    const QString udevRules = QStringLiteral("/etc/udev/rules.d/70-klov-device-access.rules");
    // Only the service mode row gives the fourth value, false; the others keep the default of
    // true. That row sets two services and so lists two configuration files. Where JSON holds a
    // quoted expression, the quotes are escaped twice, once for C++ and once for JSON:
    // KERNEL==\\\"sd*\\\" in the source reaches the plug-in as KERNEL=="sd*".
    return {
        {"category create (cat)",
         {QStringLiteral("create"), QStringLiteral("LocalComputer/LocalMac/LocalMacCategories"),
          QStringLiteral("{\"kind\":\"MacElementData\",\"value\":30,\"synonym\":\"Faulty\"}")},
         {QStringLiteral("/var/lib/velcor/cat")}},
        {"level rename (lev)",
         {QStringLiteral("update"), QStringLiteral("LocalComputer/LocalMac/LocalMacLevels/3"),
          QStringLiteral("{\"kind\":\"MacElementData\",\"name\":\"3\",\"value\":3,\"synonym\":\"Renamed\"}")},
         {QStringLiteral("/var/lib/velcor/lev")}},
        {"user label update (mac, mic, log)",
         {QStringLiteral("update"), QStringLiteral("LocalComputer/LocalUsers/bob/LocalUserMac"),
          QStringLiteral("{\"properties\": {\"name\": \"bob\", \"minLevel\": 0, \"maxLevel\": 3, \"minCategory\": "
                         "\"0x0\", \"maxCategory\": \"0x5\", \"maxILevel\": 63}}")},
         {QStringLiteral("/var/lib/velcor/mac"), QStringLiteral("/var/lib/velcor/mic"), log}},
        {"user audit settings update (aud, log)",
         {QStringLiteral("update"), QStringLiteral("LocalComputer/LocalUsers/bob/LocalUserAudit"),
          QStringLiteral("{\"kind\":\"AuditElementData\",\"successAudit\":\"0x101\",\"failAudit\":\"0x3\","
                         "\"valid\":true}")},
         {QStringLiteral("/var/lib/velcor/aud"), log}},
        {"group audit settings drop (aud, log)",
         {QStringLiteral("update"), QStringLiteral("LocalComputer/LocalAudit/LocalAuditGroups/auditors"),
          QStringLiteral("{\"kind\":\"AuditElementData\",\"valid\":false}")},
         {QStringLiteral("/var/lib/velcor/aud"), log}},
        {"login policy update (velcor.conf)",
         {QStringLiteral("update"), QStringLiteral("LocalComputer/LocalPolicyAccount/VelcorLocalLogin"),
          QStringLiteral("{\"kind\":\"VelcorLocalLoginData\",\"value\":3}")},
         {QStringLiteral("/etc/velcor/velcor.conf")}},
        {"user capabilities update (cap, log)",
         {QStringLiteral("update"), QStringLiteral("LocalComputer/LocalUsers/bob/LocalUserCapabilities"),
          QStringLiteral("{\"kind\":\"CapabilitiesElementData\",\"name\":\"bob\",\"linuxCapabilities\":\"0x3000\","
                         "\"velcorCapabilities\":\"0x1\"}")},
         {QStringLiteral("/var/lib/velcor/cap"), log}},
        {"user capabilities remove (cap, log)",
         {QStringLiteral("remove"), QStringLiteral("LocalComputer/LocalCapabilitiesUsers/alice")},
         {QStringLiteral("/var/lib/velcor/cap"), log}},
        {"service mode update (apache2.conf)",
         {QStringLiteral("update"), QStringLiteral("LocalComputer/Mac"),
          QStringLiteral("{\"properties\": {\"Services\": {\"type\": \"Mac::ServiceInfoList\", \"value\": "
                         "[{\"name\": \"Apache\", \"enabled\": false}, {\"name\": \"Cups\", \"enabled\": true}]}}}")},
         {QStringLiteral("/etc/apache2/apache2.conf"), QStringLiteral("/etc/cups/cupsd.conf")},
         false},
        // orvel-secdel-control edits fstab, then the task rewrites the swap
        // wiper file.
        {"clean memory update (fstab, swap_wiper.conf)",
         {QStringLiteral("update"), QStringLiteral("LocalComputer/LocalSecurity/LocalPolicyCleanMemory"),
          QStringLiteral("{\"kind\":\"CleanMemoryElementData\",\"records\":[{\"mountPoint\":\"/srv/reports\","
                         "\"cleanType\":2}],\"swapCleanupEnabled\":true}")},
         {QStringLiteral("/etc/fstab"), QStringLiteral("/etc/velcor/swap_wiper.conf")}},
        // No row changed: the swap wiper file alone.
        {"swap wiper update (swap_wiper.conf)",
         {QStringLiteral("update"), QStringLiteral("LocalComputer/LocalSecurity/LocalPolicyCleanMemory"),
          QStringLiteral("{\"kind\":\"CleanMemoryElementData\",\"swapCleanupEnabled\":true,"
                         "\"ignoredSwaps\":[\"/dev/sda5\",\"/dev/sda6\"]}")},
         {QStringLiteral("/etc/velcor/swap_wiper.conf")}},
        {"user removal (passwd, group, mac, log)",
         {QStringLiteral("remove"), QStringLiteral("LocalComputer/LocalUsers/carol")},
         {QStringLiteral("/etc/passwd"), QStringLiteral("/etc/group"), QStringLiteral("/var/lib/velcor/mac"), log}},
        // A group no device record names (the console refuses to remove one
        // that a record names).
        {"group removal (group)",
         {QStringLiteral("remove"), QStringLiteral("LocalComputer/LocalGroups/auditors")},
         {QStringLiteral("/etc/group")}},
        // Each device change is followed by a commit: klov-adm writes the
        // device manager's rules.
        {"device record create (devices, log, udev rules)",
         {QStringLiteral("create"), QStringLiteral("LocalComputer/LocalDevice/LocalDeviceDevices"),
          QStringLiteral("{\"kind\":\"DeviceHeavyElementData\",\"name\":\"Faulty\",\"enabled\":true,"
                         "\"group\":\"users\",\"mode\":\"0660\",\"expressions\":[\"KERNEL==\\\"sd*\\\"\"]}")},
         {QStringLiteral("/var/lib/klov/devices"), log, udevRules}},
        {"device record remove (devices, log, udev rules)",
         {QStringLiteral("remove"), QStringLiteral("LocalComputer/LocalDevice/LocalDeviceDevices/Old scanner")},
         {QStringLiteral("/var/lib/klov/devices"), log, udevRules}},
        {"device rule update (rules, log, udev rules)",
         {QStringLiteral("update"), QStringLiteral("LocalComputer/LocalDevice/LocalDeviceRules/Card readers"),
          QStringLiteral("{\"kind\":\"RuleHeavyElementData\",\"name\":\"Card readers\",\"enabled\":true,"
                         "\"expressions\":[\"KERNEL==\\\"mmcblk*\\\"\"]}")},
         {QStringLiteral("/var/lib/klov/rules"), log, udevRules}},
    };
}

// Looks only in the folders that hold the listed files, not in their subfolders, so a temporary
// file written elsewhere is not seen. The result has full paths inside root and is empty when
// nothing was left.
QStringList leftTemporaryFiles(const QString &root, const QStringList &files)
{
    // A dot and exactly six letters or digits at the end: "passwd.Ab12Cd" matches, "passwd.old"
    // and "swap_wiper.conf" do not.
    static const QRegularExpression oldStyle(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    QStringList left;
    QStringList folders;
    for (const QString &file : files) {
        // The file itself need not exist, since only its path is taken apart; a file that the
        // fault left missing still has its folder searched.
        const QString folder = QFileInfo(root + file).absolutePath();
        // The files mac and mic both lie in /var/lib/velcor. Without this test that folder would
        // be searched twice and each leftover reported twice.
        if (!folders.contains(folder))
            folders.append(folder);
    }
    for (const QString &folder : qAsConst(folders)) {
        // Hidden is needed because a temporary name may begin with a dot, which the listing leaves
        // out by default. A folder that does not exist gives an empty list.
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            // The two tests differ: ".tesk-" counts anywhere in the name, the older form only at
            // its end. "change" happens to have six letters and would match the pattern, so names
            // with that ending are let through, unless they also hold ".tesk-".
            if (name.contains(QLatin1String(".tesk-"))
                || (oldStyle.match(name).hasMatch() && !name.endsWith(QLatin1String(".change")))) {
                // A listed file whose own name looks temporary is the target and not a leftover.
                // Only the last part of the path is compared, so the name is accepted in each of
                // the searched folders.
                bool known = false;
                for (const QString &file : files)
                    known = known || QFileInfo(file).fileName() == name;
                if (!known)
                    left.append(folder + QLatin1Char('/') + name);
            }
        }
    }
    return left;
}

// Never fails: a file that cannot be read gives a marker in place of its bytes, so a before and
// after comparison needs no separate error path. An empty file gives an empty array and thus
// differs from a missing one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // Asked before opening, because open() fails for a missing file and for an unreadable one
    // alike, and the two have different markers.
    if (!file.exists())
        return QByteArrayLiteral("<missing>");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<unreadable>");
}

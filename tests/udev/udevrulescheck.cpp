/*
 * Runs udevadm over one rules file inside a private mount namespace and sorts the outcome into a
 * skip reason or a list of findings. The constructor does all the work: it looks for the programs,
 * copies the file into a scratch folder, starts the shell script through unshare and reads both
 * output channels. Until the script's marker is seen, each early return leaves m_run false and
 * gives a reason; after it, problems become findings.
 */
#include "udevrulescheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The device whose simulated event makes `udevadm test` read the rules.
const char testDevice[] = "/sys/devices/virtual/mem/null";

// Makes the namespace inside unshare's private mount namespace, then runs
// the parser: $1 scratch folder (holding rules/), $2 passwd, $3 group, $4
// udevadm, the rest its arguments. "namespace ready" on standard output
// tells that every mount was made.
const char script[] = R"(set -e
scratch=$1 passwd=$2 group=$3 udevadm=$4
shift 4
: > "$scratch/null"
mount --bind /dev/null "$scratch/null"
mount -t tmpfs -o mode=0755 tesk-dev /dev
: > /dev/null
mount --bind "$scratch/null" /dev/null
mount -t tmpfs -o mode=0755 tesk-run /run
mount --bind "$passwd" /etc/passwd
mount --bind "$group" /etc/group
for folder in /usr/lib/udev/rules.d /lib/udev/rules.d /usr/local/lib/udev/rules.d; do
  if [ -d "$folder" ]; then mount -t tmpfs tesk-rules "$folder"; fi
done
mount --bind "$scratch/rules" /etc/udev/rules.d
echo "namespace ready"
exec "$udevadm" "$@"
)";

// Searches these folders instead of PATH, which often lacks the sbin folders for ordinary users.
// The result is empty when the program is in none of them.
QString findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/bin"), QStringLiteral("/bin"),
                                                 QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

int udevVersion(const QString &udevadm)
{
    QProcess process;
    process.start(udevadm, {QStringLiteral("--version")});
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        return 0;
    }
    // Takes the first word as the number; text that is no number gives 0, as a timeout does, and
    // the caller then uses `udevadm test`.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed().section(QLatin1Char(' '), 0, 0).toInt();
}

} // namespace

UdevRulesCheck::UdevRulesCheck(const QString &rulesFile, const QString &passwdFile, const QString &groupFile)
{
    const QString udevadm = findProgram(QStringLiteral("udevadm"));
    const QString unshare = findProgram(QStringLiteral("unshare"));
    if (udevadm.isEmpty() || unshare.isEmpty()) {
        m_skipReason = QStringLiteral("no udevadm or unshare on this machine (Debian's udev and util-linux, "
                                      "scripts/setup): the device manager's parser cannot check the rules");
        return;
    }
    // A bind mount needs an existing target, and the script does not create this one.
    if (!QFileInfo::exists(QStringLiteral("/etc/udev/rules.d"))) {
        m_skipReason = QStringLiteral("/etc/udev/rules.d is missing: no place for the rules in the namespace");
        return;
    }
    const int version = udevVersion(udevadm);
    const bool verify = version >= 253;
    if (!verify && !QFileInfo::exists(QLatin1String(testDevice))) {
        m_skipReason = QStringLiteral("%1 is missing: udevadm %2 has no verify and its test needs that device")
                           .arg(QLatin1String(testDevice))
                           .arg(version);
        return;
    }

    QTemporaryDir scratch;
    // The copy keeps its name, since the parser's complaints are recognized by the path inside the
    // namespace.
    const QString fileName = QFileInfo(rulesFile).fileName();
    const QString inside = QStringLiteral("/etc/udev/rules.d/") + fileName;
    if (!scratch.isValid() || !QDir(scratch.path()).mkdir(QStringLiteral("rules"))
        || !QFile::copy(rulesFile, scratch.filePath(QStringLiteral("rules/") + fileName))) {
        m_skipReason = QStringLiteral("cannot copy %1 into a scratch folder").arg(rulesFile);
        return;
    }
    // After -c and the script, "sh" becomes $0, so the scratch folder is $1 and udevadm $4. What
    // is appended later is left in "$@" after the script's shift.
    QStringList arguments{QStringLiteral("--mount"),
                          QStringLiteral("--propagation"),
                          QStringLiteral("private"),
                          QStringLiteral("/bin/sh"),
                          QStringLiteral("-c"),
                          QLatin1String(script),
                          QStringLiteral("sh"),
                          scratch.path(),
                          QFileInfo(passwdFile).absoluteFilePath(),
                          QFileInfo(groupFile).absoluteFilePath(),
                          udevadm};
    if (verify)
        arguments << QStringLiteral("verify") << inside;
    else
        arguments << QStringLiteral("test") << QStringLiteral("--action=add") << QLatin1String(testDevice);

    QProcess process;
    process.start(unshare, arguments);
    const bool finished = process.waitForFinished(30000);
    if (!finished) {
        // unshare and the shell each replace themselves by exec, so by then this process is the
        // parser itself.
        process.kill();
        process.waitForFinished(5000);
    }
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    m_report = QString::fromLocal8Bit(process.readAllStandardError());
    // set -e stops the script at the first failed mount, so the marker is then missing. Standard
    // error is empty when unshare could not even start; errorString() gives the reason in that
    // case.
    if (!output.contains(QLatin1String("namespace ready"))) {
        m_skipReason = QStringLiteral("the private mount namespace cannot be made here: %1")
                           .arg(m_report.trimmed().isEmpty() ? process.errorString() : m_report.trimmed());
        return;
    }
    m_run = true;
    if (!finished) {
        m_findings.append(QStringLiteral("udevadm did not finish within 30 s"));
        return;
    }
    // Every complaint starts with the file and the line: "FILE:LINE text"
    // (the lines of the simulated event start with the device's name).
    const QRegularExpression complaint(QStringLiteral("^%1:\\d+ ").arg(QRegularExpression::escape(inside)));
    for (const QString &line : m_report.split(QLatin1Char('\n'))) {
        if (complaint.match(line).hasMatch())
            m_findings.append(line);
    }
    // In test mode, having no complaints proves nothing unless the file was read, so the parser's
    // own line about it is required.
    if (!verify && !m_report.contains(QStringLiteral("Reading rules file: ") + inside))
        m_findings.append(QStringLiteral("udevadm did not read %1").arg(inside));
    // Keeps a failure from going unnoticed when no line had the expected form.
    if (verify && process.exitCode() != 0 && m_findings.isEmpty())
        m_findings.append(QStringLiteral("udevadm verify exited with %1").arg(process.exitCode()));
}

#pragma once

#include <QString>
#include <QStringList>

// Reads a rules file with the installed device manager's own parser
// (udevadm from Debian's udev package): `udevadm verify` where the version
// has it (253 and later), else `udevadm test` on /dev/null's device, which
// parses every rules file before it simulates the event.
//
// The parser runs in a private mount namespace (unshare): /run and /dev are
// private, the folders of the system's own rules are emptied, the file is
// the only one in /etc/udev/rules.d, and the given passwd and group files
// are bound over the host's, so that OWNER and GROUP resolve against the
// system root the file was written for. Nothing of the host changes.
//
// Where the namespace cannot be made (no udevadm, no unshare, no right to
// mount), the check has not run and says why; a test then skips, it never
// passes.
class UdevRulesCheck
{
public:
    UdevRulesCheck(const QString &rulesFile, const QString &passwdFile, const QString &groupFile);

    bool hasRun() const { return m_run; }
    // Why the parser did not run.
    QString skipReason() const { return m_skipReason; }
    // Every line the parser ignored or refused, as it reports it ("FILE:LINE
    // text"); empty when it took the whole file.
    QStringList findings() const { return m_findings; }
    // The parser's whole report, for a failure message.
    QString report() const { return m_report; }

private:
    bool m_run = false;
    QString m_skipReason;
    QStringList m_findings;
    QString m_report;
};

#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary system root for the page tests, with a copy of the sample
// system's stand-in of "orvel-mac-control" in its /usr/sbin, so that the MAC
// state object and the integrity switch answer from files the test writes.
class MacTestRoot
{
public:
    MacTestRoot();

    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }

    // Writes text to the absolute system path inside the root.
    bool writeFile(const QString &absolute, const QByteArray &text) const;
    // MAC running and switched on at boot (or neither), then the state
    // object is brought up to date.
    bool setMacEnabled(bool enabled) const;
    bool setMicEnabled(bool enabled) const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

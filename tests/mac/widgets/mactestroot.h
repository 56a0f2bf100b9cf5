#pragma once

#include "testsystemroot.h"

// A temporary system root for the page tests, with a copy of the sample
// system's stand-in of "orvel-mac-control" in its /usr/sbin, so that the MAC
// state object and the integrity switch answer from files the test writes.
class MacTestRoot : public TestSystemRoot
{
public:
    MacTestRoot();
    bool isValid() const { return TestSystemRoot::isValid() && m_programCopied; }
    // Writes text to the absolute system path inside the root.
    bool writeFile(const QString &absolute, const QByteArray &text) const { return write(absolute, text); }
    // MAC running and switched on at boot (or neither), then the state
    // object is brought up to date.
    bool setMacEnabled(bool enabled) const;
    bool setMicEnabled(bool enabled) const;

private:
    bool m_programCopied = false;
};

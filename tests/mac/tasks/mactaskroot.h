#pragma once

#include "testsystemroot.h"

#include <QByteArray>
#include <QString>

// A temporary system root for one test case: a copy of tests/fixtures/mac
// (passwd and the label database), made the process's system root
// (TESK_SYSROOT) for the life of the object.
class MacTaskRoot : public TestSystemRoot
{
public:
    MacTaskRoot()
        : TestSystemRoot(QStringLiteral("mac"))
    {
    }

    bool remove(const QString &absolute) const;
    // Puts a directory in the place of the file, so that every read of it
    // fails (EISDIR), also for root.
    bool makeUnreadable(const QString &absolute) const { return makeUnusable(absolute); }
    // An executable script at the absolute path.
    bool installProgram(const QString &absolute, const QByteArray &script) const;
};

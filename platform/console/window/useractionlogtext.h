#pragma once

#include <QCoreApplication>
#include <QString>

// The new setting of a user-action log record in the reader's words. The
// plug-ins store each setting in a short form of their own (a MAC label as
// "0:3:0x0:0x5", a device rule as "on [...]", audit masks by event name);
// describe() reads the form of the record's type back and says it in
// translated words. The log keeps the stored form: this is only how the
// window shows it.
class UserActionLogText
{
    Q_DECLARE_TR_FUNCTIONS(UserActionLogText)
public:
    // The translated description of a record's stored text; empty when the
    // type is unknown or the text is not in the type's form (the window then
    // shows the stored text as it is).
    static QString describe(int type, const QString &stored);
};

#pragma once

#include "dbhandle.h"

#include <velcor/aud.h>

#include <QString>

#include <memory>
#include <vector>

class AbstractTask;
class AuditElementData;

// What the audit tasks share: the database handle, the texts of their
// messages and log records, and the database steps themselves. The steps run
// inside a task's run(): they open a handle, make their calls and close it
// before they return, and read errno right after the failing call.
namespace AuditTaskSupport {

using AudDb = DbHandle<auddb_t, closeauddb_r>;
using AudIteration = DbIteration<auddb_t, endaudent_r>;
using AudEntry = DbEntry<audent, freeaudent_r>;

// "u" for users, "g" for groups, "o" for any other kind.
QString kindLetter(int kind);
// The log text of a change, "<letter>:<success>:<failure>", the masks as
// ProcessAudit writes them (all 64 bits, as the data holds them).
QString changeText(int kind, quint64 successMask, quint64 failureMask);
// The log text of a drop, "<letter>:default".
QString dropText(int kind);

// "Internal errror: %1" around callText, whose "%1" is filled with the C
// library's text for errorNumber.
QString callFailed(const QString &callText, int errorNumber);
// The task's data as AuditElementData; without it the task fails with
// "Internal errror: undefined target" and null is returned.
AuditElementData *targetData(AbstractTask *task);

// Whether the system's audit daemon manages the users' and groups' settings
// itself: the system root's /etc/audit/auditd.conf has the line
// "manage_velcor_settings = yes" ("true" and "1" count too, "#" starts a
// comment, the last line of the key wins). The console makes its audit
// pages read-only then; the account removal leaves the entries alone.
bool daemonManagesSettings();

// The name as the library takes it, in the local 8-bit encoding. False for a
// name the encoding cannot carry unchanged (a NUL, which would cut the name
// short, or a character the encoding lacks): such a name could stand for
// another entry, so it never reaches the library.
bool encodeName(const QString &name, QByteArray *encoded);

// The outcome of one database call: its result and errno right after it.
struct CallResult
{
    bool opened = false; // false: the open failed, the call was not made
    int result = -1;
    int error = 0;
    bool ok() const { return result == 0; }
};

// Reads every entry of kind into entries; on failure fails the task with
// the call's text and returns false.
bool readEntries(AbstractTask *task, int kind, std::vector<std::unique_ptr<AuditElementData>> *entries);
// Reads the entry (kind, data's name) into data. An entry: both masks. No
// entry: for users and groups the data is marked not valid; the default
// settings keep what the data holds. Fails the task when the database
// cannot be opened.
bool readEntry(AbstractTask *task, int kind, AuditElementData *data);
// Stores the entry (kind, data's name or none when it is empty, the low 32
// bits of both masks). *callText is the failing call's text (the open's or
// the put's) when the result is not 0.
CallResult putEntry(int kind, const AuditElementData &data, QString *callText);
// Removes the entry (kind, name).
CallResult removeEntry(int kind, const QString &name, QString *callText);

} // namespace AuditTaskSupport

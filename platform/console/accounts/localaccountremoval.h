#pragma once

#include "localaccountfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Takes a user or a group out of the system root's account files, the way
// the system's own tools do, for the console's removal task.
//
// The files are /etc/passwd, /etc/shadow (when present) and /etc/group, and
// /etc/gshadow (when present) beside it. All of them are read, checked and
// rewritten under the account files' locks, taken as the system's tools
// take them (AccountFilesLock: /etc/.pwd.lock and the link lock of each file
// written), so no other writer can slip in between the check and the write;
// a lock that another tool holds ends the removal with nothing changed. Every file goes through FileRewriter (owner,
// group and mode kept); a line the removal does not change keeps its bytes.
//
// A user: its lines of passwd and shadow, its name in the member lists of
// group (and the member and administrator lists of gshadow), and its own
// group (the group of its name whose id is its primary group) when no other
// user has that as primary group and no one else is a member. Refused: user
// id 0, and the accounts given as running the console.
// A group: its lines of group and gshadow, refused while it is some user's
// primary group.
class LocalAccountRemoval
{
public:
    struct Outcome
    {
        bool removed = false;
        // The translated reason when not removed.
        QString error;
        // Groups that went with a user (its own group).
        QStringList removedGroups;
    };

    // protectedUids: the ids of the accounts that run the console.
    static Outcome removeUser(const QString &name, const QList<qint64> &protectedUids);
    static Outcome removeGroup(const QString &name);

    // The ids of the accounts running this process: the real and effective
    // user and, under sudo, the user who called it (SUDO_UID).
    static QList<qint64> runningAccountIds();

    // Text edits on the contents of one account file, kept apart for the
    // tests and the benchmark.
    //
    // text without every line whose first field is name; *removed counts them.
    static QByteArray withoutEntry(const QByteArray &text, const QByteArray &name, int *removed = nullptr);
    // text with name taken out of the comma-separated lists in the given
    // fields (0-based) of every line; *changed counts the changed lines.
    static QByteArray withoutMember(const QByteArray &text, const QByteArray &name, const QList<int> &fields,
                                    int *changed = nullptr);

    // The lock file of the account files inside the system root.
    static QString lockFileName();
};

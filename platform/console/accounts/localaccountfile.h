#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class ElementData;

// One account of /etc/passwd or one group of /etc/group.
struct LocalAccount
{
    QString name;
    qint64 id = 0;      // uid, or gid for a group
    qint64 groupId = 0; // primary gid of a user
    QString gecos;
    QString home;
    QString shell;
    QStringList members; // members of a group
};
// Its members move by their pointers, so a list of 100,000 accounts is one
// block, not an allocation per account.
Q_DECLARE_TYPEINFO(LocalAccount, Q_MOVABLE_TYPE);

// Reads the system root's account and group files.
//
// Every well-formed line is listed, system accounts included: the console
// shows what the system holds and leaves the choice of accounts to the
// administrator. A line with the wrong number of fields, an empty name or an
// id that is not a decimal number is skipped and counted; a second line with
// a name already seen is skipped as well, as the system's own lookups find
// only the first.
class LocalAccountFile
{
public:
    enum Kind { Users, Groups };

    // The file inside the system root: /etc/passwd or /etc/group.
    static QString fileName(Kind kind);

    static QVector<LocalAccount> parse(Kind kind, const QByteArray &text, int *skipped = nullptr);
    // Reads fileName(kind); false with *error set when it cannot be read.
    static bool read(Kind kind, QVector<LocalAccount> *accounts, int *skipped, QString *error);

    // The account named name as parse() would list it, the count of lines
    // parse() would skip and of the accounts it would list, without making
    // the other accounts: every line is still checked, but only the one
    // wanted becomes strings. True when parse() would list the account.
    static bool find(Kind kind, const QByteArray &text, const QString &name, LocalAccount *account,
                     int *skipped = nullptr, int *listed = nullptr);
    // find() over fileName(kind); false with *error set when it cannot be
    // read, else *found tells whether the account is there.
    static bool readOne(Kind kind, const QString &name, LocalAccount *account, bool *found, int *skipped, int *listed,
                        QString *error);

    // The element data of an account node: named like the account, with its
    // fields as properties ("uid", "gid", "gecos", "home", "shell" for users;
    // "gid", "members" for groups). The caller owns it.
    static ElementData *toElementData(Kind kind, const LocalAccount &account);
};

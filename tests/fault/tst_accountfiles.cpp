// The account files shared with shadow's own tools: the console's removal
// of users and groups takes the locks they take (lckpwdf's and the link
// lock of each file), stops at a lock another tool holds, takes over one
// whose process is gone, and loses nothing when raced by useradd and
// usermod of Debian's passwd package working on the same root (--prefix).

#include "consolerun.h"
#include "faultcases.h"

#include <QtTest>

#include <functional>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The names of the well-formed lines of an account file.
QStringList entryNames(const QByteArray &text)
{
    QStringList names;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() >= 4 && !fields.first().isEmpty())
            names.append(QString::fromLocal8Bit(fields.first()));
    }
    return names;
}

// The comment (GECOS) field of user in passwd.
QByteArray comment(const QByteArray &passwd, const QByteArray &user)
{
    for (const QByteArray &line : passwd.split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() == 7 && fields.first() == user)
            return fields.at(4);
    }
    return QByteArray();
}

struct ToolRun
{
    int exitCode = -1;
    QByteArray errors;
};

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.errors = process.readAllStandardError();
    return run;
}

// A process id that no process has: a child that has ended and is reaped.
pid_t goneProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

bool writeLock(const QString &path, const QByteArray &pid)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pid) == pid.size();
}

} // namespace

class tst_AccountFiles : public QObject
{
    Q_OBJECT

private slots:
    void heldLockStopsTheRemoval_data();
    void heldLockStopsTheRemoval();
    void lockOfAGoneProcessIsTakenOver();
    void raceWithShadowTools();
    void removalRacesUpdatesOfTheUsersEntries();
};

void tst_AccountFiles::heldLockStopsTheRemoval_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("lock");

    const QString user = QStringLiteral("LocalComputer/LocalUsers/carol");
    QTest::newRow("user: passwd's") << user << "/etc/passwd.lock";
    QTest::newRow("user: group's") << user << "/etc/group.lock";
    QTest::newRow("group: group's") << QStringLiteral("LocalComputer/LocalGroups/developers") << "/etc/group.lock";
}

// A lock of another live tool: the removal ends with a message that names
// the lock and its process, nothing is changed, and the lock stays.
void tst_AccountFiles::heldLockStopsTheRemoval()
{
    QFETCH(QString, path);
    QFETCH(QString, lock);

    ConsoleFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    const QByteArray passwd = fileBytes(fixture.rootFile(QStringLiteral("/etc/passwd")));
    const QByteArray group = fileBytes(fixture.rootFile(QStringLiteral("/etc/group")));
    // This test is the live process that holds it.
    const QByteArray holder = QByteArray::number(qint64(::getpid()));
    QVERIFY(writeLock(fixture.rootFile(lock), holder));

    const ConsoleRun run = fixture.run({QStringLiteral("remove"), path}, QStringLiteral(TESK_BUILT_PLUGIN_DIR));
    QCOMPARE(run.exitCode, 1);
    const QString message = run.output.value(QStringLiteral("tasks"))
                                .toArray()
                                .last()
                                .toObject()
                                .value(QStringLiteral("message"))
                                .toString();
    QVERIFY2(message.contains(fixture.rootFile(lock)) && message.contains(QString::fromLatin1(holder))
                 && message.contains(QLatin1String("nothing was changed")),
             qPrintable(message));
    QCOMPARE(fileBytes(fixture.rootFile(QStringLiteral("/etc/passwd"))), passwd);
    QCOMPARE(fileBytes(fixture.rootFile(QStringLiteral("/etc/group"))), group);
    QCOMPARE(fileBytes(fixture.rootFile(lock)), holder);
    // No file of the console's own attempt is left beside it.
    const QStringList left
        = QDir(fixture.rootFile(QStringLiteral("/etc")))
              .entryList({QStringLiteral("*.lock"), QStringLiteral("*.[0-9]*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList({QStringLiteral(".pwd.lock"), QFileInfo(lock).fileName()}));
}

// A lock left by a tool that was killed: taken over, and given back after.
void tst_AccountFiles::lockOfAGoneProcessIsTakenOver()
{
    ConsoleFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    const QString lock = fixture.rootFile(QStringLiteral("/etc/passwd.lock"));
    QVERIFY(writeLock(lock, QByteArray::number(qint64(goneProcess()))));
    const ConsoleRun run = fixture.run({QStringLiteral("remove"), QStringLiteral("LocalComputer/LocalUsers/carol")},
                                       QStringLiteral(TESK_BUILT_PLUGIN_DIR));
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QVERIFY(!entryNames(fileBytes(fixture.rootFile(QStringLiteral("/etc/passwd")))).contains(QStringLiteral("carol")));
    QVERIFY(!QFile::exists(lock));
}

// Console removals, useradd adds and usermod changes on one root at once,
// over several rounds: every command that said it succeeded took effect,
// none that failed did, and nothing else was lost or came back.
void tst_AccountFiles::raceWithShadowTools()
{
    const QString useradd = QStandardPaths::findExecutable(QStringLiteral("useradd"),
                                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    const QString usermod = QStandardPaths::findExecutable(QStringLiteral("usermod"),
                                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (useradd.isEmpty() || usermod.isEmpty())
        QSKIP("useradd and usermod (Debian's passwd package) are not installed");
    if (::geteuid() != 0)
        QSKIP("useradd --prefix needs root");

    constexpr int perKind = 12;
    for (int round = 0; round < 3; ++round) {
        ConsoleFixture fixture;
        QString error;
        QVERIFY2(fixture.setUp(&error), qPrintable(error));
        const QString root = fixture.root();
        for (int i = 0; i < perKind; ++i) {
            for (const QString &name : {QStringLiteral("gone%1").arg(i), QStringLiteral("kept%1").arg(i)}) {
                const ToolRun made = runTool(useradd, {QStringLiteral("--prefix"), root, QStringLiteral("-M"), name});
                QVERIFY2(made.exitCode == 0, made.errors.constData());
            }
        }
        const QByteArray before = fileBytes(fixture.rootFile(QStringLiteral("/etc/passwd")));

        std::vector<ConsoleRun> removals(perKind);
        std::vector<ToolRun> adds(perKind);
        std::vector<ToolRun> changes(perKind);
        std::vector<std::thread> threads;
        for (int i = 0; i < perKind; ++i) {
            threads.emplace_back([&, i] {
                removals[size_t(i)]
                    = fixture.run({QStringLiteral("remove"), QStringLiteral("LocalComputer/LocalUsers/gone%1").arg(i)},
                                  QStringLiteral(TESK_BUILT_PLUGIN_DIR));
            });
            threads.emplace_back([&, i] {
                adds[size_t(i)] = runTool(
                    useradd, {QStringLiteral("--prefix"), root, QStringLiteral("-M"), QStringLiteral("new%1").arg(i)});
            });
            threads.emplace_back([&, i] {
                changes[size_t(i)] = runTool(usermod, {QStringLiteral("--prefix"), root, QStringLiteral("-c"),
                                                       QStringLiteral("changed"), QStringLiteral("kept%1").arg(i)});
            });
        }
        for (std::thread &thread : threads)
            thread.join();

        const QByteArray passwd = fileBytes(fixture.rootFile(QStringLiteral("/etc/passwd")));
        QStringList names = entryNames(passwd);
        QCOMPARE(names.removeDuplicates(), 0);
        for (const QString &name : entryNames(before)) {
            if (!name.startsWith(QLatin1String("gone")))
                QVERIFY2(names.contains(name), qPrintable(QStringLiteral("lost: ") + name));
        }
        int succeeded = 0;
        for (int i = 0; i < perKind; ++i) {
            const QString gone = QStringLiteral("gone%1").arg(i);
            const ConsoleRun &removal = removals[size_t(i)];
            QVERIFY2(removal.exitCode == 0 || removal.exitCode == 1, qPrintable(removal.standardError));
            QVERIFY2(
                names.contains(gone) == (removal.exitCode != 0),
                qPrintable(gone + QStringLiteral(": exit %1\n").arg(removal.exitCode)
                           + QString::fromUtf8(QJsonDocument(removal.output.value(QStringLiteral("tasks")).toArray())
                                                   .toJson(QJsonDocument::Compact))
                           + removal.standardError));
            const QString added = QStringLiteral("new%1").arg(i);
            QVERIFY2(names.contains(added) == (adds[size_t(i)].exitCode == 0),
                     qPrintable(added + QStringLiteral(": ") + QString::fromLocal8Bit(adds[size_t(i)].errors)));
            const QByteArray kept = QStringLiteral("kept%1").arg(i).toLatin1();
            QVERIFY2((comment(passwd, kept) == "changed") == (changes[size_t(i)].exitCode == 0),
                     kept + ": " + changes[size_t(i)].errors);
            succeeded += removal.exitCode == 0;
        }
        // The console mostly gets its turn: a lock is held for a moment only.
        QVERIFY2(succeeded > 0, "no removal got the locks");
    }
}

// A user's removal (with the cascade over the security databases) and
// updates of that user's capabilities, label and audit settings in other
// console processes at once: when the account is gone, so are all its
// entries; an update that came too late says so.
void tst_AccountFiles::removalRacesUpdatesOfTheUsersEntries()
{
    const QString user = QStringLiteral("LocalComputer/LocalUsers/carol/");
    const QList<QStringList> updates = {
        {QStringLiteral("update"), user + QStringLiteral("LocalUserCapabilities"),
         QStringLiteral("{\"kind\":\"CapabilitiesElementData\",\"name\":\"carol\",\"linuxCapabilities\":\"0x3000\","
                        "\"velcorCapabilities\":\"0x1\"}")},
        {QStringLiteral("update"), user + QStringLiteral("LocalUserMac"),
         QStringLiteral("{\"properties\": {\"name\": \"carol\", \"minLevel\": 0, \"maxLevel\": 3, \"minCategory\": "
                        "\"0x0\", \"maxCategory\": \"0x5\", \"maxILevel\": 63}}")},
        {QStringLiteral("update"), user + QStringLiteral("LocalUserAudit"),
         QStringLiteral("{\"kind\":\"AuditElementData\",\"successAudit\":\"0x101\",\"failAudit\":\"0x3\","
                        "\"valid\":true}")},
    };
    int orphans = 0;
    QStringList seen;
    for (int round = 0; round < 10; ++round) {
        ConsoleFixture fixture;
        QString error;
        QVERIFY2(fixture.setUp(&error), qPrintable(error));
        ConsoleRun removal;
        std::vector<ConsoleRun> changes(size_t(updates.size()));
        std::vector<std::thread> threads;
        threads.emplace_back([&] {
            removal = fixture.run({QStringLiteral("remove"), QStringLiteral("LocalComputer/LocalUsers/carol")},
                                  QStringLiteral(TESK_BUILT_PLUGIN_DIR));
        });
        for (int i = 0; i < updates.size(); ++i) {
            threads.emplace_back(
                [&, i] { changes[size_t(i)] = fixture.run(updates.at(i), QStringLiteral(TESK_BUILT_PLUGIN_DIR)); });
        }
        for (std::thread &thread : threads)
            thread.join();
        QVERIFY2(removal.exitCode == 0, qPrintable(removal.standardError));
        QVERIFY(
            !entryNames(fileBytes(fixture.rootFile(QStringLiteral("/etc/passwd")))).contains(QStringLiteral("carol")));
        for (const char *file :
             {"/var/lib/velcor/cap", "/var/lib/velcor/mac", "/var/lib/velcor/mic", "/var/lib/velcor/aud"}) {
            const QByteArray text = '\n' + fileBytes(fixture.rootFile(QLatin1String(file)));
            if (text.contains("\ncarol:") || text.contains("\nuser:carol:")) {
                ++orphans;
                seen.append(QLatin1String(file));
            }
        }
        for (const ConsoleRun &change : changes)
            QVERIFY2(change.exitCode == 0 || change.exitCode == 1 || change.exitCode == 2,
                     qPrintable(change.standardError));
    }
    QVERIFY2(orphans == 0,
             qPrintable(QStringLiteral("entries that outlived their account: ") + seen.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(tst_AccountFiles)
#include "tst_accountfiles.moc"

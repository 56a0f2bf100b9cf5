// The console on a system root as an administrator would meet it: programs
// missing from the root, administrators who are not root, and settings.

#include "consolerun.h"
#include "faultcases.h"

#include <QtTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString categories = QStringLiteral("LocalComputer/LocalMac/LocalMacCategories");

QString macData(int value, const QString &synonym)
{
    return QStringLiteral("{\"kind\": \"MacElementData\", \"value\": %1, \"synonym\": \"%2\"}").arg(value).arg(synonym);
}

QString lastMessage(const ConsoleRun &run)
{
    const QJsonArray tasks = run.output.value(QStringLiteral("tasks")).toArray();
    return tasks.isEmpty() ? QString() : tasks.last().toObject().value(QStringLiteral("message")).toString();
}

struct FileOwner
{
    uint uid = 0;
    uint gid = 0;
    int mode = 0;
};

FileOwner ownerOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {uint(-1), uint(-1), -1};
    return {st.st_uid, st.st_gid, int(st.st_mode & 07777)};
}

bool makeExecutable(const QString &path, const QByteArray &script)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(script) != script.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), 0755) == 0;
}

// Every file of the root with its bytes.
QMap<QString, QByteArray> rootFiles(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path.mid(root.size()), fileBytes(path));
    }
    return files;
}

} // namespace

class tst_ConsoleFaults : public QObject
{
    Q_OBJECT

private slots:
    void programsMissingFromTheRoot_data();
    void programsMissingFromTheRoot();
    void administratorsWhoAreNotRoot();
    void administratorWhoMayNotWrite_data();
    void administratorWhoMayNotWrite();
    void swapwiperFolderReadOnly();
    void settingsStayInTheRoot();
    void malformedApplyDocumentsChangeNothing_data();
    void malformedApplyDocumentsChangeNothing();
    void absoluteLinksStayInTheRoot_data();
    void absoluteLinksStayInTheRoot();
};

void tst_ConsoleFaults::programsMissingFromTheRoot_data()
{
    QTest::addColumn<QString>("program"); // removed from the root
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the task's message names the root's path; empty: none

    QTest::newRow("systemctl of a service switch")
        << "/usr/bin/systemctl"
        << QStringList{QStringLiteral("update"), QStringLiteral("LocalComputer/Mac"),
                       QStringLiteral("{\"properties\": {\"Services\": {\"type\": \"Mac::ServiceInfoList\", \"value\": "
                                      "[{\"name\": \"Apache\", \"enabled\": false}]}}}")}
        << QString();
    QTest::newRow("qim-init-fs after a level create")
        << "/usr/sbin/qim-init-fs"
        << QStringList{QStringLiteral("create"), QStringLiteral("LocalComputer/LocalMac/LocalMacLevels"),
                       macData(9, QStringLiteral("Nine"))}
        << "Process: \"%R/usr/sbin/qim-init-fs \". Error: ";
}

// With a program missing from the root, the host's program of that name
// (here a recording stand-in first on PATH) is never started.
void tst_ConsoleFaults::programsMissingFromTheRoot()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    ConsoleFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    QVERIFY(QFile::remove(fixture.rootFile(program)));
    const QString hostBin = fixture.filePath(QStringLiteral("host-bin"));
    const QString calls = fixture.filePath(QStringLiteral("host-calls"));
    QVERIFY(QDir().mkpath(hostBin));
    const QString name = QFileInfo(program).fileName();
    QVERIFY(makeExecutable(hostBin + QLatin1Char('/') + name,
                           "#!/bin/sh\necho \"$0 $*\" >> '" + QFile::encodeName(calls) + "'\nexit 0\n"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(hostBin) + ':' + path);
    const ConsoleRun run = fixture.run(arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR));
    qputenv("PATH", path);

    QVERIFY2(!QFile::exists(calls),
             qPrintable(QStringLiteral("the host's program ran: ") + QString::fromLocal8Bit(fileBytes(calls))));
    QVERIFY2(run.output.contains(QStringLiteral("tasks")), qPrintable(run.standardError));
    if (!message.isEmpty()) {
        QString expected = message;
        expected.replace(QLatin1String("%R"), fixture.root());
        QVERIFY2(lastMessage(run).startsWith(expected), qPrintable(lastMessage(run)));
    }
}

// Two members of "orvel-admin", neither root, on a root whose storage and
// log folder the group may write: each one's change keeps the files' group
// and mode and makes lock files and the log the group may use, so the
// other's change works too.
void tst_ConsoleFaults::administratorsWhoAreNotRoot()
{
    if (::geteuid() != 0)
        QSKIP("running as other users needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("setpriv (util-linux) is missing");
    ConsoleFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    // The root's own accounts: alice (1000) and bob (1001), both members of
    // orvel-admin (900).
    const uint adminGroup = 900;
    const QString storage = fixture.rootFile(QStringLiteral("/var/lib/velcor"));
    const QString logFolder = fixture.rootFile(QStringLiteral("/var/log/tesk"));
    QVERIFY(QDir().mkpath(logFolder));
    for (const QString &folder : {storage, logFolder}) {
        QCOMPARE(
            QProcess::execute(QStringLiteral("chgrp"), {QStringLiteral("-R"), QString::number(adminGroup), folder}), 0);
        QCOMPARE(QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("g+w"), folder}), 0);
    }
    // Everybody may reach the program, the plug-ins and the rest of the root.
    for (const QString &folder : {fixture.path(), fixture.root()})
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);

    auto asUser = [&](uint uid) {
        return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(uid),
                           QStringLiteral("--regid=%1").arg(uid), QStringLiteral("--groups=%1").arg(adminGroup)};
    };
    const QString cat = storage + QStringLiteral("/cat");
    const ConsoleRun alice = fixture.run({QStringLiteral("create"), categories, macData(20, QStringLiteral("Alice"))},
                                         QStringLiteral(TESK_BUILT_PLUGIN_DIR), asUser(1000));
    if (alice.buildUnreachable() && !alice.output.contains(QStringLiteral("tasks")))
        QSKIP("the build folder cannot be read by another user");
    QVERIFY2(alice.exitCode == 0, qPrintable(alice.standardError + lastMessage(alice)));
    // The owner cannot be kept by a user who is not root; group and mode are.
    const FileOwner afterAlice = ownerOf(cat);
    QCOMPARE(afterAlice.uid, 1000u);
    QCOMPARE(afterAlice.gid, adminGroup);
    QCOMPARE(afterAlice.mode, 0664);
    for (const QString &lock : {storage + QStringLiteral("/cat.lock"), storage + QStringLiteral("/cat.change.lock")}) {
        const FileOwner owner = ownerOf(lock);
        QVERIFY2(owner.gid == adminGroup && (owner.mode & 0040), qPrintable(lock));
    }

    // A label change writes the log, which alice makes.
    const QString label = QStringLiteral(
        "{\"properties\": {\"name\": \"carol\", \"minLevel\": 0, \"maxLevel\": 1, \"minCategory\": \"0x0\","
        " \"maxCategory\": \"0x1\", \"maxILevel\": 1}}");
    const ConsoleRun aliceLabel
        = fixture.run({QStringLiteral("update"), QStringLiteral("LocalComputer/LocalUsers/carol/LocalUserMac"), label},
                      QStringLiteral(TESK_BUILT_PLUGIN_DIR), asUser(1000));
    QVERIFY2(aliceLabel.exitCode == 0, qPrintable(aliceLabel.standardError + lastMessage(aliceLabel)));
    const FileOwner log = ownerOf(logFolder + QStringLiteral("/user-actions.log"));
    QCOMPARE(log.gid, adminGroup);
    QCOMPARE(log.mode & 0060, 0060);

    const ConsoleRun bob = fixture.run({QStringLiteral("create"), categories, macData(21, QStringLiteral("Bob"))},
                                       QStringLiteral(TESK_BUILT_PLUGIN_DIR), asUser(1001));
    QVERIFY2(bob.exitCode == 0, qPrintable(bob.standardError + lastMessage(bob)));
    const ConsoleRun bobLabel
        = fixture.run({QStringLiteral("update"), QStringLiteral("LocalComputer/LocalUsers/carol/LocalUserMac"), label},
                      QStringLiteral(TESK_BUILT_PLUGIN_DIR), asUser(1001));
    QVERIFY2(bobLabel.exitCode == 0, qPrintable(bobLabel.standardError + lastMessage(bobLabel)));
    const QByteArray stored = fileBytes(cat);
    QVERIFY(stored.contains("\n20:Alice\n") && stored.contains("\n21:Bob\n"));
    QCOMPARE(ownerOf(cat).gid, adminGroup);
    QCOMPARE(fileBytes(logFolder + QStringLiteral("/user-actions.log")).count('\n'), 4);
}

void tst_ConsoleFaults::administratorWhoMayNotWrite_data()
{
    QTest::addColumn<QStringList>("arguments");
    for (const WritePath &path : writePaths()) {
        if (path.failureReported)
            QTest::newRow(path.name) << path.arguments;
    }
    // The swap wiper file unchanged: the control program meets the fstab.
    QTest::newRow("clean memory update of fstab alone") << QStringList{
        QStringLiteral("update"), QStringLiteral("LocalComputer/LocalSecurity/LocalPolicyCleanMemory"),
        QStringLiteral("{\"kind\":\"CleanMemoryElementData\",\"records\":[{\"mountPoint\":\"/srv/reports\","
                       "\"cleanType\":2}]}")};
}

// alice, a member of "orvel-admin" but not root, on a root whose files and
// folders are root's and hers to read only: every write fails, and says
// why ("Permission denied"), not with the error of a fallback step (a lock
// file that could not be opened read-only because it was never made).
void tst_ConsoleFaults::administratorWhoMayNotWrite()
{
    QFETCH(QStringList, arguments);
    if (::geteuid() != 0)
        QSKIP("running as other users needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("setpriv (util-linux) is missing");
    ConsoleFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    QCOMPARE(
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("root:root"), fixture.root()}),
        0);
    QCOMPARE(QProcess::execute(QStringLiteral("chmod"),
                               {QStringLiteral("-R"), QStringLiteral("go-w,go+rX"), fixture.root()}),
             0);
    QVERIFY(::chmod(QFile::encodeName(fixture.path()).constData(), 0755) == 0);
    const QStringList asAlice{QStringLiteral("setpriv"), QStringLiteral("--reuid=1000"), QStringLiteral("--regid=1000"),
                              QStringLiteral("--groups=900")};
    const ConsoleRun run = fixture.run(arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR), asAlice);
    if (run.buildUnreachable() && !run.output.contains(QStringLiteral("tasks")))
        QSKIP("the build folder cannot be read by another user");
    QString failures;
    for (const QJsonValue &task : run.output.value(QStringLiteral("tasks")).toArray()) {
        if (task.toObject().value(QStringLiteral("status")).toInt() == 1)
            failures += task.toObject().value(QStringLiteral("message")).toString() + QLatin1Char('\n');
    }
    QVERIFY2(run.exitCode == 1, qPrintable(QStringLiteral("exit %1: %2").arg(run.exitCode).arg(run.standardError)));
    QVERIFY2(failures.contains(QLatin1String("Permission denied")), qPrintable(failures + run.standardError));
    QVERIFY2(!failures.contains(QLatin1String("No such file or directory")), qPrintable(failures));
}

// alice may write /etc/fstab but not /etc/velcor: an update of fstab alone
// takes nothing on the swap wiper's file; one that changes both files is
// refused before fstab changes.
void tst_ConsoleFaults::swapwiperFolderReadOnly()
{
    if (::geteuid() != 0)
        QSKIP("running as other users needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("setpriv (util-linux) is missing");
    ConsoleFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    const QString etc = fixture.rootFile(QStringLiteral("/etc"));
    const QString fstab = fixture.rootFile(QStringLiteral("/etc/fstab"));
    const QString logFolder = fixture.rootFile(QStringLiteral("/var/log/tesk"));
    QVERIFY(QDir().mkpath(logFolder));
    QCOMPARE(
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("root:root"), fixture.root()}),
        0);
    QCOMPARE(QProcess::execute(QStringLiteral("chmod"),
                               {QStringLiteral("-R"), QStringLiteral("go-w,go+rX"), fixture.root()}),
             0);
    for (const QString &path : {etc, fstab, logFolder}) {
        QCOMPARE(QProcess::execute(QStringLiteral("chgrp"), {QStringLiteral("900"), path}), 0);
        QCOMPARE(QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("g+w"), path}), 0);
    }
    QVERIFY(::chmod(QFile::encodeName(fixture.path()).constData(), 0755) == 0);
    const QStringList asAlice{QStringLiteral("setpriv"), QStringLiteral("--reuid=1000"), QStringLiteral("--regid=1000"),
                              QStringLiteral("--groups=900")};
    const QString policy = QStringLiteral("LocalComputer/LocalSecurity/LocalPolicyCleanMemory");
    const ConsoleRun fstabOnly
        = fixture.run({QStringLiteral("update"), policy,
                       QStringLiteral("{\"records\":[{\"mountPoint\":\"/srv/reports\",\"cleanType\":2}]}")},
                      QStringLiteral(TESK_BUILT_PLUGIN_DIR), asAlice);
    if (fstabOnly.buildUnreachable() && !fstabOnly.output.contains(QStringLiteral("tasks")))
        QSKIP("the build folder cannot be read by another user");
    QVERIFY2(fstabOnly.exitCode == 0, qPrintable(fstabOnly.standardError + lastMessage(fstabOnly)));
    const QByteArray changed = fileBytes(fstab);
    QVERIFY(changed.contains("defaults,secdelrnd=1"));
    QVERIFY(!QFile::exists(fixture.rootFile(QStringLiteral("/etc/velcor/swap_wiper.conf.lock"))));

    const ConsoleRun both
        = fixture.run({QStringLiteral("update"), policy,
                       QStringLiteral("{\"records\":[{\"mountPoint\":\"/var/backup\",\"cleanType\":1}],"
                                      "\"swapCleanupEnabled\":true}")},
                      QStringLiteral(TESK_BUILT_PLUGIN_DIR), asAlice);
    QCOMPARE(both.exitCode, 1);
    QVERIFY2(lastMessage(both).contains(QLatin1String("swap_wiper.conf\": Permission denied")),
             qPrintable(lastMessage(both)));
    QCOMPARE(fileBytes(fstab), changed);
}

// A page that keeps settings (the user label page keeps its column widths)
// writes them inside the root, under the console's names, and never into
// the home folder.
void tst_ConsoleFaults::settingsStayInTheRoot()
{
    ConsoleFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    const QString home = fixture.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    // The user's MAC page saves its column widths when it is destroyed,
    // which a command skips unless asked to tear down.
    qputenv("TESK_FULL_TEARDOWN", "1");
    const ConsoleRun run
        = fixture.run({QStringLiteral("read"), QStringLiteral("LocalComputer/LocalUsers/bob/LocalUserMac")},
                      QStringLiteral(TESK_BUILT_PLUGIN_DIR));
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    qunsetenv("TESK_FULL_TEARDOWN");

    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QDirIterator written(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY2(!written.hasNext(), qPrintable(written.hasNext() ? written.next() : QString()));
    QVERIFY(QFile::exists(fixture.rootFile(QStringLiteral("/var/lib/tesk-console/settings/tesk/tesk-console.conf"))));
}

void tst_ConsoleFaults::malformedApplyDocumentsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("document");

    // Each document names every list of the sample system; were its
    // settings taken as none, the plan would remove every item of them.
    const QByteArray head = R"({"format": "tesk-console-settings", "version": 1, "path": "", )";
    const QByteArray lists = R"("lists": ["LocalComputer/LocalDevice/LocalDeviceRules",
        "LocalComputer/LocalDevice/LocalDeviceDevices", "LocalComputer/LocalMac/LocalMacCategories",
        "LocalComputer/LocalMac/LocalMacLevels"])";
    QTest::newRow("settings null") << head + lists + R"(, "settings": null})";
    QTest::newRow("settings a list") << head + lists + R"(, "settings": []})";
    QTest::newRow("settings a text") << head + lists + R"(, "settings": "all"})";
    QTest::newRow("settings missing") << head + lists + "}";
    QTest::newRow("a setting that is a list") << head + lists + R"(, "settings": {"LocalComputer/Mac": []}})";
    QTest::newRow("a setting that is null") << head + lists + R"(, "settings": {"LocalComputer/Mac": null}})";
    QTest::newRow("lists a text") << head + R"("lists": "LocalComputer/LocalMac/LocalMacLevels", "settings": {}})";
    QTest::newRow("lists of numbers") << head + R"("lists": [1, 2], "settings": {}})";
    QTest::newRow("path a number") << QByteArray(R"({"format": "tesk-console-settings", "version": 1, "path": 3, )")
                                          + lists + R"(, "settings": {}})";
    QTest::newRow("a list outside the path")
        << QByteArray(
               R"({"format": "tesk-console-settings", "version": 1, "path": "LocalComputer/LocalPolicyAccount", )")
               + lists + R"(, "settings": {}})";
    QTest::newRow("a misspelt member")
        << head + lists + R"(, "settings": {"LocalComputer/Mac": {"kind": "ElementData", "propertys": {}}}})";
}

// A document for apply that is not of the form export makes is refused
// (exit 2) before anything is planned: no file of the root changes, with
// --check and without.
void tst_ConsoleFaults::malformedApplyDocumentsChangeNothing()
{
    QFETCH(QByteArray, document);
    ConsoleFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    const QString file = fixture.filePath(QStringLiteral("settings.json"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(document), qint64(document.size()));
    out.close();
    const QMap<QString, QByteArray> before = rootFiles(fixture.root());
    for (const bool check : {true, false}) {
        QStringList arguments{QStringLiteral("apply"), file};
        if (check)
            arguments.append(QStringLiteral("--check"));
        const ConsoleRun run = fixture.run(arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR));
        QVERIFY2(run.exitCode == 2, qPrintable(QStringLiteral("exit %1: %2").arg(run.exitCode).arg(run.standardError)));
        QVERIFY2(!run.output.contains(QStringLiteral("plan")), run.standardOutput.constData());
        QVERIFY(rootFiles(fixture.root()) == before);
    }
}

void tst_ConsoleFaults::absoluteLinksStayInTheRoot_data()
{
    QTest::addColumn<int>("row");
    const QVector<WritePath> paths = writePaths();
    for (int i = 0; i < paths.size(); ++i)
        QTest::newRow(paths.at(i).name) << i;
}

// Every file a write path reads and writes is an absolute link inside the
// root ("/etc/fstab" -> "/etc/fstab.real"), as a copy of a real system may
// hold them: the change reads and writes the root's files the links name,
// never the host's, and the links stay links.
void tst_ConsoleFaults::absoluteLinksStayInTheRoot()
{
    QFETCH(int, row);
    const WritePath path = writePaths().at(row);

    ConsoleFixture clean;
    QString error;
    QVERIFY2(clean.setUp(&error), qPrintable(error));
    const ConsoleRun cleanRun = clean.run(path.arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR));
    QVERIFY2(cleanRun.exitCode == 0, qPrintable(cleanRun.standardError));

    ConsoleFixture fixture;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    QStringList linked;
    for (const QString &file : path.files) {
        // The log is appended to, not rewritten; a file the change makes
        // has nothing to link yet.
        if (file.endsWith(QLatin1String(".log")) || !QFile::exists(fixture.rootFile(file)))
            continue;
        QVERIFY(!QFile::exists(file + QStringLiteral(".real")));
        QVERIFY(QFile::rename(fixture.rootFile(file), fixture.rootFile(file + QStringLiteral(".real"))));
        QVERIFY(QFile::link(file + QStringLiteral(".real"), fixture.rootFile(file)));
        linked.append(file);
    }
    if (linked.isEmpty())
        QSKIP("the write path makes its files");
    const ConsoleRun run = fixture.run(path.arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR));
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    for (const QString &file : qAsConst(linked)) {
        QVERIFY2(QFileInfo(fixture.rootFile(file)).isSymLink(), qPrintable(file));
        QCOMPARE(QFileInfo(fixture.rootFile(file)).symLinkTarget(), file + QStringLiteral(".real"));
        QVERIFY2(fileBytes(fixture.rootFile(file + QStringLiteral(".real"))) == fileBytes(clean.rootFile(file)),
                 qPrintable(file));
        QVERIFY(!QFile::exists(file + QStringLiteral(".real")));
    }
}

QTEST_GUILESS_MAIN(tst_ConsoleFaults)
#include "tst_consolefaults.moc"

// Writers killed with SIGKILL in the middle of a series of puts: the
// database always parses to whole entries, and the next writer removes the
// copies that the killed ones left beside it. The same for the console on
// every write path (faultcases.cpp): killed at any moment, each file holds
// its old or its new bytes, and the next run leaves no temporary file.

#include "consolerun.h"
#include "faultcases.h"

#include <QtTest>

#include <QRandomGenerator>

#include <csignal>

class tst_KilledWriters : public QObject
{
    Q_OBJECT

private slots:
    void killsDuringPuts();
    void killedConsole_data();
    void killedConsole();
    void killedConsoleEndsItsProgram();
};

void tst_KilledWriters::killsDuringPuts()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString storage = root.filePath(QStringLiteral("var/lib/velcor"));
    QVERIFY(QDir().mkpath(storage));
    QFile cat(storage + QStringLiteral("/cat"));
    QVERIFY(cat.open(QIODevice::WriteOnly));
    cat.write("0:Personnel\n1:Finance\n");
    cat.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESK_SYSROOT"), root.path());
    const QString writer = QStringLiteral(FAULT_DB_WRITER);
    int killedMidway = 0;
    for (int i = 0; i < 200; ++i) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(writer, {QStringLiteral("loop")});
        QVERIFY(process.waitForStarted());
        QThread::usleep(QRandomGenerator::global()->bounded(500, 20000));
        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished());
        killedMidway += process.exitStatus() == QProcess::CrashExit;
    }
    QVERIFY(killedMidway > 150);

    // The next writer, with the lock held, takes away what the killed ones
    // left.
    QProcess once;
    once.setProcessEnvironment(environment);
    once.start(writer, {QStringLiteral("once")});
    QVERIFY(once.waitForFinished());
    QCOMPARE(once.exitCode(), 0);
    const QStringList files = QDir(storage).entryList(QDir::Files | QDir::Hidden);
    QStringList left;
    for (const QString &name : files) {
        if (name != QLatin1String("cat") && name != QLatin1String("cat.lock"))
            left.append(name);
    }
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("%1 left: %2").arg(left.size()).arg(left.mid(0, 5).join(' '))));

    // Whole entries only: every line is "BIT:NAME" and the first two stay.
    QVERIFY(cat.open(QIODevice::ReadOnly));
    const QByteArray text = cat.readAll();
    QVERIFY(text.startsWith("0:Personnel\n1:Finance\n"));
    QVERIFY(text.endsWith('\n'));
    const QRegularExpression line(QStringLiteral("^\\d+:(Personnel|Finance|Writer\\d+)$"));
    for (const QByteArray &entry : text.trimmed().split('\n'))
        QVERIFY2(line.match(QString::fromLatin1(entry)).hasMatch(), entry.constData());
}

void tst_KilledWriters::killedConsole_data()
{
    QTest::addColumn<int>("row");
    const QVector<WritePath> paths = writePaths();
    for (int i = 0; i < paths.size(); ++i)
        QTest::addRow("%s", paths.at(i).name) << i;
}

void tst_KilledWriters::killedConsole()
{
    QFETCH(int, row);
    const WritePath path = writePaths().at(row);
    const QString plugins = QStringLiteral(TESK_BUILT_PLUGIN_DIR);

    ConsoleFixture clean;
    QString error;
    QVERIFY2(clean.setUp(&error), qPrintable(error));
    QElapsedTimer timer;
    timer.start();
    const ConsoleRun cleanRun = clean.run(path.arguments, plugins);
    const int usual = int(timer.elapsed());
    QVERIFY2(cleanRun.exitCode == 0, qPrintable(cleanRun.standardError));

    ConsoleFixture fixture;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    QList<QByteArray> before;
    for (const QString &file : path.files)
        before.append(fileBytes(fixture.rootFile(file)));
    for (int kill = 0; kill < 15; ++kill) {
        QProcess console;
        console.setStandardOutputFile(QProcess::nullDevice());
        console.setStandardErrorFile(QProcess::nullDevice());
        console.start(QStringLiteral(TESK_CONSOLE_PROGRAM),
                      QStringList{QStringLiteral("--root"), fixture.root(), QStringLiteral("--plugins"), plugins}
                          + path.arguments);
        QVERIFY(console.waitForStarted());
        // Anywhere from the start to the end of a usual run.
        QThread::msleep(QRandomGenerator::global()->bounded(qMax(usual, 20)));
        ::kill(pid_t(console.processId()), SIGKILL);
        QVERIFY(console.waitForFinished());
        for (int i = 0; i < path.files.size(); ++i) {
            const QString file = path.files.at(i);
            const QByteArray now = fileBytes(fixture.rootFile(file));
            const QByteArray changed = fileBytes(clean.rootFile(file));
            // A log only grows, by whole records.
            const bool ok = now == before.at(i) || now == changed
                            || (file.endsWith(QLatin1String(".log")) && (now.isEmpty() || now.endsWith('\n')));
            QVERIFY2(ok,
                     qPrintable(
                         QStringLiteral("kill %1: %2: %3").arg(kill).arg(file, QString::fromLocal8Bit(now.left(200)))));
        }
        // A change that was made before the kill is undone, so that each
        // run, the last one too, has its change to make (a removed user
        // cannot be removed again).
        for (int i = 0; i < path.files.size(); ++i) {
            QFile file(fixture.rootFile(path.files.at(i)));
            if (before.at(i) == "<missing>") {
                file.remove();
                continue;
            }
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(before.at(i)), qint64(before.at(i).size()));
        }
    }
    // The next run makes its change and takes away what the killed ones
    // left.
    const ConsoleRun next = fixture.run(path.arguments, plugins);
    QVERIFY2(next.exitCode == 0, qPrintable(next.standardError));
    const QStringList left = leftTemporaryFiles(fixture.root(), path.files);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

// A console killed while a task's program runs takes the program with it
// (a commit must not go on writing after the console is gone).
void tst_KilledWriters::killedConsoleEndsItsProgram()
{
    ConsoleFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    const QString program = fixture.rootFile(QStringLiteral("/usr/sbin/klov-adm"));
    const QString pidFile = fixture.filePath(QStringLiteral("program.pid"));
    QFile::remove(program);
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho $$ > '" + QFile::encodeName(pidFile) + "'\nexec sleep 60\n");
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    QProcess console;
    console.setStandardOutputFile(QProcess::nullDevice());
    console.setStandardErrorFile(QProcess::nullDevice());
    console.start(QStringLiteral(TESK_CONSOLE_PROGRAM),
                  {QStringLiteral("--root"), fixture.root(), QStringLiteral("--plugins"),
                   QStringLiteral(TESK_BUILT_PLUGIN_DIR), QStringLiteral("commit"),
                   QStringLiteral("LocalComputer/LocalDevice/LocalDeviceDevices")});
    QVERIFY(console.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 20000);
    QFile pids(pidFile);
    QVERIFY(pids.open(QIODevice::ReadOnly));
    const QByteArray pid = pids.readAll().trimmed();
    ::kill(pid_t(console.processId()), SIGKILL);
    QVERIFY(console.waitForFinished());
    // Gone, or ended and waiting for a reaper that this machine may lack.
    const auto ended = [&pid] {
        QFile stat(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended(), 5000);
}

QTEST_GUILESS_MAIN(tst_KilledWriters)
#include "tst_killedwriters.moc"

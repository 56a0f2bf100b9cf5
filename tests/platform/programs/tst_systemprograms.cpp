/*
 * Checks the exit codes, messages and state files of two small system programs. Before each test
 * function or data row init() makes an empty root, and run() starts a program with TESK_SYSROOT
 * set to it and returns the exit code with both output streams. writeFile() prepares a state and
 * readFile() inspects it, both with paths counted from that root. Within one test the root stays,
 * so later runs see the files of earlier ones.
 */
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

// The sample system's stand-ins of orvel-mac-control and qim-init-fs, run as
// the plug-ins run them, on a scratch system root.
class tst_SystemPrograms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void macControlUsage_data();
    void macControlUsage();
    void macControlBootCycle();
    void macControlBrokenState_data();
    void macControlBrokenState();
    void qimInitFs();

private:
    // exitCode stays -1 when the program did not start, timed out or crashed. No normal exit on
    // Unix gives that value, so such a run fails each comparison with an expected code.
    struct Result
    {
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;
    };
    Result run(const QString &program, const QStringList &arguments);
    void writeFile(const QString &path, const QByteArray &contents);
    QByteArray readFile(const QString &path);

    QString m_programs;
    std::unique_ptr<QTemporaryDir> m_root;
};

// A failure here keeps the test functions from running, so a program that was not built is
// reported once and by name.
void tst_SystemPrograms::initTestCase()
{
    m_programs = qEnvironmentVariable("TESK_BUILD_DIR") + "/sample-root/usr/sbin";
    for (const char *program : {"orvel-mac-control", "qim-init-fs"})
        QVERIFY2(QFileInfo(m_programs + '/' + program).isExecutable(), program);
}

void tst_SystemPrograms::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

tst_SystemPrograms::Result tst_SystemPrograms::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A trailing slash means the same root.
    environment.insert("TESK_SYSROOT", m_root->path() + '/');
    // The stand-ins run nothing of the host: no program is found by name.
    environment.insert("PATH", m_root->path() + "/no-programs");
    process.setProcessEnvironment(environment);
    // The program is started by its full path, so the changed PATH matters only to what it would
    // look up itself.
    process.start(m_programs + '/' + program, arguments);
    Result result;
    // waitForFinished() is false after 30 seconds or when the program could not be started. A
    // child still running is killed when process goes out of scope.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

// A failed check leaves only this helper; Qt Test marks the test as failed but the caller goes on.
void tst_SystemPrograms::writeFile(const QString &path, const QByteArray &contents)
{
    // The leading slash is cut off because mkpath() would take an absolute path as one on the
    // host: "/var/lib/orvel/mac-boot" becomes "var/lib/orvel" below the root.
    QVERIFY(QDir(m_root->path()).mkpath(QFileInfo(path).path().mid(1)));
    QFile file(m_root->path() + path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), qint64(contents.size()));
}

QByteArray tst_SystemPrograms::readFile(const QString &path)
{
    QFile file(m_root->path() + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void tst_SystemPrograms::macControlUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("errors"); // a part of standard error

    QTest::newRow("no command") << QStringList() << 2 << QByteArray() << QByteArray("no command given");
    QTest::newRow("unknown command") << QStringList("start") << 2 << QByteArray()
                                     << QByteArray("unknown command \"start\"");
    QTest::newRow("extra argument") << QStringList({"enable", "now"}) << 2 << QByteArray()
                                    << QByteArray("enable takes no arguments");
    QTest::newRow("empty root is off now") << QStringList("status") << 0 << QByteArray("INACTIVE\n") << QByteArray();
    QTest::newRow("empty root is off at boot")
        << QStringList("is-enabled") << 0 << QByteArray("DISABLED\n") << QByteArray();
}

void tst_SystemPrograms::macControlUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errors);

    const Result result = run("orvel-mac-control", arguments);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.output, output);
    // When no message is expected, standard error must be empty and not merely contain an empty
    // text, which it always would.
    if (errors.isEmpty())
        QCOMPARE(result.errors, QByteArray());
    else
        QVERIFY2(result.errors.contains(errors), result.errors.constData());
    // Asking or refusing never writes a state.
    QVERIFY(!QFileInfo::exists(m_root->path() + "/var/lib/orvel/mac-boot"));
}

void tst_SystemPrograms::macControlBootCycle()
{
    // Gives the running state followed by the boot setting, so ACTIVE and then DISABLED means on
    // now and off after the next reboot.
    const auto answers = [this] {
        return run("orvel-mac-control", {"status"}).output + run("orvel-mac-control", {"is-enabled"}).output;
    };

    // Switching changes the boot setting only; a reboot makes it the running state.
    const QList<QPair<QString, QByteArray>> steps = {
        {"enable", "INACTIVE\nENABLED\n"}, {"reboot", "ACTIVE\nENABLED\n"},    {"enable", "ACTIVE\nENABLED\n"},
        {"disable", "ACTIVE\nDISABLED\n"}, {"reboot", "INACTIVE\nDISABLED\n"}, {"reboot", "INACTIVE\nDISABLED\n"},
    };
    // The steps build on one another and cannot be reordered. The repeated enable and the second
    // reboot at the end must succeed without changing anything.
    for (const auto &step : steps) {
        const Result result = run("orvel-mac-control", {step.first});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.errors, QByteArray());
        QVERIFY2(answers() == step.second, qPrintable(step.first));
    }
    QCOMPARE(readFile("/var/lib/orvel/mac-running"), QByteArray("off\n"));
    QCOMPARE(readFile("/var/lib/orvel/mac-boot"), QByteArray("off\n"));
}

void tst_SystemPrograms::macControlBrokenState_data()
{
    QTest::addColumn<QString>("setup"); // how the root is broken
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("errors");

    QTest::newRow("unknown boot setting") << "boot garbage"
                                          << "is-enabled" << QByteArray("/var/lib/orvel/mac-boot holds neither");
    QTest::newRow("reboot with unknown boot setting")
        << "boot garbage"
        << "reboot" << QByteArray("/var/lib/orvel/mac-boot holds neither");
    QTest::newRow("overlong state") << "boot long"
                                    << "is-enabled" << QByteArray("holds neither");
    // Folders in place of files, and a file in place of a folder, cause errors even for root, whom
    // permission bits would not stop.
    QTest::newRow("state is a folder") << "running folder"
                                       << "status" << QByteArray("cannot read ");
    QTest::newRow("state folder is a file") << "folder file"
                                            << "enable" << QByteArray("cannot create ");
    QTest::newRow("boot setting cannot be replaced") << "boot folder"
                                                     << "disable" << QByteArray("cannot write ");
}

void tst_SystemPrograms::macControlBrokenState()
{
    QFETCH(QString, setup);
    QFETCH(QString, command);
    QFETCH(QByteArray, errors);

    // Written before anything is broken, as a failed reboot must leave this "on" behind. Had
    // reboot taken the bad boot setting for off, the file would read "off" afterwards.
    writeFile("/var/lib/orvel/mac-running", "on\n");
    // The long text is "on" followed by 70 blanks, 72 bytes, and must be refused although it
    // starts like a valid state.
    if (setup == "boot garbage")
        writeFile("/var/lib/orvel/mac-boot", "maybe\n");
    else if (setup == "boot long")
        writeFile("/var/lib/orvel/mac-boot", "on" + QByteArray(70, ' '));
    else if (setup == "boot folder")
        QVERIFY(QDir(m_root->path()).mkpath("var/lib/orvel/mac-boot"));
    else if (setup == "running folder")
        QVERIFY(QFile::remove(m_root->path() + "/var/lib/orvel/mac-running")
                && QDir(m_root->path()).mkpath("var/lib/orvel/mac-running"));
    // The whole folder goes, including the running state just written, and a plain file takes its
    // name, so the program cannot create the folder.
    if (setup == "folder file") {
        QVERIFY(QDir(m_root->path() + "/var/lib/orvel").removeRecursively());
        writeFile("/var/lib/orvel", "x");
    }

    const Result result = run("orvel-mac-control", {command});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.output, QByteArray());
    QVERIFY2(result.errors.contains(errors), result.errors.constData());
    // The message names the path really used.
    QVERIFY2(result.errors.contains(QFile::encodeName(m_root->path())), result.errors.constData());
    // A failed reboot leaves the running state alone.
    if (setup != "running folder" && setup != "folder file")
        QCOMPARE(readFile("/var/lib/orvel/mac-running"), QByteArray("on\n"));
}

void tst_SystemPrograms::qimInitFs()
{
    // No script: its interpreter would be the host's.
    QFile binary(m_programs + "/qim-init-fs");
    QVERIFY(binary.open(QIODevice::ReadOnly));
    // The literal is in two pieces because a hex escape takes in every hex digit that follows, and
    // the E of ELF is one.
    QCOMPARE(binary.read(4), QByteArray("\x7f"
                                        "ELF"));

    // Every run adds one record of its own.
    for (int runs = 1; runs <= 2; ++runs) {
        const Result result = run("qim-init-fs", {});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.output, QByteArray());
        QCOMPARE(result.errors, QByteArray());
        // Each record ends in a line feed, so splitting yields an empty last element: two records
        // give three elements, and the newest is at index runs - 1.
        const QList<QByteArray> records = readFile("/var/lib/qim/init-fs.log").split('\n');
        QCOMPARE(records.size(), runs + 1);
        QVERIFY(records.at(runs - 1).endsWith(" file-system labels re-initialised"));
    }

    const Result wrongUsage = run("qim-init-fs", {"--all"});
    QCOMPARE(wrongUsage.exitCode, 2);
    QVERIFY(wrongUsage.errors.contains("takes no arguments"));
    // Still two line feeds, so the refused call added no record.
    QCOMPARE(readFile("/var/lib/qim/init-fs.log").count('\n'), 2);

    // A record that cannot be written is a failure, not a success.
    QVERIFY(QFile::remove(m_root->path() + "/var/lib/qim/init-fs.log"));
    // A folder now stands where the log belongs, so it cannot be opened for writing.
    QVERIFY(QDir(m_root->path()).mkpath("var/lib/qim/init-fs.log"));
    const Result failed = run("qim-init-fs", {});
    QCOMPARE(failed.exitCode, 1);
    QVERIFY2(failed.errors.contains("cannot write " + QFile::encodeName(m_root->path())), failed.errors.constData());
}

QTEST_GUILESS_MAIN(tst_SystemPrograms)
#include "tst_systemprograms.moc"

// Each program the plug-ins run, broken in each way a program can be
// broken: missing, not executable, failing, killed by a signal, hanging,
// hanging while ignoring SIGTERM, leaving a child behind, writing 50 MB.
// The console ends within the wait and two seconds, shows the message the
// run gives (naming the path inside the root), keeps its output small, and
// leaves no process of the program behind.
//
// A plug-in that runs a further program adds a row to programs() below
// (docs/fault-suite.md).

#include "consolerun.h"

#include <QtTest>

#include <csignal>

#include <signal.h>
#include <sys/stat.h>

namespace {

enum class Broken { Missing, NotExecutable, NonZero, Signal, Hangs, HangsIgnoringTerm, LeavesChild, Floods };

// The wait the console is given for every run.
constexpr int waitMs = 1000;

struct Program {
    const char *name;
    QString path;             // system path of the program in the root
    QStringList arguments;    // the console command that runs it
    // The start of the last task's message for each way of breaking, with
    // %R for the root; an empty text: the run's outcome is not reported
    // (the message is then not looked at), a null one: no message at all.
    QString (*message)(Broken broken);
    int (*status)(Broken broken);
};

QString qimMessage(Broken broken)
{
    const QString start = QStringLiteral("Process: \"%R/usr/sbin/qim-init-fs \". ");
    switch (broken) {
    case Broken::Missing:
    case Broken::NotExecutable:
    case Broken::Hangs:
    case Broken::HangsIgnoringTerm:
        return start + QStringLiteral("Error: ");
    case Broken::NonZero:
        return start + QStringLiteral("Exit code: 3.\n\"broken");
    case Broken::Signal:
        return start + QStringLiteral("Exit code: %1.").arg(SIGKILL);
    case Broken::LeavesChild:
        return QString();
    case Broken::Floods:
        return start + QStringLiteral("Exit code: 1.\n\"xxxx");
    }
    return QString();
}

int qimStatus(Broken broken)
{
    // The level is stored in every case; a broken follow-up is a warning.
    return broken == Broken::LeavesChild ? 2 : 3;
}

QString notReported(Broken)
{
    return QStringLiteral("");
}

int done(Broken)
{
    return 2;
}

QString secdelMessage(Broken broken)
{
    const QString start = QStringLiteral("An error occurred while updating fstab.\nProcess: "
                                         "\"%R/usr/sbin/orvel-secdel-control enable -m /srv/reports -s secdelrnd=1\". ");
    switch (broken) {
    case Broken::NonZero:
        return start + QStringLiteral("Exit code: 3.\n\"broken\"");
    case Broken::Floods:
        return start + QStringLiteral("Exit code: 1.\n\"xxxx");
    case Broken::LeavesChild:
        return QStringLiteral("The changes will take effect after mounting the partitions.");
    default:
        return start + QStringLiteral("Error: ");
    }
}

int secdelStatus(Broken broken)
{
    // Only a run that ends with 0 applies the row; the update then ends with
    // the remount notice.
    return broken == Broken::LeavesChild ? 3 : 1;
}

QString klovMessage(Broken broken)
{
    const QString start = QStringLiteral("Process: \"%R/usr/sbin/klov-adm commit\". ");
    switch (broken) {
    case Broken::NonZero:
        return start + QStringLiteral("Exit code: 3.\n\"broken");
    case Broken::Floods:
        return start + QStringLiteral("Exit code: 1.\n\"xxxx");
    case Broken::LeavesChild:
        return QString();
    default:
        // Not started, or not finished (a signal ends it abnormally).
        return start + QStringLiteral("Error: ");
    }
}

int klovStatus(Broken broken)
{
    // The commit's outcome is the program's.
    return broken == Broken::LeavesChild ? 2 : 1;
}

QVector<Program> programs()
{
    return {
        {"qim-init-fs after a level create", QStringLiteral("/usr/sbin/qim-init-fs"),
         {QStringLiteral("create"), QStringLiteral("LocalComputer/LocalMac/LocalMacLevels"),
          QStringLiteral("{\"kind\":\"MacElementData\",\"value\":9,\"synonym\":\"Nine\"}")},
         qimMessage, qimStatus},
        // The restart's outcome is not looked at; a unit whose systemctl
        // does not answer counts as not running.
        {"systemctl of a service switch", QStringLiteral("/usr/bin/systemctl"),
         {QStringLiteral("update"), QStringLiteral("LocalComputer/Mac"),
          QStringLiteral("{\"properties\": {\"Services\": {\"type\": \"Mac::ServiceInfoList\", \"value\": "
                         "[{\"name\": \"Apache\", \"enabled\": false}]}}}")},
         notReported, done},
        {"orvel-secdel-control of a clean-memory update", QStringLiteral("/usr/sbin/orvel-secdel-control"),
         {QStringLiteral("update"), QStringLiteral("LocalComputer/LocalSecurity/LocalPolicyCleanMemory"),
          QStringLiteral("{\"kind\":\"CleanMemoryElementData\",\"records\":[{\"mountPoint\":\"/srv/reports\","
                         "\"cleanType\":2}]}")},
         secdelMessage, secdelStatus},
        {"klov-adm of a device commit", QStringLiteral("/usr/sbin/klov-adm"),
         {QStringLiteral("commit"), QStringLiteral("LocalComputer/LocalDevice/LocalDeviceDevices")},
         klovMessage, klovStatus},
    };
}

// The shell script that stands in for the program. Every process it makes
// notes its id in pids, for the check that none stays.
QByteArray script(Broken broken, const QString &pids)
{
    const QByteArray note = "echo $$ >> '" + QFile::encodeName(pids) + "'\n";
    switch (broken) {
    case Broken::NonZero:
        return "#!/bin/sh\n" + note + "echo broken >&2\nexit 3\n";
    case Broken::Signal:
        return "#!/bin/sh\n" + note + "kill -KILL $$\n";
    case Broken::Hangs:
        return "#!/bin/sh\n" + note + "sleep 600\n";
    case Broken::HangsIgnoringTerm:
        return "#!/bin/sh\ntrap '' TERM\n" + note + "while :; do sleep 1; done\n";
    case Broken::LeavesChild:
        return "#!/bin/sh\n" + note + "sleep 600 >/dev/null 2>&1 &\necho $! >> '" + QFile::encodeName(pids)
            + "'\nexit 0\n";
    case Broken::Floods:
        return "#!/bin/sh\n" + note
            + "head -c 50000000 /dev/zero | tr '\\0' y\nhead -c 50000000 /dev/zero | tr '\\0' x >&2\nexit 1\n";
    case Broken::Missing:
    case Broken::NotExecutable:
        return "#!/bin/sh\n" + note + "exit 0\n";
    }
    return QByteArray();
}

// Gone, or a zombie nobody reaps (it runs no more).
bool processGone(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) == "Z";
}

QString lastMessage(const ConsoleRun &run, int *status)
{
    const QJsonArray tasks = run.output.value(QStringLiteral("tasks")).toArray();
    const QJsonObject last = tasks.isEmpty() ? QJsonObject() : tasks.last().toObject();
    *status = last.value(QStringLiteral("status")).toInt(-1);
    return last.value(QStringLiteral("message")).toString();
}

} // namespace

Q_DECLARE_METATYPE(Broken)

class tst_BrokenPrograms : public QObject
{
    Q_OBJECT

private slots:
    void brokenProgram_data();
    void brokenProgram();
};

void tst_BrokenPrograms::brokenProgram_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Broken>("broken");
    const struct {
        Broken broken;
        const char *name;
    } ways[] = {{Broken::Missing, "missing"},
                {Broken::NotExecutable, "not executable"},
                {Broken::NonZero, "non-zero exit"},
                {Broken::Signal, "killed by a signal"},
                {Broken::Hangs, "hangs"},
                {Broken::HangsIgnoringTerm, "hangs ignoring TERM"},
                {Broken::LeavesChild, "leaves a child"},
                {Broken::Floods, "50 MB of output"}};
    const QVector<Program> list = programs();
    for (int i = 0; i < list.size(); ++i) {
        for (const auto &way : ways)
            QTest::addRow("%s: %s", list.at(i).name, way.name) << i << way.broken;
    }
}

void tst_BrokenPrograms::brokenProgram()
{
    QFETCH(int, row);
    QFETCH(Broken, broken);
    const Program program = programs().at(row);

    // The same command with the sample system's own program: the time the
    // console takes besides the broken run (more under a sanitizer).
    QElapsedTimer timer;
    ConsoleFixture healthy;
    QString error;
    QVERIFY2(healthy.setUp(&error), qPrintable(error));
    timer.start();
    const ConsoleRun baseline = healthy.run(program.arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR));
    const qint64 usual = timer.elapsed();
    QVERIFY2(baseline.exitCode == 0, qPrintable(baseline.standardError));

    ConsoleFixture fixture;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    const QString file = fixture.rootFile(program.path);
    const QString pids = fixture.filePath(QStringLiteral("pids"));
    QFile::remove(file);
    if (broken != Broken::Missing) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(script(broken, pids));
        out.close();
        QVERIFY(::chmod(QFile::encodeName(file).constData(), broken == Broken::NotExecutable ? 0644 : 0755) == 0);
    }

    qputenv("TESK_PROGRAM_WAIT_MS", QByteArray::number(waitMs));
    timer.start();
    const ConsoleRun run = fixture.run(program.arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR));
    const qint64 elapsed = timer.elapsed();
    qunsetenv("TESK_PROGRAM_WAIT_MS");

    // One run of a hanging program (or two quick ones: systemctl is-active,
    // then restart) takes at most the wait and two seconds more than the
    // command takes with a healthy program.
    QVERIFY2(elapsed - usual < waitMs + 2000,
             qPrintable(QStringLiteral("%1 ms, %2 ms with the healthy program").arg(elapsed).arg(usual)));
    // A task that failed (status 1) ends the command with 1.
    QVERIFY2(run.exitCode == (program.status(broken) == 1 ? 1 : 0), qPrintable(run.standardError));
    QVERIFY2(run.standardOutput.size() < 200 * 1024, qPrintable(QString::number(run.standardOutput.size())));
    int status = -1;
    const QString message = lastMessage(run, &status);
    QCOMPARE(status, program.status(broken));
    QString expected = program.message(broken);
    expected.replace(QLatin1String("%R"), fixture.root());
    if (expected.isNull())
        QVERIFY2(message.isEmpty(), qPrintable(message));
    else if (!expected.isEmpty())
        QVERIFY2(message.startsWith(expected), qPrintable(message.left(400)));
    if (broken == Broken::Floods && !expected.isEmpty())
        QVERIFY(message.endsWith(QStringLiteral("(only the first 64 KiB of the output are shown)\"")));

    QFile noted(pids);
    if (broken == Broken::Missing || broken == Broken::NotExecutable) {
        QVERIFY2(!noted.exists(), "a program that cannot start ran");
        return;
    }
    QVERIFY2(noted.open(QIODevice::ReadOnly), "the program never ran");
    for (const QByteArray &line : noted.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const pid_t pid = pid_t(line.trimmed().toLong());
        bool gone = processGone(pid);
        for (int i = 0; i < 50 && !gone; ++i) {
            QThread::msleep(20);
            gone = processGone(pid);
        }
        if (!gone)
            ::kill(pid, SIGKILL);
        QVERIFY2(gone, qPrintable(QStringLiteral("process %1 of the program is still there").arg(pid)));
    }
}

QTEST_GUILESS_MAIN(tst_BrokenPrograms)
#include "tst_brokenprograms.moc"

// Each program the plug-ins run, broken in each way a program can be
// broken: missing, not executable, failing, killed by a signal, hanging,
// hanging while ignoring SIGTERM, leaving a child behind, writing 50 MB.
// The console ends within the wait and two seconds, shows the message the
// run gives (naming the path inside the root), keeps its output small, and
// leaves no process of the program behind.
//
// A plug-in that runs a further program adds a row to programs() below
// (docs/fault-suite.md). The MAC page's reboot request, which the scripting
// interface always declines, is run on the page itself (rebootRequest).

#include "consolerun.h"
#include "element.h"
#include "macelementwidget.h"
#include "module.h"

#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <csignal>

#include <signal.h>
#include <sys/stat.h>

namespace {

enum class Broken { Missing, NotExecutable, NonZero, Signal, Hangs, HangsIgnoringTerm, LeavesChild, Floods };

// The wait the console is given for every run.
constexpr int waitMs = 1000;
// The wait for a program that writes 100 MB and ends: the console must read
// it all in that time, which took more than a second on a busy machine
// under the sanitizers. A hang still shows: the wait stays far below the
// console's own.
constexpr int floodWaitMs = 10000;

int waitFor(Broken broken)
{
    return broken == Broken::Floods ? floodWaitMs : waitMs;
}

struct Program
{
    const char *name;
    QString path;          // system path of the program in the root
    QStringList arguments; // the console command that runs it
    // The start of the last task's message for each way of breaking, with
    // %R for the root; an empty text: the run's outcome is not reported
    // (the message is then not looked at), a null one: no message at all.
    QString (*message)(Broken broken);
    int (*status)(Broken broken);
    // Shell lines first in the stand-in that answer the runs before the one
    // under test as a healthy program would, so that the command makes one
    // broken run.
    const char *answers = "";
    // How the message of a run with 50 MB of output ends.
    const char *cutEnd = "(only the first 64 KiB of the output are shown)\"";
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
    const QString start
        = QStringLiteral("An error occurred while updating fstab.\nProcess: "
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

QString macControlMessage(Broken broken)
{
    const QString start = QStringLiteral("%R/usr/sbin/orvel-mac-control disable ");
    switch (broken) {
    case Broken::Missing:
    case Broken::NotExecutable:
        return start + QStringLiteral("could not be started: ");
    case Broken::NonZero:
        return start + QStringLiteral("returned 3:\n\nbroken\n");
    case Broken::Signal:
        return start + QStringLiteral("returned %1:\n\n").arg(SIGKILL);
    case Broken::Hangs:
    case Broken::HangsIgnoringTerm:
        return start + QStringLiteral("did not finish within 1 seconds and was stopped");
    case Broken::LeavesChild:
        return QString();
    case Broken::Floods:
        return start + QStringLiteral("returned 1:\nyyyy");
    }
    return QString();
}

int macControlStatus(Broken broken)
{
    // A failed switch fails the MAC update.
    return broken == Broken::LeavesChild ? 2 : 1;
}

QVector<Program> programs()
{
    return {
        {"qim-init-fs after a level create",
         QStringLiteral("/usr/sbin/qim-init-fs"),
         {QStringLiteral("create"), QStringLiteral("LocalComputer/LocalMac/LocalMacLevels"),
          QStringLiteral("{\"kind\":\"MacElementData\",\"value\":9,\"synonym\":\"Nine\"}")},
         qimMessage,
         qimStatus},
        // The restart's outcome is not looked at; a unit whose systemctl
        // does not answer counts as not running.
        {"systemctl of a service switch",
         QStringLiteral("/usr/bin/systemctl"),
         {QStringLiteral("update"), QStringLiteral("LocalComputer/Mac"),
          QStringLiteral("{\"properties\": {\"Services\": {\"type\": \"Mac::ServiceInfoList\", \"value\": "
                         "[{\"name\": \"Apache\", \"enabled\": false}]}}}")},
         notReported,
         done},
        {"orvel-secdel-control of a clean-memory update",
         QStringLiteral("/usr/sbin/orvel-secdel-control"),
         {QStringLiteral("update"), QStringLiteral("LocalComputer/LocalSecurity/LocalPolicyCleanMemory"),
          QStringLiteral("{\"kind\":\"CleanMemoryElementData\",\"records\":[{\"mountPoint\":\"/srv/reports\","
                         "\"cleanType\":2}]}")},
         secdelMessage,
         secdelStatus},
        {"klov-adm of a device commit",
         QStringLiteral("/usr/sbin/klov-adm"),
         {QStringLiteral("commit"), QStringLiteral("LocalComputer/LocalDevice/LocalDeviceDevices")},
         klovMessage,
         klovStatus},
        // The state object asks "status" and "is-enabled" when it is made
        // (MAC on in the sample), then the update switches with "disable".
        {"orvel-mac-control of a MAC switch",
         QStringLiteral("/usr/sbin/orvel-mac-control"),
         {QStringLiteral("update"), QStringLiteral("LocalComputer/Mac"),
          QStringLiteral("{\"properties\": {\"on\": false}}")},
         macControlMessage,
         macControlStatus,
         "case \"$1\" in status) echo ACTIVE; exit 0;; is-enabled) echo ENABLED; exit 0;; esac\n",
         "(only the first 64 KiB of the output are shown)"},
    };
}

// The broken part of the shell script that stands in for the program. Every
// process it makes notes its id in pids, for the check that none stays.
QByteArray brokenPart(Broken broken, const QString &pids)
{
    const QByteArray note = "echo $$ >> '" + QFile::encodeName(pids) + "'\n";
    switch (broken) {
    case Broken::NonZero:
        return note + "echo broken >&2\nexit 3\n";
    case Broken::Signal:
        return note + "kill -KILL $$\n";
    case Broken::Hangs:
        return note + "sleep 600\n";
    case Broken::HangsIgnoringTerm:
        return "trap '' TERM\n" + note + "while :; do sleep 1; done\n";
    case Broken::LeavesChild:
        return note + "sleep 600 >/dev/null 2>&1 &\necho $! >> '" + QFile::encodeName(pids) + "'\nexit 0\n";
    case Broken::Floods:
        return note + "head -c 50000000 /dev/zero | tr '\\0' y\nhead -c 50000000 /dev/zero | tr '\\0' x >&2\nexit 1\n";
    case Broken::Missing:
    case Broken::NotExecutable:
        return note + "exit 0\n";
    }
    return QByteArray();
}

// Puts the stand-in (after the answers of the runs before the broken one)
// at file, or removes file for a missing program.
bool installBroken(const QString &file, Broken broken, const QString &pids, const QByteArray &answers = {})
{
    QFile::remove(file);
    if (broken == Broken::Missing)
        return true;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write("#!/bin/sh\n" + answers + brokenPart(broken, pids));
    out.close();
    return ::chmod(QFile::encodeName(file).constData(), broken == Broken::NotExecutable ? 0644 : 0755) == 0;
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

// The program ran (unless it could not start), and none of the processes
// noted in pids is left.
void checkNoProcessLeft(const QString &pids, Broken broken)
{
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

const struct
{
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

bool mayEdit(const Module &)
{
    return true;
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
    void rebootRequest_data();
    void rebootRequest();

private:
    // Offers the reboot on the page, answers Yes, and waits for the request.
    // Returns how long that took, and the number of message boxes shown.
    qint64 requestReboot(MacElementWidget *page, int *boxes);
};

void tst_BrokenPrograms::brokenProgram_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Broken>("broken");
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
    const QString pids = fixture.filePath(QStringLiteral("pids"));
    QVERIFY(installBroken(fixture.rootFile(program.path), broken, pids, program.answers));

    const int wait = waitFor(broken);
    qputenv("TESK_PROGRAM_WAIT_MS", QByteArray::number(wait));
    timer.start();
    const ConsoleRun run = fixture.run(program.arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR));
    const qint64 elapsed = timer.elapsed();
    qunsetenv("TESK_PROGRAM_WAIT_MS");

    // One run of a hanging program (or two quick ones: systemctl is-active,
    // then restart) takes at most the wait and two seconds more than the
    // command takes with a healthy program.
    QVERIFY2(elapsed - usual < wait + 2000,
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
        QVERIFY2(message.endsWith(QLatin1String(program.cutEnd)), qPrintable(message.right(400)));

    checkNoProcessLeft(pids, broken);
}

void tst_BrokenPrograms::rebootRequest_data()
{
    QTest::addColumn<Broken>("broken");
    for (const auto &way : ways)
        QTest::addRow("vorn-wmfunc of the reboot offer: %s", way.name) << way.broken;
}

qint64 tst_BrokenPrograms::requestReboot(MacElementWidget *page, int *boxes)
{
    // Yes to the offer; any further box (there should be none) is closed.
    *boxes = 0;
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        ++*boxes;
        if (QAbstractButton *yes = box->button(QMessageBox::Yes))
            yes->click();
        else
            box->reject();
    });
    answer.start();
    QElapsedTimer timer;
    timer.start();
    page->afterSuccessfulUpdate();
    return timer.elapsed();
}

void tst_BrokenPrograms::rebootRequest()
{
    QFETCH(Broken, broken);

    ConsoleFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    qputenv("TESK_SYSROOT", QFile::encodeName(fixture.root()));
    Module module(QStringLiteral("LocalMacModule"), nullptr);
    MacElementWidget page(&module, &mayEdit);

    // The sample system's own program first: it records the request, and
    // gives the time the offer takes besides the broken run.
    int boxes = 0;
    const qint64 usual = requestReboot(&page, &boxes);
    QCOMPARE(boxes, 1);
    QFile requests(fixture.rootFile(QStringLiteral("/var/lib/vorn-wmfunc/requests.log")));
    QVERIFY2(requests.open(QIODevice::ReadOnly), "the sample program was not run");
    QVERIFY(requests.readAll().startsWith("VORNWM_REBOOT "));

    const QString pids = fixture.filePath(QStringLiteral("pids"));
    QVERIFY(installBroken(fixture.rootFile(MacElementWidget::rebootProgram()), broken, pids));
    const int wait = waitFor(broken);
    qputenv("TESK_PROGRAM_WAIT_MS", QByteArray::number(wait));
    const qint64 elapsed = requestReboot(&page, &boxes);
    qunsetenv("TESK_PROGRAM_WAIT_MS");

    QVERIFY2(elapsed - usual < wait + 2000,
             qPrintable(QStringLiteral("%1 ms, %2 ms with the healthy program").arg(elapsed).arg(usual)));
    // The outcome is not reported: the desktop reports its own problems.
    QCOMPARE(boxes, 1);
    checkNoProcessLeft(pids, broken);
}

QTEST_MAIN(tst_BrokenPrograms)
#include "tst_brokenprograms.moc"

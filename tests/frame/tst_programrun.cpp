#include "programprocess.h"
#include "programrun.h"

#include "abstracttask.h"

#include <QtTest>

#include <QTemporaryDir>

#include <cerrno>
#include <csignal>

namespace {

// A task to report into; the runs need nothing else of it.
class ProbeTask : public AbstractTask
{
public:
    ProbeTask()
        : AbstractTask(nullptr, nullptr)
    {
    }
};

QString testProgram()
{
    return QStringLiteral(TEST_PROGRAM);
}

// %P in an expected message stands for the helper program's path.
QString expanded(QString message)
{
    return message.replace(QLatin1String("%P"), testProgram());
}

} // namespace

class tst_ProgramRun : public QObject
{
    Q_OBJECT
private slots:
    void followUp_data();
    void followUp();
    void decisive_data();
    void decisive();
    void runningProgramIsEndedOnReturn_data();
    void runningProgramIsEndedOnReturn();
    void exitCodeMessageOmitsTextAfterNul();
    void runLeavesNoProcess_data();
    void runLeavesNoProcess();
    void outputIsCutAtTheLimit();
    void programsAreTakenFromTheRootOnly_data();
    void programsAreTakenFromTheRootOnly();
    void programIsSetUpInItsOwnGroup();
    void inputEndsForTheProgram_data();
    void inputEndsForTheProgram();
    void programThatCannotStartIsNotStarted();
    void droppedProcessEndsItsProgram();
};

void tst_ProgramRun::followUp_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    const QString program = testProgram();
    QTest::newRow("exit 0 leaves the task as it was")
        << program << QStringList{"exit", "0", "ignored\\n"} << 30000 << 2 << QString();
    QTest::newRow("non-zero exit with standard error")
        << program << QStringList{"exit", "4", "  no labels\\n"} << 30000 << 3
        << QString("Process: \"%P exit 4   no labels\\n\". Exit code: 4.\n\"  no labels\n\"");
    QTest::newRow("not started")
        << QString("/nonexistent/qim-init-fs") << QStringList() << 30000 << 3
        << QString("Process: \"/nonexistent/qim-init-fs \". Error: execvp: No such file or directory.\n"
                   "\"Not finished\"");
    QTest::newRow("not finished in time")
        << program << QStringList{"sleep", "20000", "/dev/null"} << 300 << 3
        << QString("Process: \"%P sleep 20000 /dev/null\". Error: Process operation timed out.\n\"Not finished\"");
    // A program killed by a signal reads the signal number as its exit code,
    // and that message replaces "Not finished".
    QTest::newRow("did not exit normally") << program << QStringList{"kill"} << 30000 << 3
                                           << QString("Process: \"%P kill\". Exit code: %1.\n\"\"").arg(SIGKILL);
}

void tst_ProgramRun::followUp()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, waitMs);
    QFETCH(int, status);
    QFETCH(QString, message);

    // The change the program follows up is done.
    ProbeTask task;
    task.setStatus(TaskStatus::Done);
    ProgramRun::runFollowUp(&task, program, arguments, waitMs);
    QCOMPARE(task.message(), expanded(message));
    QCOMPARE(task.status(), status);
}

void tst_ProgramRun::decisive_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    const QString program = testProgram();
    QTest::newRow("exit 0") << program << QStringList{"exit", "0"} << 30000 << 2 << QString();
    QTest::newRow("non-zero exit with standard error")
        << program << QStringList{"exit", "1", "rules file is read-only\\n\\n"} << 30000 << 1
        << QString("Process: \"%P exit 1 rules file is read-only\\n\\n\". Exit code: 1.\n"
                   "\"rules file is read-only\n\n\"");
    QTest::newRow("not started")
        << QString("/nonexistent/klov-adm") << QStringList{"apply"} << 30000 << 1
        << QString("Process: \"/nonexistent/klov-adm apply\". Error: execvp: No such file or directory.\n"
                   "\"Not started\"");
    QTest::newRow("not finished in time")
        << program << QStringList{"sleep", "20000", "/dev/null"} << 300 << 1
        << QString("Process: \"%P sleep 20000 /dev/null\". Error: Process operation timed out.\n\"Not finished\"");
    QTest::newRow("did not exit normally")
        << program << QStringList{"kill"} << 30000 << 1
        << QString("Process: \"%P kill\". Error: Process crashed.\n\"Not finished\"");
}

void tst_ProgramRun::decisive()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, waitMs);
    QFETCH(int, status);
    QFETCH(QString, message);

    ProbeTask task;
    const bool done = ProgramRun::runDecisive(&task, program, arguments, waitMs);
    QCOMPARE(task.message(), expanded(message));
    QCOMPARE(task.status(), status);
    QCOMPARE(done, status == TaskStatus::Done);
}

void tst_ProgramRun::runningProgramIsEndedOnReturn_data()
{
    QTest::addColumn<bool>("decisiveVariant");
    QTest::newRow("follow-up") << false;
    QTest::newRow("decisive") << true;
}

void tst_ProgramRun::runningProgramIsEndedOnReturn()
{
    QFETCH(bool, decisiveVariant);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pidFile = dir.filePath("pid");
    const QStringList arguments{"sleep", "60000", pidFile};
    ProbeTask task;
    if (decisiveVariant)
        ProgramRun::runDecisive(&task, testProgram(), arguments, 500);
    else
        ProgramRun::runFollowUp(&task, testProgram(), arguments, 500);

    QFile file(pidFile);
    QVERIFY2(file.open(QIODevice::ReadOnly), "the program never ran");
    const pid_t pid = pid_t(file.readAll().trimmed().toLong());
    QVERIFY(pid > 0);
    // The process object was destroyed on return: the program is gone and
    // reaped, not left running.
    errno = 0;
    QCOMPARE(::kill(pid, 0), -1);
    QCOMPARE(errno, ESRCH);
}

void tst_ProgramRun::exitCodeMessageOmitsTextAfterNul()
{
    QCOMPARE(ProgramRun::exitCodeMessage("/usr/sbin/qim-init-fs", {}, 2, QByteArray("bad\0hidden", 10)),
             QString("Process: \"/usr/sbin/qim-init-fs \". Exit code: 2.\n\"bad\""));
    // A "%" in the arguments or in the text stays as it is.
    QCOMPARE(ProgramRun::exitCodeMessage(" prog", {"%1"}, 1, "100%2 full"),
             QString("Process: \" prog %1\". Exit code: 1.\n\"100%2 full\""));
}

namespace {

bool processIsGone(pid_t pid)
{
    errno = 0;
    return ::kill(pid, 0) == -1 && errno == ESRCH;
}

// A child left behind is reparented and reaped by init (or the nearest
// subreaper) only after the kill: give that a moment.
bool processGoesAway(pid_t pid)
{
    for (int i = 0; i < 100 && !processIsGone(pid); ++i)
        QThread::msleep(20);
    return processIsGone(pid);
}

} // namespace

void tst_ProgramRun::runLeavesNoProcess_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<bool>("finished");

    // The program exits at once, its child sleeps on in its group.
    QTest::newRow("child left behind") << "child" << 5000 << true;
    // Does not finish in time and ignores SIGTERM: SIGKILL after the grace.
    QTest::newRow("hangs ignoring TERM") << "stubborn" << 300 << false;
}

void tst_ProgramRun::runLeavesNoProcess()
{
    QFETCH(QString, command);
    QFETCH(int, waitMs);
    QFETCH(bool, finished);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pidFile = dir.filePath("pid");
    const QStringList arguments
        = command == QLatin1String("child") ? QStringList{command, pidFile} : QStringList{command, "60000", pidFile};
    ProgramRun::Options options;
    options.waitMs = waitMs;
    QElapsedTimer timer;
    timer.start();
    const ProgramRun::Result result = ProgramRun::run(testProgram(), arguments, options);
    const qint64 elapsed = timer.elapsed();
    QVERIFY(result.started);
    QCOMPARE(result.finished, finished);
    QVERIFY2(elapsed < waitMs + 2000, qPrintable(QString::number(elapsed)));

    QFile file(pidFile);
    QVERIFY2(file.open(QIODevice::ReadOnly), "the program never ran");
    const pid_t pid = pid_t(file.readAll().trimmed().toLong());
    QVERIFY(pid > 0);
    QVERIFY2(processGoesAway(pid), "a process of the run is still there");
}

void tst_ProgramRun::outputIsCutAtTheLimit()
{
    // 50 MB on each stream: the run keeps the first 64 KiB of each and says
    // so in the message.
    const ProgramRun::Result result = ProgramRun::run(testProgram(), {"flood", "50000000"});
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.standardOutput.size(), ProgramRun::OutputLimit);
    QCOMPARE(result.standardError.size(), ProgramRun::OutputLimit);
    QVERIFY(result.standardOutputCut);
    QVERIFY(result.standardErrorCut);

    ProbeTask task;
    task.setStatus(TaskStatus::Done);
    ProgramRun::runFollowUp(&task, testProgram(), {"flood", "50000000"});
    QCOMPARE(task.status(), TaskStatus::DoneWithWarning);
    QVERIFY(task.message().size() < ProgramRun::OutputLimit + 1024);
    QVERIFY2(task.message().endsWith("(only the first 64 KiB of the output are shown)\""),
             qPrintable(task.message().right(80)));

    // Output below the limit is whole and not marked.
    const ProgramRun::Result small = ProgramRun::run(testProgram(), {"flood", "1000"});
    QCOMPARE(small.standardError, QByteArray(1000, 'x'));
    QVERIFY(!small.standardErrorCut);
    QVERIFY(!small.errorText().contains("64 KiB"));
}

void tst_ProgramRun::programsAreTakenFromTheRootOnly_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("started"); // below the root

    // Both exist on the host, neither in the root.
    QTest::newRow("fixed path") << "/bin/sh"
                                << "/bin/sh";
    QTest::newRow("search path name") << "sh"
                                      << "/usr/sbin/sh";
}

void tst_ProgramRun::programsAreTakenFromTheRootOnly()
{
    QFETCH(QString, program);
    QFETCH(QString, started);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QByteArray previous = qgetenv("TESK_SYSROOT");
    qputenv("TESK_SYSROOT", QFile::encodeName(root.path()));
    ProbeTask task;
    const bool done = ProgramRun::runDecisive(&task, program, {"-c", "exit 0"});
    const ProgramRun::Result result = ProgramRun::run(program, {});
    qputenv("TESK_SYSROOT", previous);

    QVERIFY(!done);
    QVERIFY(!result.started);
    QCOMPARE(result.program, root.path() + started);
    QCOMPARE(task.status(), TaskStatus::Failed);
    QVERIFY2(task.message().startsWith(QString("Process: \"%1 -c exit 0\".").arg(root.path() + started)),
             qPrintable(task.message()));
    QVERIFY(task.message().endsWith("\"Not started\""));
}

namespace {
void ignoreSignal(int) { }
} // namespace

// The program leads its own group and gets SIGKILL on the console's death;
// SIGXFSZ and SIGPIPE (which the console ignores) are back at their
// defaults, and so is a signal the console handles, whose handler is no
// part of the program. Other signals the console ignores stay ignored.
void tst_ProgramRun::programIsSetUpInItsOwnGroup()
{
    void (*const previousXfsz)(int) = std::signal(SIGXFSZ, SIG_IGN);
    void (*const previousPipe)(int) = std::signal(SIGPIPE, SIG_IGN);
    void (*const previousUsr1)(int) = std::signal(SIGUSR1, &ignoreSignal);
    const ProgramRun::Result handled = ProgramRun::run(QStringLiteral(TEST_PROGRAM), {QStringLiteral("setup")});
    std::signal(SIGUSR1, SIG_IGN);
    const ProgramRun::Result ignored = ProgramRun::run(QStringLiteral(TEST_PROGRAM), {QStringLiteral("setup")});
    std::signal(SIGXFSZ, previousXfsz);
    std::signal(SIGPIPE, previousPipe);
    std::signal(SIGUSR1, previousUsr1);
    QVERIFY(handled.succeeded());
    QCOMPARE(handled.standardOutput, QByteArray("leader 1 deathsig 9 xfsz default pipe default usr1 default\n"));
    QVERIFY(ignored.succeeded());
    QCOMPARE(ignored.standardOutput, QByteArray("leader 1 deathsig 9 xfsz default pipe default usr1 ignored\n"));
}

// A read-only run gives the program no input, and a read-write one with
// its input closed an input that ends at once: a program that reads it to
// the end finishes either way.
void tst_ProgramRun::inputEndsForTheProgram_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("closeInput");
    QTest::newRow("read-only") << int(QIODevice::ReadOnly) << false;
    QTest::newRow("read-write, input closed") << int(QIODevice::ReadWrite) << true;
}

void tst_ProgramRun::inputEndsForTheProgram()
{
    QFETCH(int, mode);
    QFETCH(bool, closeInput);
    ProgramRun::Options options;
    options.mode = QIODevice::OpenMode(mode);
    options.closeInput = closeInput;
    options.waitMs = 5000;
    const ProgramRun::Result result = ProgramRun::run(QStringLiteral(TEST_PROGRAM), {QStringLiteral("input")}, options);
    QVERIFY2(result.succeeded(), qPrintable(result.errorString));
    QCOMPARE(result.standardOutput, QByteArray("0\n"));
}

// A program whose start fails after the check (here: its interpreter is
// missing) is not started, in the words of a failed start, and the
// starter's own text does not show as the program's.
void tst_ProgramRun::programThatCannotStartIsNotStarted()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("script"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/nonexistent/interpreter\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const ProgramRun::Result result = ProgramRun::run(script, {});
    QVERIFY(!result.started);
    QCOMPARE(result.errorString, QStringLiteral("execvp: No such file or directory"));
    QVERIFY(result.standardError.isEmpty());
    ProbeTask task;
    QVERIFY(!ProgramRun::runDecisive(&task, script, {}));
    QVERIFY2(task.message().endsWith("\"Not started\""), qPrintable(task.message()));
}

// A process object dropped while its program runs kills the program and
// reaps it, without waiting for the program to end by itself.
void tst_ProgramRun::droppedProcessEndsItsProgram()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pidFile = dir.filePath("pid");
    QElapsedTimer timer;
    timer.start();
    {
        ProgramProcess process;
        QString error;
        QVERIFY2(process.start(testProgram(), {"sleep", "60000", pidFile}, QProcessEnvironment(), false, &error),
                 qPrintable(error));
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(pidFile) && QFileInfo(pidFile).size() > 0; }, 5000));
    }
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(file.readAll().trimmed().toLong());
    QVERIFY(pid > 0);
    // Reaped, not a zombie: the process id is gone at once.
    QVERIFY2(processIsGone(pid), "the program outlived its process object");
}

QTEST_GUILESS_MAIN(tst_ProgramRun)
#include "tst_programrun.moc"

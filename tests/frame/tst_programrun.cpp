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
    ProbeTask() : AbstractTask(nullptr, nullptr) {}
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
    QTest::newRow("did not exit normally")
        << program << QStringList{"kill"} << 30000 << 3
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

QTEST_GUILESS_MAIN(tst_ProgramRun)
#include "tst_programrun.moc"

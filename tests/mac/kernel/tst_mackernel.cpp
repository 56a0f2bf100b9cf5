#include "mackernel.h"

#include <QtTest>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

using Mac::MacKernel;
using Status = MacKernel::Status;

// Runs the kernel against a fake "orvel-mac-control" in the /usr/sbin of a
// temporary system root. The fake answers from files of a scratch folder
// (see fake-orvel-mac-control) and logs every run, so a test sets the
// answers, acts, and reads back which runs were made. A second copy first on
// PATH stands for the host's program, which must never run. The kernel is
// process-wide, so every test first brings it into the state it starts from.
class tst_MacKernel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void stateTable_data();
    void stateTable();
    void signalsOnlyOnChange();
    void switching_data();
    void switching();
    void standardErrorWarnsAndOutputIsStillUsed();
    void failedRun_data();
    void failedRun();
    void failedSwitchIsAnError();
    void hangingRunIsStoppedAndGettersDoNotWait();
    void laterResultIsNotOverwrittenByAnOlderRun();
    void queuedListenerInAnotherThread();

private:
    void writeAnswer(const QString &name, const QByteArray &contents);
    void setAnswers(const QByteArray &status, const QByteArray &isEnabled);
    void bringTo(Status status);
    QStringList takeCalls();

    QTemporaryDir m_answers;
    QTemporaryDir m_root;
    QTemporaryDir m_bin;
    // The program as the kernel starts it: the path inside the root.
    QString m_program;
};

void tst_MacKernel::writeAnswer(const QString &name, const QByteArray &contents)
{
    QFile file(m_answers.filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QCOMPARE(file.write(contents), qint64(contents.size()));
}

void tst_MacKernel::setAnswers(const QByteArray &status, const QByteArray &isEnabled)
{
    writeAnswer("status.out", status);
    writeAnswer("is-enabled.out", isEnabled);
}

void tst_MacKernel::bringTo(Status status)
{
    switch (status) {
    case Status::Enabled:
        setAnswers("ACTIVE\n", "ENABLED\n");
        break;
    case Status::Disabled:
        setAnswers("INACTIVE\n", "DISABLED\n");
        break;
    case Status::WillBeEnabled:
        setAnswers("INACTIVE\n", "ENABLED\n");
        break;
    default:
        setAnswers("ACTIVE\n", "DISABLED\n");
        break;
    }
    MacKernel::instance()->update();
    QCOMPARE(MacKernel::instance()->status(), status);
    takeCalls();
}

QStringList tst_MacKernel::takeCalls()
{
    QFile file(m_answers.filePath("calls"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList calls = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    file.remove();
    return calls;
}

void tst_MacKernel::initTestCase()
{
    QVERIFY(m_answers.isValid());
    QVERIFY(m_root.isValid());
    QVERIFY(m_bin.isValid());
    const QString fake = QFINDTESTDATA("fake-orvel-mac-control");
    QVERIFY(!fake.isEmpty());
    m_program = m_root.path() + "/usr/sbin/orvel-mac-control";
    QVERIFY(QDir().mkpath(m_root.path() + "/usr/sbin"));
    QVERIFY(QFile::copy(fake, m_program));
    QVERIFY(QFile::copy(fake, m_bin.filePath("orvel-mac-control")));
    qputenv("TESK_SYSROOT", QFile::encodeName(m_root.path()));
    qputenv("FAKE_MAC_DIR", QFile::encodeName(m_answers.path()));
    qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + qgetenv("PATH"));

    // Making the object runs nothing. The first question asks the program
    // for both states, and that first state comes without signals, as from
    // a constructor: a listener connected before it hears nothing, not even
    // the warning of a program that writes to standard error.
    setAnswers("ACTIVE\n", "ENABLED\n");
    writeAnswer("status.err", "note\n");
    MacKernel *kernel = MacKernel::instance();
    QCOMPARE(takeCalls(), QStringList());
    QSignalSpy statusSpy(kernel, &MacKernel::statusChanged);
    QSignalSpy descriptionSpy(kernel, &MacKernel::statusDescriptionChanged);
    QSignalSpy enabledSpy(kernel, &MacKernel::enabledChanged);
    QSignalSpy warningSpy(kernel, &MacKernel::warning);
    QSignalSpy errorSpy(kernel, &MacKernel::error);
    QCOMPARE(kernel->status(), Status::Enabled);
    QCOMPARE(kernel->statusDescription(), QString("Subsystem is <b>enabled</b>"));
    QVERIFY(kernel->isEnabled());
    QCOMPARE(takeCalls(), QStringList({"status", "is-enabled"}));
    QCOMPARE(statusSpy.count() + descriptionSpy.count() + enabledSpy.count(), 0);
    QCOMPARE(warningSpy.count() + errorSpy.count(), 0);
    QCOMPARE(MacKernel::instance(), kernel);

    // Later updates are heard as ever.
    kernel->update();
    QCOMPARE(warningSpy.count(), 1);
    QCOMPARE(takeCalls(), QStringList({"status", "is-enabled"}));
}

void tst_MacKernel::init()
{
    // Every test starts from plain answers and the program in the root.
    for (const QString &name : QDir(m_answers.path()).entryList(QDir::Files))
        QVERIFY(QFile::remove(m_answers.filePath(name)));
    if (!QFile::exists(m_program))
        QVERIFY(QFile::rename(m_program + ".away", m_program));
}

void tst_MacKernel::stateTable_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("isEnabled");
    QTest::addColumn<Status>("expected");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("enabled");

    const QString on = "Subsystem is <b>enabled</b>";
    const QString off = "Subsystem is <b>disabled</b>";
    const QString willOn = "Subsystem is disabled, but it will be <b>enabled after reboot</b>";
    const QString willOff = "Subsystem is enabled, but it will be <b>disabled after reboot</b>";

    QTest::newRow("running, on at boot") << QByteArray("ACTIVE\n") << QByteArray("ENABLED\n") << Status::Enabled << on
                                         << true;
    QTest::newRow("stopped, off at boot")
        << QByteArray("INACTIVE\n") << QByteArray("DISABLED\n") << Status::Disabled << off << false;
    QTest::newRow("stopped, on at boot") << QByteArray("INACTIVE\n") << QByteArray("ENABLED\n") << Status::WillBeEnabled
                                         << willOn << true;
    QTest::newRow("running, off at boot")
        << QByteArray("ACTIVE\n") << QByteArray("DISABLED\n") << Status::WillBeDisabled << willOff << false;
    QTest::newRow("words inside longer answers")
        << QByteArray("mac: INACTIVE since boot\n") << QByteArray("boot=ENABLEMENT_SET") << Status::WillBeEnabled
        << willOn << true;
    QTest::newRow("search is case sensitive")
        << QByteArray("inactive\n") << QByteArray("enabled\n") << Status::WillBeDisabled << willOff << false;
    QTest::newRow("no answers") << QByteArray() << QByteArray() << Status::WillBeDisabled << willOff << false;
}

void tst_MacKernel::stateTable()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, isEnabled);
    QFETCH(Status, expected);
    QFETCH(QString, description);
    QFETCH(bool, enabled);

    bringTo(expected == Status::Disabled ? Status::Enabled : Status::Disabled);
    MacKernel *kernel = MacKernel::instance();
    QSignalSpy statusSpy(kernel, &MacKernel::statusChanged);
    QSignalSpy descriptionSpy(kernel, &MacKernel::statusDescriptionChanged);
    QSignalSpy enabledSpy(kernel, &MacKernel::enabledChanged);

    setAnswers(status, isEnabled);
    kernel->update();

    QCOMPARE(takeCalls(), QStringList({"status", "is-enabled"}));
    QCOMPARE(kernel->status(), expected);
    QCOMPARE(kernel->statusDescription(), description);
    QCOMPARE(kernel->isEnabled(), enabled);
    QCOMPARE(statusSpy.count(), 1);
    QCOMPARE(statusSpy.at(0).at(0).value<Status>(), expected);
    QCOMPARE(descriptionSpy.count(), 1);
    QCOMPARE(descriptionSpy.at(0).at(0).toString(), description);
    QCOMPARE(enabledSpy.count(), 1);
    QCOMPARE(enabledSpy.at(0).at(0).toBool(), enabled);
}

void tst_MacKernel::signalsOnlyOnChange()
{
    bringTo(Status::Disabled);
    MacKernel *kernel = MacKernel::instance();

    // A direct listener sees the signals in their order, may call back into
    // the object from inside a signal, and finds the new state there whole.
    QStringList events;
    QObject context;
    connect(kernel, &MacKernel::statusChanged, &context, [&](Status status) {
        events << QStringLiteral("status %1 (%2, %3)")
                      .arg(int(status))
                      .arg(kernel->isEnabled())
                      .arg(kernel->statusDescription());
    });
    connect(kernel, &MacKernel::statusDescriptionChanged, &context,
            [&](const QString &description) { events << "description " + description; });
    connect(kernel, &MacKernel::enabledChanged, &context,
            [&](bool enabled) { events << QStringLiteral("enabled %1").arg(enabled); });

    setAnswers("ACTIVE\n", "ENABLED\n");
    kernel->update();
    kernel->update();
    QCOMPARE(events, QStringList({"status 1 (1, Subsystem is <b>enabled</b>)",
                                  "description Subsystem is <b>enabled</b>", "enabled 1"}));
    QCOMPARE(takeCalls().size(), 4);

    // enabledChanged comes with every change of state, also when the flag
    // itself stays true.
    events.clear();
    setAnswers("INACTIVE\n", "ENABLED\n");
    kernel->update();
    QCOMPARE(events.size(), 3);
    QCOMPARE(events.at(2), QString("enabled 1"));
}

void tst_MacKernel::switching_data()
{
    QTest::addColumn<Status>("from");
    QTest::addColumn<bool>("enable");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("enable while will be enabled")
        << Status::WillBeEnabled << true << QStringList() << QStringList("MAC enabling already planned after reboot.");
    QTest::newRow("enable while enabled") << Status::Enabled << true << QStringList("enable") << QStringList();
    QTest::newRow("enable while disabled") << Status::Disabled << true << QStringList("enable") << QStringList();
    QTest::newRow("disable while will be disabled") << Status::WillBeDisabled << false << QStringList()
                                                    << QStringList("MAC disabling already planned after reboot.");
    QTest::newRow("disable while disabled") << Status::Disabled << false << QStringList("disable") << QStringList();
    QTest::newRow("disable while will be enabled")
        << Status::WillBeEnabled << false << QStringList("disable") << QStringList();
}

void tst_MacKernel::switching()
{
    QFETCH(Status, from);
    QFETCH(bool, enable);
    QFETCH(QStringList, runs);
    QFETCH(QStringList, warnings);

    bringTo(from);
    MacKernel *kernel = MacKernel::instance();
    QSignalSpy warningSpy(kernel, &MacKernel::warning);
    QSignalSpy errorSpy(kernel, &MacKernel::error);
    QSignalSpy statusSpy(kernel, &MacKernel::statusChanged);

    if (enable)
        kernel->enable();
    else
        kernel->disable();

    // Switching never asks for the state itself: the callers update().
    QCOMPARE(takeCalls(), runs);
    QStringList warned;
    for (const QList<QVariant> &arguments : warningSpy)
        warned << arguments.at(0).toString();
    QCOMPARE(warned, warnings);
    QCOMPARE(errorSpy.count(), 0);
    QCOMPARE(statusSpy.count(), 0);
    QCOMPARE(kernel->status(), from);
}

void tst_MacKernel::standardErrorWarnsAndOutputIsStillUsed()
{
    bringTo(Status::Enabled);
    MacKernel *kernel = MacKernel::instance();
    QSignalSpy warningSpy(kernel, &MacKernel::warning);
    QSignalSpy errorSpy(kernel, &MacKernel::error);

    setAnswers("INACTIVE\n", "DISABLED\n");
    // The text ends at its first NUL byte.
    writeAnswer("status.err", QByteArray("state file is old\n\0hidden", 25));
    kernel->update();

    QCOMPARE(warningSpy.count(), 1);
    QCOMPARE(warningSpy.at(0).at(0).toString(), QString("state file is old\n"));
    QCOMPARE(errorSpy.count(), 0);
    QCOMPARE(kernel->status(), Status::Disabled);
}

void tst_MacKernel::failedRun_data()
{
    // The answer files that make a run fail (none: the program is missing
    // from the root), and the message with %P for the program in the root.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArrayList>("contents");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("error");

    // A program missing from the root is not started, although the host
    // has one on PATH.
    QTest::newRow("missing from the root") << QStringList() << QByteArrayList() << QStringList()
                                           << "%P status could not be started: execvp: No such file or directory";
    // What a crashed program printed goes into the message, not the answer;
    // the second question is not asked.
    QTest::newRow("crashed") << QStringList("status.crash") << QByteArrayList{""} << QStringList{"status"}
                             << "%P status returned 9:\nACTIVE\n\n";
    // A failure code is a failure also without a word on standard error.
    QTest::newRow("exit code, nothing on standard error")
        << QStringList("is-enabled.exit") << QByteArrayList{"1"} << QStringList{"status", "is-enabled"}
        << "%P is-enabled returned 1:\nENABLED\n\n";
    // Only the first 64 KiB of each stream go into the message, each with
    // the note that it was cut.
    const QString note = QStringLiteral("(only the first 64 KiB of the output are shown)");
    QTest::newRow("long output cut") << QStringList{"status.out", "status.err", "status.exit"}
                                     << QByteArrayList{QByteArray(100000, 'y'), QByteArray(70000, 'x'), "1"}
                                     << QStringList{"status"}
                                     << "%P status returned 1:\n" + QString(65536, 'y') + "\n" + note + "\n"
                                            + QString(65536, 'x') + "\n" + note;
}

void tst_MacKernel::failedRun()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArrayList, contents);
    QFETCH(QStringList, calls);
    QFETCH(QString, error);
    error.replace("%P", m_program);

    bringTo(Status::Enabled);
    MacKernel *kernel = MacKernel::instance();
    QSignalSpy warningSpy(kernel, &MacKernel::warning);
    QSignalSpy errorSpy(kernel, &MacKernel::error);
    QSignalSpy statusSpy(kernel, &MacKernel::statusChanged);
    QSignalSpy enabledSpy(kernel, &MacKernel::enabledChanged);

    setAnswers("ACTIVE\n", "ENABLED\n");
    if (files.isEmpty())
        QVERIFY(QFile::rename(m_program, m_program + ".away"));
    for (int i = 0; i < files.size(); ++i)
        writeAnswer(files.at(i), contents.at(i));
    kernel->update();

    QCOMPARE(takeCalls(), calls);
    QCOMPARE(errorSpy.count(), 1);
    QCOMPARE(errorSpy.at(0).at(0).toString(), error);
    QCOMPARE(warningSpy.count(), 0);
    // The error state, whose text carries the message (as HTML text), in
    // place of a state guessed from an empty answer.
    QCOMPARE(kernel->status(), Status::Error);
    QVERIFY(!kernel->isEnabled());
    QCOMPARE(kernel->statusDescription(),
             QStringLiteral("The state of the subsystem is <b>unknown</b>:<br>")
                 + error.trimmed().toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")));
    QCOMPARE(statusSpy.count(), 1);
    QCOMPARE(enabledSpy.count(), 1);
    QCOMPARE(enabledSpy.at(0).at(0).toBool(), false);

    // The next good answers leave the error state.
    if (files.isEmpty())
        QVERIFY(QFile::rename(m_program + ".away", m_program));
    for (const QString &file : files)
        QFile::remove(m_answers.filePath(file));
    setAnswers("ACTIVE\n", "ENABLED\n");
    kernel->update();
    QCOMPARE(kernel->status(), Status::Enabled);
}

void tst_MacKernel::failedSwitchIsAnError()
{
    bringTo(Status::Disabled);
    MacKernel *kernel = MacKernel::instance();
    QSignalSpy errorSpy(kernel, &MacKernel::error);
    writeAnswer("enable.exit", "2");
    writeAnswer("enable.err", "<no boot loader>\n");
    kernel->enable();
    QCOMPARE(takeCalls(), QStringList{"enable"});
    QCOMPARE(errorSpy.count(), 1);
    QCOMPARE(kernel->status(), Status::Error);
    // Program output is shown as text, never as markup.
    QVERIFY2(kernel->statusDescription().contains(QLatin1String("&lt;no boot loader&gt;")),
             qPrintable(kernel->statusDescription()));
}

void tst_MacKernel::hangingRunIsStoppedAndGettersDoNotWait()
{
    bringTo(Status::Enabled);
    MacKernel *kernel = MacKernel::instance();
    MacKernel::setRunTimeout(1500);
    writeAnswer("status.hang", "");
    QSignalSpy errorSpy(kernel, &MacKernel::error);

    std::unique_ptr<QThread> worker(QThread::create([kernel] { kernel->update(); }));
    worker->start();
    // Once the program runs, the getters answer from the stored state at
    // once: the worker is still waiting for the program when they return.
    QTRY_VERIFY(QFile::exists(m_answers.filePath("status.pid")));
    QCOMPARE(kernel->status(), Status::Enabled);
    QVERIFY(kernel->isEnabled());
    QVERIFY(worker->isRunning());

    QVERIFY(worker->wait(20000));
    MacKernel::setRunTimeout(0);
    QCOMPARE(kernel->status(), Status::Error);
    QCOMPARE(errorSpy.count(), 1);
    QCOMPARE(errorSpy.at(0).at(0).toString(), m_program + " status did not finish within 1.5 seconds and was stopped");
    QCOMPARE(takeCalls(), QStringList{"status"});
    // The program was killed and reaped: no process is left.
    QFile pidFile(m_answers.filePath("status.pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const QByteArray pid = pidFile.readAll().trimmed();
    QVERIFY(!pid.isEmpty());
    QVERIFY2(!QFile::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid)), pid.constData());
}

void tst_MacKernel::laterResultIsNotOverwrittenByAnOlderRun()
{
    bringTo(Status::Enabled);
    MacKernel *kernel = MacKernel::instance();
    MacKernel::setRunTimeout(1500);
    // The first update hangs on "status" and ends in an error; a second one,
    // started later, gets good answers and stores them first. The first
    // one's late result must not replace them.
    writeAnswer("status.hang", "");
    std::unique_ptr<QThread> slow(QThread::create([kernel] { kernel->update(); }));
    slow->start();
    QTRY_VERIFY(QFile::exists(m_answers.filePath("status.pid")));
    QVERIFY(QFile::remove(m_answers.filePath("status.hang")));
    setAnswers("INACTIVE\n", "DISABLED\n");
    kernel->update();
    QCOMPARE(kernel->status(), Status::Disabled);
    QVERIFY(slow->wait(20000));
    MacKernel::setRunTimeout(0);
    QCOMPARE(kernel->status(), Status::Disabled);
}

void tst_MacKernel::queuedListenerInAnotherThread()
{
    bringTo(Status::Disabled);
    MacKernel *kernel = MacKernel::instance();
    QCOMPARE(kernel->thread(), QCoreApplication::instance()->thread());

    // A task updates the state from a worker thread; the page hears of it
    // through queued connections in the GUI thread.
    QObject page;
    QList<Status> statuses;
    QStringList descriptions;
    connect(
        kernel, &MacKernel::statusChanged, &page,
        [&](Status status) {
            QCOMPARE(QThread::currentThread(), page.thread());
            statuses << status;
        },
        Qt::QueuedConnection);
    connect(
        kernel, &MacKernel::statusDescriptionChanged, &page,
        [&](const QString &description) { descriptions << description; }, Qt::QueuedConnection);

    setAnswers("ACTIVE\n", "ENABLED\n");
    std::unique_ptr<QThread> worker(QThread::create([kernel] { kernel->update(); }));
    worker->start();
    QVERIFY(worker->wait(60000));
    QCOMPARE(kernel->status(), Status::Enabled);
    QTRY_COMPARE(statuses, QList<Status>({Status::Enabled}));
    QCOMPARE(descriptions, QStringList("Subsystem is <b>enabled</b>"));
}

QTEST_GUILESS_MAIN(tst_MacKernel)
#include "tst_mackernel.moc"

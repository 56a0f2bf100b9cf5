/*
 * Runs LocalDeviceCommitTask against small shell scripts installed in place of klov-adm under a
 * temporary root, and checks the status and message it ends with. Each row gives the script,
 * whether it may be executed, and the expected outcome. The program has to be in place before
 * run(), which executes it and has its result ready on return.
 */
#include "devicetestsupport.h"

#include "localdevicecommittask.h"

#include <QtTest>

class tst_LocalDeviceCommitTask : public QObject
{
    Q_OBJECT

private slots:
    void outcome_data();
    void outcome();
};

void tst_LocalDeviceCommitTask::outcome_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: no program
    QTest::addColumn<bool>("executable");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // %1: the program's path
    QTest::newRow("missing") << QByteArray() << true << 1
                             << QStringLiteral("Process: \"%1 commit\". Error: execvp: No such file or directory.\n"
                                               "\"Not started\"");
    QTest::newRow("not executable") << QByteArray("#!/bin/sh\nexit 0\n") << false << 1
                                    << QStringLiteral("Process: \"%1 commit\". Error: execvp: Permission denied.\n"
                                                      "\"Not started\"");
    // The program's error output is quoted whole, with its own quotes and the line end that echo
    // adds, which is why the closing quote stands on a line of its own.
    QTest::newRow("refuses")
        << QByteArray("#!/bin/sh\necho 'klov-adm: record \"X\": there is no user \"u\"' >&2\nexit 1\n") << true << 1
        << QStringLiteral(
               "Process: \"%1 commit\". Exit code: 1.\n\"klov-adm: record \"X\": there is no user \"u\"\n\"");
    // The script exits with 7 unless its arguments are exactly "commit", so status 2 here proves
    // that the task passes that argument.
    QTest::newRow("wrong argument") << QByteArray("#!/bin/sh\n[ \"$*\" = commit ] || exit 7\nexit 0\n") << true << 2
                                    << QString();
}

void tst_LocalDeviceCommitTask::outcome()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, executable);
    DeviceTestRoot root;
    const QString program = QStringLiteral("/usr/sbin/klov-adm");
    // An empty script installs nothing, and the executable column then has no effect.
    if (!script.isEmpty()) {
        QVERIFY(root.installProgram(program, script));
        if (!executable)
            QVERIFY(QFile::setPermissions(root.path(program), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    QCOMPARE(LocalDeviceCommitTask::programPath(), root.path(program));

    LocalDeviceCommitTask task;
    QCOMPARE(task.description(), QStringLiteral("Generate new udev rules set for current local config"));
    QVERIFY(!task.element());
    task.run();
    QTEST(task.status(), "status");
    QFETCH(QString, message);
    // An empty message has no %1 to fill, and arg() would print a warning about the missing place
    // marker.
    QCOMPARE(task.message(), message.isEmpty() ? QString() : message.arg(root.path(program)));
    QVERIFY(task.hasRun());
}

QTEST_GUILESS_MAIN(tst_LocalDeviceCommitTask)
#include "tst_localdevicecommittask.moc"

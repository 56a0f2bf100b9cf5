// Every write path of the plug-ins (faultcases.cpp) with one failing call:
// each write, fsync, rename, close and opening for writing under the system
// root in turn fails (the preloaded faultinject library), with a chosen
// errno or a short write. After every run each file holds its old or its
// new bytes, a change that did not take was reported (exit code 1), the
// console printed its JSON, and no temporary file stayed.

#include "consolerun.h"
#include "faultcases.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cerrno>

namespace {

// Whether now is the old or the new state of file; a log only grows by
// whole records, and by no more successes than the change itself logs (a
// step that failed logs its failure, which the clean run did not have to).
bool oldOrNew(const QString &file, const QByteArray &before, const QByteArray &now, const QByteArray &changed)
{
    if (now == before || now == changed)
        return true;
    if (!file.endsWith(QLatin1String(".log")))
        return false;
    const QByteArray base = before == "<missing>" ? QByteArray() : before;
    if (now == base)
        return true;
    const QByteArray added = now.mid(base.size());
    if (!now.startsWith(base) || !added.endsWith('\n'))
        return false;
    int successes = 0;
    for (const QByteArray &line : added.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject record = QJsonDocument::fromJson(line).object();
        if (record.isEmpty())
            return false;
        successes += record.value(QStringLiteral("success")).toBool() ? 1 : 0;
    }
    return successes <= changed.mid(base.size()).count('\n');
}

// More calls than any write path makes: the search stops at the first
// number that is not reached.
constexpr int mostCalls = 200;

} // namespace

class tst_InjectedFaults : public QObject
{
    Q_OBJECT

private slots:
    void failingCall_data();
    void failingCall();
    void removalThatCannotLock_data();
    void removalThatCannotLock();
};

void tst_InjectedFaults::failingCall_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("error"); // errno number, or "short"

    const struct
    {
        const char *call;
        const char *name;
        QString error;
    } faults[] = {
        {"write", "ENOSPC", QString::number(ENOSPC)},
        {"write", "short", QStringLiteral("short")},
        {"fsync", "EIO", QString::number(EIO)},
        {"rename", "EIO", QString::number(EIO)},
        {"close", "EIO", QString::number(EIO)},
        {"open", "EACCES", QString::number(EACCES)},
        // A read that ends before the file does: no part may be written
        // back as the whole file.
        {"read", "early end", QStringLiteral("eof")},
    };
    const QVector<WritePath> paths = writePaths();
    for (int i = 0; i < paths.size(); ++i) {
        for (const auto &fault : faults)
            QTest::addRow("%s: %s %s", paths.at(i).name, fault.call, fault.name) << i << fault.call << fault.error;
    }
}

void tst_InjectedFaults::failingCall()
{
    QFETCH(int, row);
    QFETCH(QString, call);
    QFETCH(QString, error);
    const WritePath path = writePaths().at(row);

    ConsoleFixture clean;
    QString setUpError;
    QVERIFY2(clean.setUp(&setUpError), qPrintable(setUpError));
    const ConsoleRun cleanRun = clean.run(path.arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR));
    QVERIFY2(cleanRun.exitCode == 0, qPrintable(cleanRun.standardError));

    int injected = 0;
    for (int at = 1; at <= mostCalls; ++at) {
        ConsoleFixture fixture;
        QVERIFY2(fixture.setUp(&setUpError), qPrintable(setUpError));
        QList<QByteArray> before;
        for (const QString &file : path.files)
            before.append(fileBytes(fixture.rootFile(file)));
        const QString hit = fixture.filePath(QStringLiteral("hit"));
        const QStringList prefix = {QStringLiteral("env"),
                                    QStringLiteral("LD_PRELOAD=" FAULT_INJECT_LIBRARY),
                                    QStringLiteral("TESK_FAULT_CALL=") + call,
                                    QStringLiteral("TESK_FAULT_AT=%1").arg(at),
                                    QStringLiteral("TESK_FAULT_ERRNO=") + error,
                                    QStringLiteral("TESK_FAULT_PATH=") + fixture.root(),
                                    QStringLiteral("TESK_FAULT_HIT=") + hit};
        const ConsoleRun run = fixture.run(path.arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR), prefix);
        const QString where = QStringLiteral("call %1: exit %2: %3").arg(at).arg(run.exitCode).arg(run.standardError);
        if (!QFile::exists(hit)) {
            // Past the last call of this kind: the change went through.
            QVERIFY2(run.exitCode == 0, qPrintable(where));
            break;
        }
        ++injected;
        // A read that ended early may leave a list on the path unread: the
        // path is then not found (exit 2), and the reason is given.
        if (call == QLatin1String("read") && run.exitCode == 2) {
            QVERIFY2(run.standardError.contains(QLatin1String("could not be read")), qPrintable(where));
        } else {
            QVERIFY2(run.exitCode == 0 || run.exitCode == 1, qPrintable(where));
            QVERIFY2(run.output.contains(QStringLiteral("tasks")), qPrintable(where));
        }
        bool allOld = true;
        for (int i = 0; i < path.files.size(); ++i) {
            const QString file = path.files.at(i);
            const QByteArray now = fileBytes(fixture.rootFile(file));
            QVERIFY2(oldOrNew(file, before.at(i), now, fileBytes(clean.rootFile(file))),
                     qPrintable(where + QStringLiteral("\n") + file + QStringLiteral(": ")
                                + QString::fromLocal8Bit(now.left(300))));
            allOld = allOld && (now == before.at(i) || (before.at(i) == "<missing>" && now.isEmpty()));
        }
        if (path.failureReported && allOld)
            QVERIFY2(run.exitCode != 0, qPrintable(QStringLiteral("not reported: ") + where));
        // A failing sync of a rewrite's new contents (its temporary file,
        // not its folder) means they may never reach the disk: that file
        // keeps its old bytes and the change is reported as failed.
        const QString struck = QString::fromLocal8Bit(fileBytes(hit));
        const int temporary = struck.indexOf(QLatin1String(".tesk-"));
        if (call == QLatin1String("fsync") && temporary > 0 && struck.startsWith(fixture.root())) {
            const int i = path.files.indexOf(struck.left(temporary).mid(fixture.root().size()));
            if (i >= 0) {
                QVERIFY2(fileBytes(fixture.rootFile(path.files.at(i))) == before.at(i),
                         qPrintable(QStringLiteral("new bytes after a failed sync: ") + where));
                if (path.failureReported)
                    QVERIFY2(run.exitCode == 1, qPrintable(QStringLiteral("failed sync not reported: ") + where));
            }
        }
        const QStringList left = leftTemporaryFiles(fixture.root(), path.files);
        QVERIFY2(left.isEmpty(), qPrintable(where + QStringLiteral(": left ") + left.join(QLatin1Char(' '))));
    }
    QVERIFY2(injected < mostCalls, "the search never passed the last call");
    if (injected == 0)
        QSKIP("this write path makes no such call");
}

void tst_InjectedFaults::removalThatCannotLock_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lock");    // the storage's lock, which may not be made
    QTest::addColumn<QString>("file");    // the storage
    QTest::addColumn<QByteArray>("line"); // the entry that must stay

    const QString remove = QStringLiteral("remove");
    QTest::newRow("capabilities of a user")
        << QStringList{remove, QStringLiteral("LocalComputer/LocalCapabilitiesUsers/alice")}
        << "/var/lib/velcor/cap.lock"
        << "/var/lib/velcor/cap" << QByteArray("\nalice:");
    // The account goes, the settings that go with it cannot: said so.
    QTest::newRow("a user's audit settings with the account")
        << QStringList{remove, QStringLiteral("LocalComputer/LocalUsers/alice")} << "/var/lib/velcor/aud.lock"
        << "/var/lib/velcor/aud" << QByteArray("\nuser:alice:");
    QTest::newRow("a user's capabilities with the account")
        << QStringList{remove, QStringLiteral("LocalComputer/LocalUsers/carol")} << "/var/lib/velcor/cap.lock"
        << "/var/lib/velcor/cap" << QByteArray("\ncarol:");
    QTest::newRow("a user's label with the account")
        << QStringList{remove, QStringLiteral("LocalComputer/LocalUsers/carol")} << "/var/lib/velcor/mac.lock"
        << "/var/lib/velcor/mac" << QByteArray("\ncarol:");
}

// An administrator who may not make the storage's lock file: every removal
// that needs it fails and says so, and the entry stays. A lock that could
// not be taken is never "the entry was not there".
void tst_InjectedFaults::removalThatCannotLock()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, lock);
    QFETCH(QString, file);
    QFETCH(QByteArray, line);

    ConsoleFixture fixture;
    QString setUpError;
    QVERIFY2(fixture.setUp(&setUpError), qPrintable(setUpError));
    QVERIFY(!QFile::exists(fixture.rootFile(lock)));
    QVERIFY(fileBytes(fixture.rootFile(file)).contains(line));
    const ConsoleRun run = fixture.run(arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR),
                                       {QStringLiteral("env"), QStringLiteral("LD_PRELOAD=" FAULT_INJECT_LIBRARY),
                                        QStringLiteral("TESK_FAULT_CALL=open"), QStringLiteral("TESK_FAULT_AT=1+"),
                                        QStringLiteral("TESK_FAULT_ERRNO=%1").arg(EACCES),
                                        QStringLiteral("TESK_FAULT_PATH=") + fixture.rootFile(lock)});
    QVERIFY2(run.exitCode == 1, qPrintable(run.standardError));
    QVERIFY(fileBytes(fixture.rootFile(file)).contains(line));
    QVERIFY2(!run.standardError.contains(QStringLiteral("No such file")), qPrintable(run.standardError));
}

QTEST_GUILESS_MAIN(tst_InjectedFaults)
#include "tst_injectedfaults.moc"

// Every write path of the plug-ins (faultcases.cpp) on a full disk (a small
// tmpfs), a read-only disk (a read-only bind mount), and over a file-size
// limit (prlimit --fsize): each file holds its old or its new bytes, a change
// that did not take is reported with the system's error, the console still
// prints its JSON, and no temporary file stays. The mounts are made in a
// private mount namespace; where the machine does not allow that the cases
// are skipped with the reason.

#include "consolerun.h"
#include "faultcases.h"

#include <QtTest>

namespace {

enum class Fault { FullDisk, ReadOnlyDisk, FileSizeLimit };

// Whether a file now holds its old bytes or what the change writes; a log is
// only ever appended to, by whole lines.
bool oldOrNew(const QString &file, const QByteArray &before, const QByteArray &now, const QByteArray &changed)
{
    if (now == before || now == changed)
        return true;
    if (!file.endsWith(QLatin1String(".log")))
        return false;
    const QByteArray base = before == "<missing>" ? QByteArray() : before;
    const QByteArray added = now.mid(base.size());
    if (now == base) // made, but nothing appended
        return true;
    const QByteArray expectedAdded = changed.mid(base.size());
    return now.startsWith(base) && added.endsWith('\n') && added.count('\n') == expectedAdded.count('\n');
}

QString whyNoNamespace()
{
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        return QStringLiteral("unshare (util-linux) is missing");
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("mount -t tmpfs -o size=16k tmpfs /mnt")});
    probe.waitForFinished(10000);
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return QStringLiteral("this machine does not allow a private mount namespace with a tmpfs (%1)")
            .arg(QString::fromLocal8Bit(probe.readAllStandardError()).trimmed());
    return QString();
}

// Runs the console in a private mount namespace where each folder is a full
// tmpfs holding a copy of its files, or a read-only bind mount of itself. A
// tmpfs vanishes with the namespace: its files are copied back to the
// folder first, without the filler.
const char *const namespaceScript = R"(
set -u
fault="$1"; shift
count="$1"; shift
folders=""
while [ "$count" -gt 0 ]; do folders="$folders $1"; shift; count=$((count - 1)); done
work=$(mktemp -d)
for f in $folders; do
    if [ "$fault" = full ]; then
        mkdir -p "$work$f" && cp -a "$f/." "$work$f/" || exit 90
        mount -t tmpfs -o size=512k tmpfs "$f" || exit 91
        cp -a "$work$f/." "$f/" || exit 92
        dd if=/dev/zero of="$f/.filler" bs=4096 2>/dev/null
    else
        mount --bind "$f" "$f" && mount -o remount,bind,ro "$f" || exit 93
    fi
done
"$@"
result=$?
if [ "$fault" = full ]; then
    for f in $folders; do
        rm -f "$f/.filler"
        mkdir -p "$work.after$f" && cp -a "$f/." "$work.after$f/"
        umount "$f"
        rm -rf "$f"/* "$f"/.[!.]* 2>/dev/null
        cp -a "$work.after$f/." "$f/"
    done
fi
rm -rf "$work" "$work.after"
exit $result
)";

} // namespace

Q_DECLARE_METATYPE(Fault)

class tst_DiskFaults : public QObject
{
    Q_OBJECT

private slots:
    void writePathUnderFault_data();
    void writePathUnderFault();
};

void tst_DiskFaults::writePathUnderFault_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("row");
    const QVector<WritePath> paths = writePaths();
    const struct
    {
        Fault fault;
        const char *name;
    } faults[] = {{Fault::FullDisk, "full disk"},
                  {Fault::ReadOnlyDisk, "read-only disk"},
                  {Fault::FileSizeLimit, "file-size limit"}};
    for (const auto &fault : faults) {
        for (int i = 0; i < paths.size(); ++i)
            QTest::addRow("%s: %s", fault.name, paths.at(i).name) << fault.fault << i;
    }
}

void tst_DiskFaults::writePathUnderFault()
{
    QFETCH(Fault, fault);
    QFETCH(int, row);
    const WritePath path = writePaths().at(row);

    QStringList prefix;
    QString expectedError;
    if (fault == Fault::FileSizeLimit) {
        if (QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
            QSKIP("prlimit (util-linux) is missing");
        // Smaller than every file the paths write, larger than nothing.
        prefix = QStringList{QStringLiteral("prlimit"), QStringLiteral("--fsize=40"), QStringLiteral("--")};
        expectedError = QStringLiteral("File too large");
    } else {
        const QString why = whyNoNamespace();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }

    // What the change writes when nothing fails.
    ConsoleFixture clean;
    QString error;
    QVERIFY2(clean.setUp(&error), qPrintable(error));
    const ConsoleRun cleanRun = clean.run(path.arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR));
    QVERIFY2(cleanRun.exitCode == 0, qPrintable(cleanRun.standardError + cleanRun.standardOutput));

    ConsoleFixture fixture;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    // The log's folder exists on a used system; the tmpfs needs it.
    QVERIFY(QDir().mkpath(fixture.rootFile(QStringLiteral("/var/log/tesk"))));
    QList<QByteArray> before;
    QStringList folders;
    for (const QString &file : path.files) {
        before.append(fileBytes(fixture.rootFile(file)));
        const QString folder = QFileInfo(fixture.rootFile(file)).absolutePath();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    if (fault != Fault::FileSizeLimit) {
        prefix = QStringList{QStringLiteral("unshare"),
                             QStringLiteral("--mount"),
                             QStringLiteral("--propagation"),
                             QStringLiteral("private"),
                             QStringLiteral("sh"),
                             QStringLiteral("-c"),
                             QString::fromLatin1(namespaceScript),
                             QStringLiteral("sh"),
                             fault == Fault::FullDisk ? QStringLiteral("full") : QStringLiteral("readonly"),
                             QString::number(folders.size())};
        prefix += folders;
        expectedError = fault == Fault::FullDisk ? QStringLiteral("No space left on device")
                                                 : QStringLiteral("Read-only file system");
    }
    const ConsoleRun run = fixture.run(path.arguments, QStringLiteral(TESK_BUILT_PLUGIN_DIR), prefix);

    QVERIFY2(run.exitCode == 0 || run.exitCode == 1,
             qPrintable(QStringLiteral("exit %1: %2").arg(run.exitCode).arg(run.standardError)));
    QVERIFY2(run.output.contains(QStringLiteral("tasks")), run.standardOutput.left(500).constData());
    bool allOld = true;
    for (int i = 0; i < path.files.size(); ++i) {
        const QString file = path.files.at(i);
        const QByteArray now = fileBytes(fixture.rootFile(file));
        QVERIFY2(oldOrNew(file, before.at(i), now, fileBytes(clean.rootFile(file))),
                 qPrintable(file + QStringLiteral(": ") + QString::fromLocal8Bit(now.left(300))));
        allOld = allOld && now == before.at(i);
    }
    if (path.failureReported && allOld) {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.standardOutput.contains(expectedError.toUtf8()), run.standardOutput.constData());
    }
    const QStringList left = leftTemporaryFiles(fixture.root(), path.files);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(tst_DiskFaults)
#include "tst_diskfaults.moc"

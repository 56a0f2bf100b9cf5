// The stand-in orvel-secdel-control on a throw-away root: the option edits of
// the mount point's fstab lines, every other byte kept, and its refusals.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Each row of edits_data() names one of these lines byte for byte, so a change here must be made
// there too. The last line has no line feed, and the byte comparison expects it to stay so. /bare
// stops after the type field, and /e1 and /e2 hold an empty option beside secdel.
const QByteArray fstab = "# <fs> <mount> <type> <options> <dump> <pass>\n"
                         "# /dev/old /home ext4 secdel 0 0\n"
                         "UUID=1   /        ext4   errors=remount-ro   0 1\n"
                         "LABEL=home\t/home\text4\tdefaults,noatime,secdel=2\t0\t2\n"
                         "/dev/sdb1 /srv xfs nosecdelrnd9,secdelrnd,user 0 0\n"
                         "/dev/sdc1 /bare ext4\n"
                         "/dev/sda5 none swap sw 0 0\n"
                         "/dev/sde1 /e1 ext4 secdel, 0 2\n"
                         "/dev/sde2 /e2 ext4 ,secdel 0 2\n"
                         "LABEL=my\\040disk /mnt/my\\040disk ext4 noatime,,secdel=2 0 2\n"
                         "/dev/sdd1 /only auto secdel 0 0";

// What libmount reads from file for target: "OPTIONS FREQ PASSNO", or the
// parse errors findmnt --verify counts.
QString findmntRow(const QString &file, const QString &target)
{
    // findmnt runs twice, first to check the syntax and then to list the fields. Every failure
    // comes back as text, so it shows up in the caller's comparison in place of the options.
    QProcess verify;
    verify.start(QStringLiteral("findmnt"),
                 {QStringLiteral("--verify"), QStringLiteral("--verbose"), QStringLiteral("--tab-file"), file});
    if (!verify.waitForFinished(10000))
        return QStringLiteral("findmnt --verify did not finish");
    const QString report = QString::fromLocal8Bit(verify.readAllStandardOutput() + verify.readAllStandardError());
    // --verify also checks the sources and targets against the running system, which these made-up
    // devices fail. The exit code is therefore not used, only the parse error count in the report.
    if (!report.contains(QLatin1String("0 parse errors")))
        return report;
    QProcess list;
    list.start(QStringLiteral("findmnt"),
               {QStringLiteral("--tab-file"), file, QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("-o"),
                QStringLiteral("TARGET,OPTIONS,FREQ,PASSNO")});
    if (!list.waitForFinished(10000))
        return QStringLiteral("findmnt did not finish");
    // -r writes a blank in a field as "\x20".
    const QString wanted = QString(target).replace(QLatin1Char(' '), QLatin1String("\\x20"));
    // Columns are separated by one blank, so section 0 is the target and the rest from section 1
    // on is returned: "/home defaults,noatime,secdel=7 0 2" gives "defaults,noatime,secdel=7 0 2".
    for (const QString &row : QString::fromLocal8Bit(list.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (row.section(QLatin1Char(' '), 0, 0) == wanted)
            return row.section(QLatin1Char(' '), 1);
    }
    return QStringLiteral("no line for ") + target;
}

} // namespace

// Runs the program as a child process once per data row, each time with its own temporary root and
// a fresh copy of the sample table. edits() expects success and one changed line, refusals() an
// error and an untouched file.
class tst_SecdelControl : public QObject
{
    Q_OBJECT
private slots:
    void edits_data();
    void edits();
    void refusals_data();
    void refusals();
};

void tst_SecdelControl::edits_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("line");   // the line before
    QTest::addColumn<QByteArray>("edited"); // and after
    QTest::addColumn<QString>("target");    // the mount point as libmount reads it
    QTest::addColumn<QString>("read");      // and the options, dump and pass it reads
    QTest::newRow("enable keeps other options and blanks")
        << QStringList{"enable", "-m", "/", "-s", "secdelrnd=3"}
        << QByteArray("UUID=1   /        ext4   errors=remount-ro   0 1")
        << QByteArray("UUID=1   /        ext4   errors=remount-ro,secdelrnd=3   0 1") << "/"
        << "errors=remount-ro,secdelrnd=3 0 1";
    QTest::newRow("enable replaces the option, tabs kept")
        << QStringList{"enable", "-m", "/home", "-s", "secdel=7"}
        << QByteArray("LABEL=home\t/home\text4\tdefaults,noatime,secdel=2\t0\t2")
        << QByteArray("LABEL=home\t/home\text4\tdefaults,noatime,secdel=7\t0\t2") << "/home"
        << "defaults,noatime,secdel=7 0 2";
    QTest::newRow("disable drops every secdel word")
        << QStringList{"disable", "-m", "/srv"} << QByteArray("/dev/sdb1 /srv xfs nosecdelrnd9,secdelrnd,user 0 0")
        << QByteArray("/dev/sdb1 /srv xfs user 0 0") << "/srv"
        << "user 0 0";
    // fstab fields are told apart by blanks alone, so an emptied option field would move the
    // following 0 into its place. The word defaults holds the position.
    QTest::newRow("disable of the only option leaves defaults")
        << QStringList{"disable", "-m", "/only"} << QByteArray("/dev/sdd1 /only auto secdel 0 0")
        << QByteArray("/dev/sdd1 /only auto defaults 0 0") << "/only"
        << "defaults 0 0";
    // The line ends after the type, so the options are added as a new field behind a tab. libmount
    // reads the absent dump and pass fields as 0. Here -s comes before -m, so the arguments may
    // stand in either order.
    QTest::newRow("enable on a line without options")
        << QStringList{"enable", "-s", "secdel=1", "-m", "/bare"} << QByteArray("/dev/sdc1 /bare ext4")
        << QByteArray("/dev/sdc1 /bare ext4\tsecdel=1") << "/bare"
        << "secdel=1 0 0";
    // An empty option beside the one dropped must not leave the field
    // empty: the dump field would then be read as the options.
    QTest::newRow("disable after an empty option")
        << QStringList{"disable", "-m", "/e1"} << QByteArray("/dev/sde1 /e1 ext4 secdel, 0 2")
        << QByteArray("/dev/sde1 /e1 ext4 defaults 0 2") << "/e1"
        << "defaults 0 2";
    QTest::newRow("disable before an empty option")
        << QStringList{"disable", "-m", "/e2"} << QByteArray("/dev/sde2 /e2 ext4 ,secdel 0 2")
        << QByteArray("/dev/sde2 /e2 ext4 defaults 0 2") << "/e2"
        << "defaults 0 2";
    // fstab writes a blank as the octal escape \040, and the command takes the mount point in that
    // spelling while libmount reports it decoded. The empty option between the two commas goes
    // too: "noatime,,secdel=2" becomes "noatime,secdelrnd=4".
    QTest::newRow("mount point as fstab spells it")
        << QStringList{"enable", "-m", "/mnt/my\\040disk", "-s", "secdelrnd=4"}
        << QByteArray("LABEL=my\\040disk /mnt/my\\040disk ext4 noatime,,secdel=2 0 2")
        << QByteArray("LABEL=my\\040disk /mnt/my\\040disk ext4 noatime,secdelrnd=4 0 2") << "/mnt/my disk"
        << "noatime,secdelrnd=4 0 2";
}

void tst_SecdelControl::edits()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, edited);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("etc")));
    const QString file = root.path() + QStringLiteral("/etc/fstab");
    {
        // The inner block closes the file, which flushes the buffered bytes before the program
        // reads them.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(fstab);
    }
    // An uncommon mode, so that a file created anew with a usual mode such as 0644 would be
    // noticed below.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0604), 0);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESK_SYSROOT"), root.path());
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("TESK_BUILD_DIR") + QStringLiteral("/sample-root/usr/sbin/orvel-secdel-control"),
                  arguments);
    QVERIFY(process.waitForFinished(10000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray expected = fstab;
    // Guards the row itself: with a misspelt line the replacement would do nothing, and expected
    // would equal the original table.
    QVERIFY(expected.contains(line));
    expected.replace(line, edited);
    // Only that line changed (the comment naming /home too stays).
    QCOMPARE(in.readAll(), expected);
    // The mode is kept.
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0604));
    // As mount reads it.
    if (QStandardPaths::findExecutable(QStringLiteral("findmnt")).isEmpty())
        QSKIP("findmnt (util-linux) is missing");
    // Reached only when findmnt is there. The byte and mode checks above have been made by then,
    // so they can still fail a run that would otherwise end in the skip.
    QFETCH(QString, target);
    QTEST(findmntRow(file, target), "read");
}

// Exit code 2 stands for a command line that is wrong in itself, 1 for a well-formed request whose
// mount point the table does not offer. The message column is a part of the expected error text.
void tst_SecdelControl::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList{} << 2 << "no command";
    QTest::newRow("unknown command") << QStringList{"toggle", "-m", "/"} << 2 << "enable or disable";
    QTest::newRow("no mount point") << QStringList{"disable"} << 2 << "-m";
    QTest::newRow("value missing") << QStringList{"disable", "-m"} << 2 << "value";
    QTest::newRow("enable without option") << QStringList{"enable", "-m", "/"} << 2 << "-s";
    QTest::newRow("count 0") << QStringList{"enable", "-m", "/", "-s", "secdel=0"} << 2 << "-s";
    QTest::newRow("no count") << QStringList{"enable", "-m", "/", "-s", "secdel"} << 2 << "-s";
    QTest::newRow("other option") << QStringList{"enable", "-m", "/", "-s", "noatime"} << 2 << "-s";
    QTest::newRow("disable with -s") << QStringList{"disable", "-m", "/", "-s", "secdel=1"} << 2 << "option";
    QTest::newRow("repeated -m") << QStringList{"disable", "-m", "/", "-m", "/home"} << 2 << "option";
    QTest::newRow("blank in mount point") << QStringList{"disable", "-m", "/a b"} << 2 << "-m";
    QTest::newRow("unknown mount point") << QStringList{"disable", "-m", "/nowhere"} << 1 << "/nowhere";
    // The swap line does have "none" in its mount point field, so comparing text alone would find
    // it.
    QTest::newRow("swap is no file system") << QStringList{"disable", "-m", "none"} << 1 << "none";
    // Split at blanks, the commented line has # as its first field and /dev/old as its second, so
    // a reader that did not skip comments would take /dev/old for a mount point.
    QTest::newRow("commented line is none") << QStringList{"disable", "-m", "/dev/old"} << 1 << "/dev/old";
}

void tst_SecdelControl::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("etc")));
    const QString file = root.path() + QStringLiteral("/etc/fstab");
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(fstab);
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESK_SYSROOT"), root.path());
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("TESK_BUILD_DIR") + QStringLiteral("/sample-root/usr/sbin/orvel-secdel-control"),
                  arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), exitCode);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), fstab);
}

QTEST_GUILESS_MAIN(tst_SecdelControl)
#include "tst_secdelcontrol.moc"

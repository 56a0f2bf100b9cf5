// klov-adm, the device access administration program of the sample system:
// the rules file it writes for a small fixture, and its refusals.
#include "udevrulescheck.h"

#include <QtTest>

namespace {

const QString rulesFile = QStringLiteral("/etc/udev/rules.d/70-klov-device-access.rules");

// exitCode stays -1 when the program did not start, ran out of time or crashed, so no expected
// code matches such a run.
struct Run
{
    int exitCode = -1;
    QString standardError;
};

// A copy of tests/fixtures/device as a system root.
class FixtureRoot
{
public:
    // The source ends in /. so that cp copies what the fixture folder holds, not the folder
    // itself. The steps are joined by &&, so a later one runs only if those before it worked, and
    // m_valid tells whether all did. The rules folder is made here because write() makes no
    // folders.
    FixtureRoot()
    {
        const QString fixture = qEnvironmentVariable("TESK_SOURCE_DIR") + QStringLiteral("/tests/fixtures/device");
        m_valid = m_dir.isValid()
                  && QProcess::execute(QStringLiteral("cp"),
                                       {QStringLiteral("-a"), fixture + QStringLiteral("/."), m_dir.path()})
                         == 0
                  && QDir().mkpath(path(QStringLiteral("/etc/udev/rules.d")));
    }
    bool isValid() const { return m_valid; }
    // Joins the strings as they are: absolute has to begin with a slash, and an empty one gives
    // the root directory itself, which refusals() uses.
    QString path(const QString &absolute) const { return m_dir.path() + absolute; }
    // A file that can't be opened reads as empty, so a test that compares contents has to make
    // sure first that the expected ones aren't empty.
    QByteArray read(const QString &absolute) const
    {
        QFile file(path(absolute));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool write(const QString &absolute, const QByteArray &content) const
    {
        QFile file(path(absolute));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
    }
    bool append(const QString &absolute, const QByteArray &content) const
    {
        QFile file(path(absolute));
        return file.open(QIODevice::Append) && file.write(content) == content.size();
    }
    // Only the child's environment gets TESK_SYSROOT, so the test process stays as it was. The
    // program has 30 seconds to finish; standard error is read in either case, so that a failed
    // check can print it.
    Run run(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESK_SYSROOT"), m_dir.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TESK_KLOV_ADM), arguments);
        Run result;
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit)
            result.exitCode = process.exitCode();
        result.standardError = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// Fails the test when the device manager's parser ignores or refuses a line
// of the rules file root's commit wrote; skips it when the parser cannot
// run here.
void verifyUdevTakesTheRules(const FixtureRoot &root)
{
    // The user and group files come from the fixture too, since the names in the rules exist there
    // and needn't exist on the machine that runs the test.
    const UdevRulesCheck check(root.path(rulesFile), root.path(QStringLiteral("/etc/passwd")),
                               root.path(QStringLiteral("/etc/group")));
    // QSKIP and QVERIFY2 return from this function alone, not from the test that called it. Tests
    // therefore call it as their last step.
    if (!check.hasRun())
        QSKIP(qPrintable(check.skipReason()));
    QVERIFY2(check.findings().isEmpty(), qPrintable(check.findings().join(QLatin1Char('\n'))));
}

QByteArray expectedRules()
{
    QFile file(qEnvironmentVariable("TESK_SOURCE_DIR") + QStringLiteral("/tests/fixtures/device/expected.rules"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_KlovAdm : public QObject
{
    Q_OBJECT

private slots:
    void commitWritesTheRules();
    void udevTakesEveryLine_data();
    void udevTakesEveryLine();
    void refusals_data();
    void refusals();
    void usage_data();
    void usage();
    void unwritableTarget();
};

void tst_KlovAdm::commitWritesTheRules()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    const Run run = root.run({QStringLiteral("commit")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.standardError.isEmpty(), qPrintable(run.standardError));
    const QByteArray written = root.read(rulesFile);
    // Two unreadable files would both read as empty and compare equal, so the expected text is
    // checked by itself first.
    QVERIFY(!expectedRules().isEmpty());
    QCOMPARE(written, expectedRules());
    // Keeps only the permission bit for writing by others and requires it to be clear.
    QCOMPARE(QFileInfo(root.path(rulesFile)).permissions() & QFileDevice::WriteOther, QFileDevice::Permissions());
    // A second commit of the same storage writes the same file.
    QCOMPARE(root.run({QStringLiteral("commit")}).exitCode, 0);
    QCOMPARE(root.read(rulesFile), written);
    verifyUdevTakesTheRules(root);
}

// What klov-adm writes is read by udev itself: every line must be one that
// udev takes as written, else the record silently applies to nothing.
void tst_KlovAdm::udevTakesEveryLine_data()
{
    // The first three columns are added to the ends of the copied files, so a row lists only what
    // it needs beyond the fixture.
    QTest::addColumn<QByteArray>("passwd");  // appended to the fixture's
    QTest::addColumn<QByteArray>("group");   // appended
    QTest::addColumn<QByteArray>("records"); // appended
    QTest::addColumn<QByteArray>("written"); // a line of the rules file
    QTest::newRow("the fixture") << QByteArray() << QByteArray() << QByteArray()
                                 << QByteArray("SUBSYSTEM==\"block\", SUBSYSTEMS==\"usb\", GROUP=\"plugdev\"");
    // udev substitutes "$..." and "%..." in OWNER and GROUP; doubled, they
    // stand for themselves.
    QTest::newRow("names with $ and %") << QByteArray("pc01$:x:1500:1500::/:/bin/sh\n") << QByteArray("g%k:x:1501:\n")
                                        << QByteArray(
                                               "[device]\nname=Machine\nenabled=yes\nuser=pc01$\ngroup=g%k\nmode=0600\n"
                                               "expression=KERNEL==\"ttyS9\"\n")
                                        << QByteArray(
                                               "KERNEL==\"ttyS9\", OWNER=\"pc01$$\", GROUP=\"g%%k\", MODE=\"0600\"");
    // Every key an expression may have, as udev takes it in a match.
    QTest::newRow("every key")
        << QByteArray() << QByteArray()
        << QByteArray(
               "[device]\nname=Keys\nenabled=yes\nmode=0600\nexpression=ACTION==\"add\"\n"
               "expression=DEVPATH==\"/devices/*\"\nexpression=KERNEL==\"sd*\"\nexpression=KERNELS==\"1-1\"\n"
               "expression=NAME!=\"x\"\nexpression=SYMLINK!=\"disk/*\"\nexpression=SUBSYSTEM==\"block\"\n"
               "expression=SUBSYSTEMS==\"usb\"\nexpression=DRIVER!=\"loop\"\nexpression=DRIVERS==\"usb-storage\"\n"
               "expression=TAG!=\"seat\"\nexpression=TAGS!=\"uaccess\"\nexpression=ATTR{size}!=\"0\"\n"
               "expression=ATTRS{idVendor}==\"0781|0951\"\nexpression=ENV{ID_BUS}==\"usb\"\n")
        << QByteArray("ATTRS{idVendor}==\"0781|0951\", ENV{ID_BUS}==\"usb\", MODE=\"0600\"");
    // These two CONST keys are the ones accepted; refusals_data() has CONST{name}, which is turned
    // down.
    QTest::newRow("constants") << QByteArray() << QByteArray()
                               << QByteArray("[device]\nname=Virtual\nenabled=yes\nmode=0600\n"
                                             "expression=CONST{virt}!=\"none\"\nexpression=CONST{arch}==\"x86-64\"\n")
                               << QByteArray("CONST{virt}!=\"none\", CONST{arch}==\"x86-64\", MODE=\"0600\"");
}

void tst_KlovAdm::udevTakesEveryLine()
{
    QFETCH(QByteArray, passwd);
    QFETCH(QByteArray, group);
    QFETCH(QByteArray, records);
    QFETCH(QByteArray, written);
    FixtureRoot root;
    QVERIFY(root.isValid());
    QVERIFY(root.append(QStringLiteral("/etc/passwd"), passwd));
    QVERIFY(root.append(QStringLiteral("/etc/group"), group));
    QVERIFY(root.append(QStringLiteral("/var/lib/klov/devices"), records));
    const Run run = root.run({QStringLiteral("commit")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    // The fixture's own records are in the file as well, so the expected line is looked for inside
    // it rather than compared with the whole.
    QVERIFY2(root.read(rulesFile).contains(written), root.read(rulesFile).constData());
    verifyUdevTakesTheRules(root);
}

// Each row adds one bad block to a file that commits as it is, so the block is the sole cause of
// the refusal. In error, %1 stands for the root's path and %2 for a line number that refusals()
// works out. An empty error marks the case that needs a second block.
void tst_KlovAdm::refusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("appended");
    QTest::addColumn<QString>("error");
    const QString devices = QStringLiteral("/var/lib/klov/devices");
    const QString rules = QStringLiteral("/var/lib/klov/rules");
    QTest::newRow("missing user") << devices
                                  << QByteArray("[device]\nname=X\nenabled=yes\nuser=carol\nexpression=KERNEL==\"x\"\n")
                                  << QStringLiteral("klov-adm: record \"X\": there is no user \"carol\"");
    QTest::newRow("missing group") << devices
                                   << QByteArray(
                                          "[device]\nname=X\nenabled=yes\ngroup=disk\nexpression=KERNEL==\"x\"\n")
                                   << QStringLiteral("klov-adm: record \"X\": there is no group \"disk\"");
    QTest::newRow("missing rule") << devices << QByteArray("[device]\nname=X\nenabled=yes\nrule=Gone rule\n")
                                  << QStringLiteral("klov-adm: record \"X\": there is no rule \"Gone rule\"");
    QTest::newRow("stored expression not valid")
        << devices << QByteArray("[device]\nname=X\nenabled=yes\nexpression=PROGRAM==\"/bin/sh\"\n")
        << QStringLiteral("klov-adm: record \"X\": the expression \"PROGRAM==\"/bin/sh\"\" is not valid");
    // udev takes only these two constants and drops the line of any other.
    QTest::newRow("constant udev does not know")
        << devices << QByteArray("[device]\nname=X\nenabled=yes\nexpression=CONST{name}==\"x\"\n")
        << QStringLiteral("klov-adm: record \"X\": the expression \"CONST{name}==\"x\"\" is not valid");
    // The record the block holds is unknown: a commit would drop its rules.
    QTest::newRow("damaged record block")
        << devices << QByteArray("[device]\nname=Broken\nenabled=yes\nmode=660x\n")
        << QStringLiteral("klov-adm: %1/var/lib/klov/devices, line 43: the block \"Broken\" is damaged");
    QTest::newRow("damaged rule block") << rules << QByteArray("[rule]\nenabled=maybe\n")
                                        << QStringLiteral("klov-adm: %1/var/lib/klov/rules, line %2: the block "
                                                          "without a name is damaged");
    // Left without an expected text: refusals() fills it in after adding a record that uses this
    // rule.
    QTest::newRow("rule expression not valid")
        << rules << QByteArray("[rule]\nname=USB disks 2\nenabled=yes\nexpression=RUN+=\"x\"\n") << QString();
}

void tst_KlovAdm::refusals()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, appended);
    QFETCH(QString, error);
    FixtureRoot root;
    QVERIFY(root.isValid());
    // Stands for an earlier result that must outlive each refusal byte for byte; the last line of
    // the test checks it.
    const QByteArray previous = "# the rules of the last good commit\n";
    QVERIFY(root.write(rulesFile, previous));
    QVERIFY(root.append(file, appended));
    if (error.isEmpty()) {
        // A record that uses the broken rule.
        QVERIFY(
            root.append(QStringLiteral("/var/lib/klov/devices"), "[device]\nname=Y\nenabled=yes\nrule=USB disks 2\n"));
        error = QStringLiteral("klov-adm: rule \"USB disks 2\": the expression \"RUN+=\"x\"\" is not valid");
    }
    if (error.contains(QLatin1String("%1")))
        error = error.arg(root.path(QString()), QString::number(root.read(file).count('\n') - 1));
    const Run run = root.run({QStringLiteral("commit")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.split(QLatin1Char('\n')).contains(error), qPrintable(run.standardError));
    QCOMPARE(root.read(rulesFile), previous);
}

// A wrong call gives 2, apart from the 1 of a commit that failed, and asking for help gives 0.
void tst_KlovAdm::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("none") << QStringList() << 2;
    QTest::newRow("unknown") << QStringList{QStringLiteral("apply")} << 2;
    QTest::newRow("extra") << QStringList{QStringLiteral("commit"), QStringLiteral("now")} << 2;
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0;
}

void tst_KlovAdm::usage()
{
    QFETCH(QStringList, arguments);
    FixtureRoot root;
    // QTEST compares with the exitCode column of the current row, so the column is not fetched
    // above.
    QTEST(root.run(arguments).exitCode, "exitCode");
    QVERIFY(!QFileInfo::exists(root.path(rulesFile)));
}

void tst_KlovAdm::unwritableTarget()
{
    FixtureRoot root;
    // Puts a plain file where the folder /etc/udev was, so no path below it can be made. Unlike
    // removed write permission, this stops a process run as root too.
    QVERIFY(QDir(root.path(QStringLiteral("/etc/udev"))).removeRecursively());
    QVERIFY(root.write(QStringLiteral("/etc/udev"), "not a folder"));
    const Run run = root.run({QStringLiteral("commit")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.contains(root.path(rulesFile)), qPrintable(run.standardError));
}

// No window is involved, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_KlovAdm)
#include "tst_klovadm.moc"

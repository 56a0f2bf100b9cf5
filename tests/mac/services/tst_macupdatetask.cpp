#include "mackernel.h"
#include "macreadtask.h"
#include "macupdatetask.h"
#include "serviceinfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>

// The tasks of the "Mac" node in a temporary system root: the services'
// configuration files, the sample system's service manager stand-in
// ("systemctl", which logs restarts) and a fake MAC control program whose
// answers the test writes (tests/mac/kernel/fake-orvel-mac-control).
class tst_MacUpdateTask : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void readListsServices();
    void servicesOnly();
    void unchangedServiceLeftAlone();
    void erroneousEntrySkipped();
    void kernelSwitch_data();
    void kernelSwitch();
    void writeFailureFails();

private:
    // Takes a path as the system sees it, such as "/etc/cups/cupsd.conf", puts the root in front
    // and creates the folders on the way. It returns a bool so that the caller's QVERIFY ends the
    // test itself.
    bool writeFile(const QString &absolute, const QByteArray &text) const;
    // The text "<missing>" stands for a file that cannot be opened; the tests compare with it to
    // show that no restart was logged.
    QByteArray readFile(const QString &absolute) const;
    // Writes one answer file for the fake control program. A QVERIFY that fails in here returns
    // from this helper only; the test is marked as failed but runs on.
    void fake(const QString &name, const QByteArray &text) const;
    // Returns the logged commands in order, one for each line. No log file means no calls and
    // gives an empty list.
    QStringList kernelCalls() const;

    // Leaves the "on" property out, which to the update task means "services only". A test that
    // wants the subsystem switched sets it afterwards.
    static ElementData request(const Mac::ServiceInfoList &services);

    // Both folders live for the whole run and are refilled by init(); the first plays the system,
    // the second holds the answers and the call log of the fake program.
    QTemporaryDir m_root;
    QTemporaryDir m_fake;
};

bool tst_MacUpdateTask::writeFile(const QString &absolute, const QByteArray &text) const
{
    const QString target = m_root.path() + absolute;
    if (!QDir().mkpath(QFileInfo(target).path()))
        return false;
    QFile file(target);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

QByteArray tst_MacUpdateTask::readFile(const QString &absolute) const
{
    QFile file(m_root.path() + absolute);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void tst_MacUpdateTask::fake(const QString &name, const QByteArray &text) const
{
    QFile file(m_fake.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QStringList tst_MacUpdateTask::kernelCalls() const
{
    QFile file(m_fake.filePath("calls"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

ElementData tst_MacUpdateTask::request(const Mac::ServiceInfoList &services)
{
    ElementData data;
    data.setProperty("Services", QVariant::fromValue(services));
    return data;
}

void tst_MacUpdateTask::initTestCase()
{
    QVERIFY(m_root.isValid() && m_fake.isValid());
    Mac::ServiceInfo::registerTypes();
    const QString programs = qEnvironmentVariable("TESK_BUILD_DIR") + "/sample-root/usr/bin";
    QVERIFY(QFileInfo(programs + "/systemctl").isExecutable());
    const QString fakeControl = qEnvironmentVariable("TESK_SOURCE_DIR") + "/tests/mac/kernel/fake-orvel-mac-control";
    // Programs are taken from inside the root only.
    QVERIFY(QDir().mkpath(m_root.path() + "/usr/bin") && QDir().mkpath(m_root.path() + "/usr/sbin"));
    QVERIFY(QFile::copy(programs + "/systemctl", m_root.path() + "/usr/bin/systemctl"));
    QVERIFY(QFile::copy(fakeControl, m_root.path() + "/usr/sbin/orvel-mac-control"));
    qputenv("TESK_SYSROOT", QFile::encodeName(m_root.path()));
    qputenv("FAKE_MAC_DIR", QFile::encodeName(m_fake.path()));
}

// Starts every test with both services off, Apache running and Cups stopped. Cups has its
// directive commented out, so the two cover a rewritten and an uncommented line.
void tst_MacUpdateTask::init()
{
    QVERIFY(writeFile("/etc/apache2/apache2.conf", "Listen 80\nOrvelMode off\n"));
    QVERIFY(writeFile("/etc/cups/cupsd.conf", "#MacEnable off\nBrowsing Off\n"));
    QVERIFY(writeFile("/var/lib/systemd-standin/apache2", "active\n"));
    QVERIFY(writeFile("/var/lib/systemd-standin/cups", "inactive\n"));
    QFile::remove(m_root.path() + "/var/lib/systemd-standin/restarts.log");
    // Answer files of an earlier row have to go: a left over "enable.crash" would make the next
    // enabling fail as well.
    for (const QString &entry : QDir(m_fake.path()).entryList(QDir::Files))
        QVERIFY(QFile::remove(m_fake.filePath(entry)));
    // MAC running and on at boot, with no complaints.
    fake("status.out", "ACTIVE\n");
    fake("is-enabled.out", "ENABLED\n");
    // A failed switch leaves the shared object in the Error state, so it is asked to look again
    // here and must report Enabled before the test begins.
    Mac::MacKernel::instance()->update();
    QCOMPARE(Mac::MacKernel::instance()->status(), Mac::MacKernel::Status::Enabled);
    // The update above has itself called the control program. Removing the log makes kernelCalls()
    // show the calls of the test alone; that the file must exist also proves the fake program was
    // really run.
    QVERIFY(QFile::remove(m_fake.filePath("calls")));
}

void tst_MacUpdateTask::readListsServices()
{
    QVERIFY(writeFile("/etc/apache2/apache2.conf", "OrvelMode on\n"));
    QVERIFY(QFile::remove(m_root.path() + "/etc/cups/cupsd.conf"));
    MacReadTask task(nullptr);
    QCOMPARE(task.description(), QString("MAC read"));
    task.run();
    // Status 2 is plain success. The missing Cups file does not fail the task; it becomes an entry
    // in error with its own message, and Apache is still listed.
    QCOMPARE(task.status(), 2);
    const QVariant value = task.data()->property("Services");
    // The type is compared first because value() on a variant of another type gives just an empty
    // list, which would hide the real reason.
    QCOMPARE(value.userType(), qMetaTypeId<Mac::ServiceInfoList>());
    const Mac::ServiceInfoList expected{
        {"Apache", true, false, ""},
        {"Cups", false, true, "Can't open file " + m_root.path() + "/etc/cups/cupsd.conf!"}};
    QCOMPARE(value.value<Mac::ServiceInfoList>(), expected);
}

// Both services go from off to on, each through its own directive and file. "#MacEnable off"
// becomes "MacEnable on", and the other lines stay.
void tst_MacUpdateTask::servicesOnly()
{
    const ElementData data = request({{"Apache", true, false, ""}, {"Cups", true, false, ""}});
    MacUpdateTask task(nullptr, &data);
    QCOMPARE(task.description(), QString("MAC update"));
    task.run();
    QCOMPARE(task.status(), 2);
    QCOMPARE(task.message(), QString());
    QCOMPARE(readFile("/etc/apache2/apache2.conf"), QByteArray("Listen 80\nOrvelMode on\n"));
    QCOMPARE(readFile("/etc/cups/cupsd.conf"), QByteArray("MacEnable on\nBrowsing Off\n"));
    // Only the running unit is restarted; the stopped one stays stopped.
    QCOMPARE(readFile("/var/lib/systemd-standin/restarts.log"), QByteArray("restart apache2\n"));
    QCOMPARE(readFile("/var/lib/systemd-standin/cups"), QByteArray("inactive\n"));
    // Without "on" the MAC subsystem is not asked.
    QCOMPARE(kernelCalls(), QStringList());
}

void tst_MacUpdateTask::unchangedServiceLeftAlone()
{
    // The empty line is there to catch a needless write: rewriting the directive would remove it
    // even though the value stays off.
    const QByteArray apache = "Listen 80\n\nOrvelMode off\n";
    QVERIFY(writeFile("/etc/apache2/apache2.conf", apache));
    // Apache already has the wanted state, and Nginx is no service the task knows. Neither may
    // lead to a write, a restart or a failure.
    const ElementData data = request({{"Apache", false, false, ""}, {"Nginx", true, false, ""}});
    MacUpdateTask task(nullptr, &data);
    task.run();
    QCOMPARE(task.status(), 2);
    QCOMPARE(readFile("/etc/apache2/apache2.conf"), apache);
    QCOMPARE(readFile("/var/lib/systemd-standin/restarts.log"), QByteArray("<missing>"));
}

void tst_MacUpdateTask::erroneousEntrySkipped()
{
    // The entry asks for "on" but carries the error mark, so the file must stay at "off". Its
    // state was never really read, and the task still succeeds.
    const ElementData data = request({{"Apache", true, true, "Can't open file"}});
    MacUpdateTask task(nullptr, &data);
    task.run();
    QCOMPARE(task.status(), 2);
    QCOMPARE(readFile("/etc/apache2/apache2.conf"), QByteArray("Listen 80\nOrvelMode off\n"));
}

void tst_MacUpdateTask::kernelSwitch_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("fakeFile");
    QTest::addColumn<QByteArray>("fakeText");
    QTest::addColumn<int>("status");
    // The message, or its beginning for status 1, with %P for the control
    // program in the root.
    QTest::addColumn<QString>("message");

    QTest::newRow("disable") << false << QString() << QByteArray() << 2 << QString();
    QTest::newRow("enable") << true << QString() << QByteArray() << 2 << QString();
    QTest::newRow("warning") << false << "disable.err" << QByteArray("boot setting kept\n") << 3
                             << "boot setting kept\n";
    QTest::newRow("error") << true << "enable.crash" << QByteArray() << 1 << "%P enable returned ";
    // A failure code fails the task also without a word on standard error.
    QTest::newRow("exit code") << false << "disable.exit" << QByteArray("1") << 1 << "%P disable returned 1:";
}

void tst_MacUpdateTask::kernelSwitch()
{
    QFETCH(bool, on);
    QFETCH(QString, fakeFile);
    QFETCH(QByteArray, fakeText);
    QFETCH(int, status);
    QFETCH(QString, message);
    message.replace("%P", m_root.path() + "/usr/sbin/orvel-mac-control");

    if (!fakeFile.isEmpty())
        fake(fakeFile, fakeText);
    // Apache is switched in every row too, so the order of services and subsystem can be checked
    // at the end.
    ElementData data = request({{"Apache", true, false, ""}});
    data.setProperty("on", on);
    MacUpdateTask task(nullptr, &data);
    task.run();

    QCOMPARE(task.status(), status);
    // Failure messages are compared by their beginning, the others in full; an empty text in the
    // table therefore means that no message at all is allowed.
    if (status == 1)
        QVERIFY2(task.message().startsWith(message), qPrintable(task.message()));
    else
        QCOMPARE(task.message(), message);
    const QString command = on ? "enable" : "disable";
    // After a failed switch the state is not asked again: the state object
    // keeps the error for the page to show.
    QCOMPARE(kernelCalls(), status == 1 ? QStringList{command} : (QStringList{command, "status", "is-enabled"}));
    if (status == 1)
        QCOMPARE(Mac::MacKernel::instance()->status(), Mac::MacKernel::Status::Error);
    // The services are switched before the subsystem.
    QCOMPARE(readFile("/etc/apache2/apache2.conf"), QByteArray("Listen 80\nOrvelMode on\n"));
}

void tst_MacUpdateTask::writeFailureFails()
{
    const QString conf = m_root.path() + "/etc/apache2/apache2.conf";
    // The file can be read, but nothing can be renamed over a mount point.
    const QByteArray path = QFile::encodeName(conf);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        QSKIP("bind mounts are not allowed here");
    struct Unmount
    {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{path};

    const ElementData data = request({{"Apache", true, false, ""}, {"Cups", true, false, ""}});
    MacUpdateTask task(nullptr, &data);
    task.run();
    QCOMPARE(task.status(), 1);
    QVERIFY2(task.message().startsWith("Can't write file " + conf + ": "), qPrintable(task.message()));
    QVERIFY(!task.message().contains('\n'));
    QCOMPARE(readFile("/etc/apache2/apache2.conf"), QByteArray("Listen 80\nOrvelMode off\n"));
    QCOMPARE(QDir(m_root.path() + "/etc/apache2").entryList(QDir::Files), QStringList{"apache2.conf"});
    // The failed service is not restarted; the other one is still switched.
    QCOMPARE(readFile("/var/lib/systemd-standin/restarts.log"), QByteArray("<missing>"));
    QCOMPARE(readFile("/etc/cups/cupsd.conf"), QByteArray("MacEnable on\nBrowsing Off\n"));
}

// The tasks need no widgets, so a QCoreApplication is enough and no display is required.
QTEST_GUILESS_MAIN(tst_MacUpdateTask)
#include "tst_macupdatetask.moc"

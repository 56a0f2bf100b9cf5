#include "mackernel.h"
#include "orvelsafepolicy.h"

#include <QtTest>

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

using Mac::MacKernel;
using Status = MacKernel::Status;

// The kernel driving the sample system's own orvel-mac-control on an empty
// system root: switching changes only the boot setting until the sample
// system is "rebooted".
class tst_MacKernelControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void bootCycle();

private:
    void reboot();

    QTemporaryDir m_root;
    QString m_programs;
};

void tst_MacKernelControl::initTestCase()
{
    QVERIFY(m_root.isValid());
    const QString built = qEnvironmentVariable("TESK_BUILD_DIR") + "/sample-root/usr/sbin/orvel-mac-control";
    QVERIFY2(QFileInfo(built).isExecutable(), qPrintable(built));
    // Programs are taken from inside the root only: the stand-in goes where
    // the sample system installs it.
    m_programs = m_root.path() + "/usr/sbin";
    QVERIFY(QDir().mkpath(m_programs));
    QVERIFY(QFile::copy(built, m_programs + "/orvel-mac-control"));
    qputenv("TESK_SYSROOT", QFile::encodeName(m_root.path()));
}

void tst_MacKernelControl::reboot()
{
    QProcess process;
    process.start(m_programs + "/orvel-mac-control", {"reboot"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

void tst_MacKernelControl::bootCycle()
{
    // A root without state files is a system with MAC off.
    MacKernel *kernel = MacKernel::instance();
    QSignalSpy warningSpy(kernel, &MacKernel::warning);
    QSignalSpy errorSpy(kernel, &MacKernel::error);
    QCOMPARE(kernel->status(), Status::Disabled);
    QVERIFY(!OrvelSafepolicy::isEnabled("orvel-mac-control"));

    kernel->enable();
    kernel->update();
    QCOMPARE(kernel->status(), Status::WillBeEnabled);
    QCOMPARE(kernel->statusDescription(), QString("Subsystem is disabled, but it will be <b>enabled after reboot</b>"));
    QVERIFY(!OrvelSafepolicy::isEnabled("orvel-mac-control"));

    reboot();
    kernel->update();
    QCOMPARE(kernel->status(), Status::Enabled);
    QVERIFY(kernel->isEnabled());
    QVERIFY(OrvelSafepolicy::isEnabled("orvel-mac-control"));

    kernel->disable();
    kernel->update();
    QCOMPARE(kernel->status(), Status::WillBeDisabled);
    QVERIFY(OrvelSafepolicy::isEnabled("orvel-mac-control"));

    reboot();
    kernel->update();
    QCOMPARE(kernel->status(), Status::Disabled);
    QVERIFY(!OrvelSafepolicy::isEnabled("orvel-mac-control"));

    QCOMPARE(warningSpy.count(), 0);
    QCOMPARE(errorSpy.count(), 0);
}

QTEST_GUILESS_MAIN(tst_MacKernelControl)
#include "tst_mackernelcontrol.moc"

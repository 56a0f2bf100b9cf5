/*
 * Checks that FileRewriter replaces a file completely or leaves it as it was. The tests go through
 * the static replace() or through the steps open(), write() and commit(), each in a temporary
 * folder of its own. Afterwards they compare the file's bytes, and three of them also list the
 * folder to find leftover working files.
 */
#include "filerewriter.h"

#include <QtTest>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class tst_FileRewriter : public QObject
{
    Q_OBJECT
private slots:
    void replaceKeepsOwnerGroupAndMode();
    void createsMissingFile();
    void cancelLeavesOldFile();
    void fullDiskLeavesOldFile();

private:
    // An unreadable file gives a marker text instead of an empty array, so it cannot be mistaken
    // for an empty file.
    static QByteArray contents(const QString &fileName)
    {
        QFile f(fileName);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
};

void tst_FileRewriter::replaceKeepsOwnerGroupAndMode()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("conf");
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old\n");
    f.close();
    QVERIFY(::chmod(QFile::encodeName(name), 0640) == 0);
    // Only root may give a file to another owner, so other users check the mode alone.
    if (::geteuid() == 0)
        QVERIFY(::chown(QFile::encodeName(name), 12345, 54321) == 0);

    QString error;
    QVERIFY2(FileRewriter::replace(name, "new\n", &error), qPrintable(error));
    QCOMPARE(contents(name), QByteArray("new\n"));

    struct stat st;
    QVERIFY(::stat(QFile::encodeName(name), &st) == 0);
    // The mask drops the file type bits that st_mode also carries and keeps the permission, set-id
    // and sticky bits.
    QCOMPARE(int(st.st_mode & 07777), 0640);
    if (::geteuid() == 0) {
        QCOMPARE(int(st.st_uid), 12345);
        QCOMPARE(int(st.st_gid), 54321);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"conf"});
}

void tst_FileRewriter::createsMissingFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("fresh");
    QVERIFY(FileRewriter::replace(name, "x"));
    QCOMPARE(contents(name), QByteArray("x"));
}

void tst_FileRewriter::cancelLeavesOldFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("conf");
    QVERIFY(FileRewriter::replace(name, "old"));
    {
        // The inner scope ends the rewriter's life before the checks below, so its destructor has
        // already run.
        FileRewriter rewriter(name);
        QVERIFY(rewriter.open());
        QVERIFY(rewriter.write("new"));
        // Destroyed without commit.
    }
    QCOMPARE(contents(name), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"conf"});
}

void tst_FileRewriter::fullDiskLeavesOldFile()
{
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("mounting a small tmpfs is not allowed here");

    const QString name = dir.filePath("conf");
    const QByteArray old = "setting one\nsetting two\n";
    QVERIFY(FileRewriter::replace(name, old));

    FileRewriter rewriter(name);
    QVERIFY(rewriter.open());
    const QByteArray chunk(16 * 1024, 'x');
    bool failed = false;
    // Up to 16 chunks of 16 KiB make 256 KiB, four times what the tmpfs holds, so some write has
    // to fail.
    for (int i = 0; i < 16 && !failed; ++i)
        failed = !rewriter.write(chunk);
    // The results are gathered first and checked after the unmount, because a failing check
    // returns at once and would leave the tmpfs mounted.
    const bool committed = rewriter.commit();
    const QString error = rewriter.errorString();
    const QByteArray after = contents(name);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    ::umount(mountPoint.constData());

    QVERIFY(failed);
    QVERIFY(!committed);
    QVERIFY2(!error.isEmpty(), "the device's error text is reported");
    QCOMPARE(after, old);
    QCOMPARE(left, QStringList{"conf"});
}

QTEST_GUILESS_MAIN(tst_FileRewriter)
#include "tst_filerewriter.moc"

#include "filerewriter.h"

#include <QtTest>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

class tst_FileRewriter : public QObject
{
    Q_OBJECT
private slots:
    void replaceKeepsOwnerGroupAndMode();
    void createsMissingFile();
    void cancelLeavesOldFile();
    void fullDiskLeavesOldFile();
    void linkKeepsPointingAtTheRewrittenFile();
    void fileTheUserMayNotWriteIsKept();

private:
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
    if (::geteuid() == 0)
        QVERIFY(::chown(QFile::encodeName(name), 12345, 54321) == 0);

    QString error;
    QVERIFY2(FileRewriter::replace(name, "new\n", &error), qPrintable(error));
    QCOMPARE(contents(name), QByteArray("new\n"));

    struct stat st;
    QVERIFY(::stat(QFile::encodeName(name), &st) == 0);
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
    for (int i = 0; i < 16 && !failed; ++i)
        failed = !rewriter.write(chunk);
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

void tst_FileRewriter::linkKeepsPointingAtTheRewrittenFile()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("real") && QDir(dir.path()).mkpath("etc"));
    const QString target = dir.filePath("real/conf");
    const QString link = dir.filePath("etc/conf");
    QVERIFY(FileRewriter::replace(target, "old\n"));
    QVERIFY(::chmod(QFile::encodeName(target), 0640) == 0);
    QVERIFY(QFile::link("../real/conf", link));

    QString error;
    QVERIFY2(FileRewriter::replace(link, "new\n", &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contents(target), QByteArray("new\n"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(target), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);
    QCOMPARE(QDir(dir.filePath("real")).entryList(QDir::Files), QStringList{"conf"});
    QCOMPARE(QDir(dir.filePath("etc")).entryList(QDir::Files | QDir::System), QStringList{"conf"});
}

void tst_FileRewriter::fileTheUserMayNotWriteIsKept()
{
    // The folder would let anyone put a new file in its place; the file
    // itself is writable only by its owner.
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()), 0777) == 0);
    const QString name = dir.filePath("conf");
    QVERIFY(FileRewriter::replace(name, "old\n"));
    QVERIFY(::chmod(QFile::encodeName(name), 0644) == 0);
    struct stat before;
    QVERIFY(::stat(QFile::encodeName(name), &before) == 0);

    // Root may write anything: try it as nobody. Another user gets a file
    // that even its owner may not write.
    const bool root = ::geteuid() == 0;
    if (!root)
        QVERIFY(::chmod(QFile::encodeName(name), 0444) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        QString error;
        const bool replaced = FileRewriter::replace(name, "new\n", &error);
        ::_exit(replaced ? 0 : error == QString::fromLocal8Bit(std::strerror(EACCES)) ? 1 : 2);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QVERIFY2(WEXITSTATUS(status) == 1, "the rewrite must fail with \"Permission denied\"");

    struct stat after;
    QVERIFY(::stat(QFile::encodeName(name), &after) == 0);
    QCOMPARE(contents(name), QByteArray("old\n"));
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"conf"});
}

QTEST_GUILESS_MAIN(tst_FileRewriter)
#include "tst_filerewriter.moc"

/*
 * Runs the rewriting and whole-file reading functions on real files in temporary folders and
 * checks what is left on disk: contents, owner, mode, links, extended attributes and stray files.
 * Most tests make the old file with FileRewriter::replace, change it, rewrite it, and look at the
 * result through contents(), attributes() or stat(), which do not use the class under test. How
 * much is checked depends on the user and the system: owner and group are set and compared only as
 * root, and tests skip where mounting or setting attributes is refused. One test forks, one mounts
 * a file system and one runs a writer thread, so the order of their cleanup and checks matters.
 */
#include "filerewrite.h"
#include "filerewriter.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

// Qt Test runs the private slots in the order of their declaration and calls
// extendedAttributesAreKept() once for each row of its _data slot. The static helpers stand under
// a plain private label, so they are not taken for tests.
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
    void extendedAttributesAreKept_data();
    void extendedAttributesAreKept();
    void absoluteLinkInsideTheRootIsKept();
    void readThatEndsEarlyFails();
    void fileReplacedWhileReadIsReadAgain();

private:
    // Runs a tool of the attr or acl package; its output, or a null array
    // when it failed.
    static QByteArray tool(const QString &program, const QStringList &arguments)
    {
        // A tool that cannot start, runs longer than ten seconds, crashes or exits with a code
        // other than 0 gives the same null array, so callers need one isNull() test.
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return QByteArray();
        // A tool that succeeds silently, as setfattr does, must not look like a failed one: a null
        // output becomes an empty array that is not null.
        const QByteArray output = process.readAllStandardOutput();
        return output.isNull() ? QByteArray("") : output;
    }
    // Every extended attribute of the file (ACLs and security labels
    // among them), as getfattr dumps them.
    static QByteArray attributes(const QString &fileName)
    {
        // The "-m -" lifts getfattr's usual limit to the user namespace, and hex keeps binary
        // values comparable. The dump also names the file, so two dumps can be equal only for the
        // same path.
        return tool(QStringLiteral("getfattr"), {"--absolute-names", "-d", "-m", "-", "-e", "hex", fileName});
    }

    static QByteArray contents(const QString &fileName)
    {
        // A file that cannot be opened gives a marker text, so that it is not mistaken for an
        // empty file in a comparison.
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
    // Set by chmod, which the umask does not cut. With the common umask of 022 a plainly created
    // file would get 0644, so 0640 shows that the mode was carried over.
    QVERIFY(::chmod(QFile::encodeName(name), 0640) == 0);
    // Only root may give a file away. The ids need no accounts, as chown takes plain numbers;
    // other users still get the mode checked.
    if (::geteuid() == 0)
        QVERIFY(::chown(QFile::encodeName(name), 12345, 54321) == 0);

    QString error;
    QVERIFY2(FileRewriter::replace(name, "new\n", &error), qPrintable(error));
    QCOMPARE(contents(name), QByteArray("new\n"));

    struct stat st;
    QVERIFY(::stat(QFile::encodeName(name), &st) == 0);
    // The mask drops the file type, so 0100640 is compared as 0640, but keeps the setuid, setgid
    // and sticky bits in the comparison.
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
    // Here is no old file to take an owner or mode from, and the error argument is left out.
    QVERIFY(FileRewriter::replace(name, "x"));
    QCOMPARE(contents(name), QByteArray("x"));
}

void tst_FileRewriter::cancelLeavesOldFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("conf");
    QVERIFY(FileRewriter::replace(name, "old"));
    {
        // The block ends the rewriter's life before the checks, so that they see the folder as its
        // destructor leaves it.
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
    // A tmpfs over the temporary folder gives a real "no space" failure without filling the host's
    // disk. Files made from here on lie in it and vanish with the umount.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("mounting a small tmpfs is not allowed here");

    const QString name = dir.filePath("conf");
    const QByteArray old = "setting one\nsetting two\n";
    QVERIFY(FileRewriter::replace(name, old));

    FileRewriter rewriter(name);
    QVERIFY(rewriter.open());
    // Sixteen chunks of 16 KiB are 256 KiB, four times what the tmpfs holds, so a write has to
    // fail before the loop runs out.
    const QByteArray chunk(16 * 1024, 'x');
    bool failed = false;
    for (int i = 0; i < 16 && !failed; ++i)
        failed = !rewriter.write(chunk);
    // Committing after a failed write must be refused. The results are gathered while the tmpfs is
    // still mounted and checked after the umount, because a failing check returns at once and
    // would leave the mount behind.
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
    // The link text counts from the link's own folder: from etc, ../real/conf leads to real/conf.
    QVERIFY(QFile::link("../real/conf", link));

    QString error;
    QVERIFY2(FileRewriter::replace(link, "new\n", &error), qPrintable(error));
    // A new file renamed over the link's name would leave a regular file here and the old text in
    // the target.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contents(target), QByteArray("new\n"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(target), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);
    QCOMPARE(QDir(dir.filePath("real")).entryList(QDir::Files), QStringList{"conf"});
    // QDir::System also lists dangling links, so the link is seen even if its target were lost.
    // Any other name would be a leftover in the link's folder.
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
    // The attempt runs in a child because a process that has given up root this way cannot take it
    // back, and the parent still needs its rights for the checks and the cleanup.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child reports by exit code: 0 the file was replaced, 1 refused with the text of EACCES,
    // 2 failed with another text, 100 could not change its user. It leaves by _exit(), so the
    // copied QTemporaryDir does not remove the folder under the parent.
    if (child == 0) {
        // The group goes first: after setuid() the process would no longer have the right to
        // change it.
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        QString error;
        const bool replaced = FileRewriter::replace(name, "new\n", &error);
        ::_exit(replaced ? 0 : error == QString::fromLocal8Bit(std::strerror(EACCES)) ? 1 : 2);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // An exit code has a meaning only after a normal exit, so a child ended by a signal has to
    // fail here first.
    QVERIFY(WIFEXITED(status));
    QVERIFY2(WEXITSTATUS(status) == 1, "the rewrite must fail with \"Permission denied\"");

    struct stat after;
    QVERIFY(::stat(QFile::encodeName(name), &after) == 0);
    QCOMPARE(contents(name), QByteArray("old\n"));
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"conf"});
}

void tst_FileRewriter::extendedAttributesAreKept_data()
{
    QTest::addColumn<QList<QStringList>>("setUp"); // commands, %F the file, %D its folder

    QTest::newRow("user attribute") << QList<QStringList>{{"setfattr", "-n", "user.origin", "-v", "sample", "%F"}};
    // The trusted and security namespaces need more rights than user does. The value 0x00ff starts
    // with a zero byte, which a copy that handled values as C strings would lose.
    QTest::newRow("several namespaces") << QList<QStringList>{{"setfattr", "-n", "user.origin", "-v", "sample", "%F"},
                                                              {"setfattr", "-n", "trusted.tesk", "-v", "0x00ff", "%F"},
                                                              {"setfattr", "-n", "security.tesk", "-v", "label", "%F"}};
    // The ACL's mask shows up as the group bits of the mode, here rw, so setting a mode after the
    // ACL can change the ACL too.
    QTest::newRow("access ACL") << QList<QStringList>{{"setfacl", "-m", "u:nobody:r,g:nogroup:rw", "%F"}};
    // The new file would take the folder's default ACL, which the old one
    // did not have.
    QTest::newRow("default ACL of the folder only")
        << QList<QStringList>{{"setfacl", "-d", "-m", "u:nobody:rwx", "%D"}};
}

// A rewrite keeps every extended attribute of the old file, ACLs and
// security labels among them, and adds none.
void tst_FileRewriter::extendedAttributesAreKept()
{
    QFETCH(QList<QStringList>, setUp);
    if (QStandardPaths::findExecutable(QStringLiteral("setfattr")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("setfacl")).isEmpty())
        QSKIP("setfattr and setfacl (Debian's attr and acl packages) are not installed");
    QTemporaryDir dir;
    const QString name = dir.filePath("conf");
    QVERIFY(FileRewriter::replace(name, "old\n"));
    // The first word is the program and the rest its arguments, with the placeholders filled in on
    // a copy. A refused command skips the row, as it says nothing about the rewrite.
    for (const QStringList &command : setUp) {
        QStringList arguments = command.mid(1);
        arguments.replaceInStrings(QStringLiteral("%F"), name);
        arguments.replaceInStrings(QStringLiteral("%D"), dir.path());
        if (tool(command.first(), arguments).isNull())
            QSKIP(qPrintable(QStringLiteral("this file system or user cannot: ") + command.join(QLatin1Char(' '))));
    }
    // Must not be null, or two failed dumps would pass as equal. The file is older than any
    // default ACL set on the folder, so an ACL that the new file inherited would show as a
    // difference.
    const QByteArray before = attributes(name);
    QVERIFY(!before.isNull());
    QString error;
    QVERIFY2(FileRewriter::replace(name, "new\n", &error), qPrintable(error));
    QCOMPARE(contents(name), QByteArray("new\n"));
    QCOMPARE(attributes(name), before);
}

// With a system root an absolute link inside it names a file of the root:
// the rewrite writes that file and keeps the link, the host is not touched.
void tst_FileRewriter::absoluteLinkInsideTheRootIsKept()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath("var/lib/velcor"));
    const QString link = root.filePath("var/lib/velcor/aud");
    const QString target = root.filePath("var/lib/velcor/aud.real");
    QVERIFY(FileRewriter::replace(target, "old\n"));
    // The host has no such file; without the root the link would dangle.
    QVERIFY(QFile::link("/var/lib/velcor/aud.real", link));
    // If the host had this file, finding it after the rewrite would prove nothing.
    QVERIFY(!QFile::exists("/var/lib/velcor/aud.real"));
    // Set for the one call only and removed before the result is checked, since a failing check
    // returns and would leave the variable to later tests.
    qputenv("TESK_SYSROOT", QFile::encodeName(root.path()));
    QString error;
    const bool replaced = FileRewriter::replace(link, "new\n", &error);
    qunsetenv("TESK_SYSROOT");
    QVERIFY2(replaced, qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    // The stored target must still start at "/", without the temporary folder in front.
    QCOMPARE(QFileInfo(link).symLinkTarget(), QStringLiteral("/var/lib/velcor/aud.real"));
    QCOMPARE(contents(target), QByteArray("new\n"));
    QVERIFY(!QFile::exists("/var/lib/velcor/aud.real"));
}

// A read that did not see the whole file is no read of the file.
void tst_FileRewriter::readThatEndsEarlyFails()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("conf");
    QVERIFY(FileRewriter::replace(name, "one\ntwo\n"));
    QByteArray read;
    QVERIFY(FileRewriter::readWhole(name, &read));
    QCOMPARE(read, QByteArray("one\ntwo\n"));
    int error = 0;
    // The errno value comes back through the fourth argument, separate from the error text, which
    // is declined here with a null pointer.
    QVERIFY(!FileRewriter::readWhole(dir.filePath("missing"), &read, nullptr, &error));
    QCOMPARE(error, ENOENT);

    // The check is called directly, with a descriptor, the state before reading and the number of
    // bytes read, so that rare timings can be given as plain values.
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    struct stat before;
    QVERIFY(::fstat(fd, &before) == 0);
    QCOMPARE(tesk_read_check(fd, &before, 8), 0);
    // Fewer bytes than the file has.
    errno = 0;
    // The file has 8 bytes, so 4 means an early end. errno was cleared before, so EIO must come
    // from this call.
    QCOMPARE(tesk_read_check(fd, &before, 4), -1);
    QCOMPARE(errno, EIO);
    // The file changed while it was read (same size, new change time).
    struct stat changed = before;
    // Moving the remembered time back ten seconds looks the same as a later change to the file,
    // with no waiting for the clock.
    changed.st_ctim.tv_sec -= 10;
    QCOMPARE(tesk_read_check(fd, &changed, 8), -1);
    ::close(fd);
}

// Another tool renames new versions into place while the file is read (as
// shadow's useradd does with /etc/passwd): every read gives one version
// whole, none fails.
void tst_FileRewriter::fileReplacedWhileReadIsReadAgain()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("passwd");
    const QByteArray path = QFile::encodeName(name);
    const QByteArray next = QFile::encodeName(dir.filePath("passwd+"));
    // Each version is 262144 copies of one letter, so a mix of two versions shows as a second
    // letter or a wrong size.
    constexpr int size = 1 << 18;
    QVERIFY(FileRewriter::replace(name, QByteArray(size, 'a')));

    std::atomic<bool> stop{false};
    std::thread writer([&] {
        // Versions run from b to z and start again at b; the letter a is only in the first file.
        // Each is written beside the file and renamed over it, so the name itself leads to a
        // complete version at all times.
        for (char version = 'b'; !stop; version = version == 'z' ? 'b' : char(version + 1)) {
            const int fd = ::open(next.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const QByteArray text(size, version);
            const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
            if (fd >= 0)
                ::close(fd);
            // A version that was not fully written is not renamed; the next round truncates and
            // writes it anew.
            if (written)
                ::rename(next.constData(), path.constData());
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    int failed = 0;
    int torn = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1500) {
        QByteArray read;
        QString error;
        if (!FileRewriter::readWhole(name, &read, &error)) {
            ++failed;
            qWarning() << error;
            continue;
        }
        // The size is compared first, so at(0) is reached only with a full array. The result
        // counts as 0 or 1.
        torn += read.size() != size || read.count(read.at(0)) != size;
    }
    // Joined before the checks, because a failing one returns, and destroying a thread that was
    // not joined ends the program.
    stop = true;
    writer.join();
    QCOMPARE(torn, 0);
    QCOMPARE(failed, 0);
}

// Needs no display, as it creates a QCoreApplication. The moc output is included below because the
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_FileRewriter)
#include "tst_filerewriter.moc"

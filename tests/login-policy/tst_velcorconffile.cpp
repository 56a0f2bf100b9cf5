/*
 * Checks how VelcorConfFile reads and rewrites the login_local setting, using real files below a
 * temporary system root. Before each test and each data row, init() creates a new root and points
 * SystemRoot at it; cleanup() undoes both. A table of inputs and exact outputs covers the line
 * rules, and the remaining tests provoke failures with a pipe, mounts, an immutable file and a
 * full file system. A failed write must leave the old bytes in place and no extra entry in the
 * directory. Throughout, mode 1 is "all", 2 is "admin", 3 is "no", and 0 means that no setting was
 * found.
 */
#include "velcorconffile.h"

#include "systemroot.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

namespace {

QByteArray contents(const QString &fileName)
{
    QFile f(fileName);
    // The marker keeps an unreadable file distinct from an empty one in comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool putFile(const QString &fileName, const QByteArray &data)
{
    QFile f(fileName);
    // The flush makes a write error that appears only when the buffer is emptied count in the
    // result.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

// Lines of other settings, more than the rewrite gathers before writing;
// the tag tells the runs of one file apart.
QByteArray longRun(const QByteArray &tag, int size = 80 * 1024)
{
    QByteArray run;
    // Stops at the first whole line that reaches the size, so a run can be slightly longer than
    // asked. The first line for tag "a" is "option_a0 = " plus 40 letters and a line feed, 53
    // bytes. The running number makes every line different, so a lost or repeated one shows.
    for (int i = 0; run.size() < size; ++i)
        run += "option_" + tag + QByteArray::number(i) + " = " + QByteArray(40, 'v') + '\n';
    return run;
}

QString errorText(int error)
{
    // Tests compare error details with the system's own wording for an errno value, which avoids
    // fixed texts that vary with the platform.
    return QString::fromLocal8Bit(std::strerror(error));
}

// A small tmpfs mounted over a directory for the lifetime of the object.
class TmpfsMount
{
public:
    TmpfsMount(const QString &dir, const char *options)
        : m_dir(QFile::encodeName(dir))
    {
        // The mount hides whatever the directory held, so test files must be created after it.
        // Failure, for example without the privilege to mount, is only recorded, and the caller
        // can skip the test.
        m_mounted = ::mount("tmpfs", m_dir.constData(), "tmpfs", 0, options) == 0;
    }
    ~TmpfsMount()
    {
        // A lazy unmount works even while a file on it is still open. It has to happen before
        // cleanup() removes the temporary directory, which holds because these objects are locals
        // of the test functions.
        if (m_mounted)
            ::umount2(m_dir.constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }
    bool remountReadOnly()
    {
        // The same mount is switched to read-only, so files already on it stay readable and the
        // destructor still unmounts it.
        return ::mount("tmpfs", m_dir.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray m_dir;
    bool m_mounted = false;
};

// Marks a file immutable (even root cannot replace it) until destroyed.
class ImmutableFile
{
public:
    explicit ImmutableFile(const QString &fileName)
        : m_fileName(QFile::encodeName(fileName))
    {
        m_set = setImmutable(true);
    }
    ~ImmutableFile()
    {
        // The flag is cleared only if this object set it. Left set, it would keep the file from
        // being deleted.
        if (m_set)
            setImmutable(false);
    }
    bool isSet() const { return m_set; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(m_fileName.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        // The current flags are read first and only the immutable bit is changed, so other flags
        // of the file survive both setting and clearing.
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QByteArray m_fileName;
    bool m_set = false;
};

} // namespace

class tst_VelcorConfFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readAndWrite_data();
    void readAndWrite();
    void missingFile();
    void unreadableFile();
    void readsFileOfUnknownSize();
    void replacementCannotBeOpened_data();
    void replacementCannotBeOpened();
    void failedCommitLeavesFile();
    void fullDiskLeavesFile_data();
    void fullDiskLeavesFile();
    void keepsOwnerGroupAndMode();

private:
    QString confDir() const { return m_root->filePath("etc/velcor"); }
    QString confFile() const { return m_root->filePath("etc/velcor/velcor.conf"); }
    // Everything in the configuration directory, to see that no file was
    // created and no temporary file was left behind.
    QStringList confDirEntries() const
    {
        // Hidden entries are included because a temporary file may have a name that starts with a
        // dot.
        return QDir(confDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Held by pointer so that init() can make a new directory for each test and cleanup() can
    // delete it at a definite point.
    std::unique_ptr<QTemporaryDir> m_root;
};

void tst_VelcorConfFile::initTestCase()
{
    // Fixed locale encoding, so that the invalid-encoding case means the same
    // on every machine.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void tst_VelcorConfFile::init()
{
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    QVERIFY(QDir(m_root->path()).mkpath("etc/velcor"));
    // The root must be set before a VelcorConfFile call, or the call would work on another system
    // root. Only the directory exists at this point; each test puts its own velcor.conf there, or
    // leaves it absent.
    SystemRoot::setRoot(m_root->path());
    QCOMPARE(VelcorConfFile::fileName(), confFile());
}

void tst_VelcorConfFile::cleanup()
{
    // The root is reset before its directory is deleted, so SystemRoot does not keep pointing at a
    // path that is gone.
    SystemRoot::setRoot(QString());
    m_root.reset();
}

void tst_VelcorConfFile::readAndWrite_data()
{
    // Each row gives the file's bytes, the mode expected from reading them, the mode passed to the
    // write, and the exact bytes expected afterwards.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("readMode");
    QTest::addColumn<int>("writeMode");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("no setting: appended")
        << QByteArray("# Security subsystem\nmac_enabled = yes\n\nsecdel = no\n") << 0 << 2
        << QByteArray("# Security subsystem\nmac_enabled = yes\n\nsecdel = no\nlogin_local admin\n");
    QTest::newRow("empty file") << QByteArray() << 0 << 3 << QByteArray("login_local no\n");
    // Reading takes the last setting, "no", hence 3. Writing works the other way round: the first
    // plain setting line takes the new value and later ones become comments, so one active setting
    // remains.
    QTest::newRow("last line wins, later lines commented out")
        << QByteArray("a=1\nlogin_local admin\nb=2\nlogin_local no\nc=3\n") << 3 << 1
        << QByteArray("a=1\nlogin_local all\nb=2\n#login_local no\nc=3\n");
    QTest::newRow("all then no") << QByteArray("login_local all\nlogin_local no\n") << 3 << 2
                                 << QByteArray("login_local admin\n#login_local no\n");
    // The value before the comment counts when reading, hence 2. For writing, the line is
    // commented out with its remark intact, and the new setting goes to the end.
    QTest::newRow("trailing comment: never replaced, setting appended")
        << QByteArray("login_local admin # set by the installer\nx=1\n") << 2 << 3
        << QByteArray("#login_local admin # set by the installer\nx=1\nlogin_local no\n");
    // The line with the remark is commented out although it comes first, and the plain line after
    // it is the one that is replaced.
    QTest::newRow("trailing comment before a plain line")
        << QByteArray("login_local no ## old\nlogin_local admin\n") << 2 << 1
        << QByteArray("#login_local no ## old\nlogin_local all\n");
    // No blank is needed before the comment sign: "no#x" reads as 3, yet the line still counts as
    // one with a trailing comment.
    QTest::newRow("comment right after the value")
        << QByteArray("login_local no#x\n") << 3 << 3 << QByteArray("#login_local no#x\nlogin_local no\n");
    QTest::newRow("commented-out settings ignored and kept")
        << QByteArray("#login_local no\n   # login_local admin\n") << 0 << 2
        << QByteArray("#login_local no\n   # login_local admin\nlogin_local admin\n");
    // Keyword and value are case-sensitive, and nothing but blanks or a comment may follow the
    // value. None of the five lines is a setting, so the read gives 0 and none is commented out.
    QTest::newRow("foreign values ignored and kept")
        << QByteArray("login_local yes\nlogin_local ALL\nLOGIN_LOCAL no\nlogin_local all users\nlogin_local\n") << 0
        << 3
        << QByteArray("login_local yes\nlogin_local ALL\nLOGIN_LOCAL no\nlogin_local all "
                      "users\nlogin_local\nlogin_local no\n");
    // The blank is optional when reading, but the replacement is written in the normal form with
    // one blank.
    QTest::newRow("no blank before the value")
        << QByteArray("login_localno\n") << 3 << 2 << QByteArray("login_local admin\n");
    // The replaced line loses its indentation and extra blanks.
    QTest::newRow("leading, inner and trailing blanks")
        << QByteArray("x=1\n \t login_local \t admin \t \ny=2\n") << 2 << 3 << QByteArray("x=1\nlogin_local no\ny=2\n");
    QTest::newRow("last line without line feed")
        << QByteArray("a=1\nlogin_local admin") << 2 << 3 << QByteArray("a=1\nlogin_local no\n");
    // The unfinished last line must get its line feed before the setting is appended, or the
    // result would be "a=1login_local all".
    QTest::newRow("last foreign line without line feed")
        << QByteArray("a=1") << 0 << 1 << QByteArray("a=1\nlogin_local all\n");
    // The last line "d" gains a line feed although the setting is replaced further up.
    QTest::newRow("runs of other lines around the setting")
        << QByteArray("a\nb\nlogin_local no\nc\n\nd") << 3 << 2 << QByteArray("a\nb\nlogin_local admin\nc\n\nd\n");
    // The first three lines contain the keyword but are no settings: a comment, a value of another
    // option, and a value with extra text. Only the fourth is replaced.
    QTest::newRow("keyword inside other lines")
        << QByteArray("# login_local is set below\nbanner=login_local\nlogin_local all login_local\nlogin_local no\n")
        << 3 << 1
        << QByteArray("# login_local is set below\nbanner=login_local\nlogin_local all login_local\nlogin_local all\n");
    QTest::newRow("mode 0 writes all") << QByteArray("login_local no\n") << 3 << 0 << QByteArray("login_local all\n");
    // Any mode other than 2 and 3 is stored as "all", here 7 and in the row above 0.
    QTest::newRow("unknown mode writes all")
        << QByteArray("login_local no\n") << 3 << 7 << QByteArray("login_local all\n");
    QTest::newRow("blank lines kept") << QByteArray("\n\nlogin_local admin\n\n") << 2 << 1
                                      << QByteArray("\n\nlogin_local all\n\n");
    // The carriage return counts as a trailing blank, so both settings match. The replaced line
    // ends in a line feed alone, while the commented-out line keeps its original ending.
    QTest::newRow("crlf: setting matched, other lines kept")
        << QByteArray("a=1\r\nlogin_local no\r\nlogin_local all\r\n") << 1 << 2
        << QByteArray("a=1\r\nlogin_local admin\n#login_local all\r\n");
    // The three runs are about 80 KiB each, so the two settings lie far apart. The second must
    // still be commented out because of the first, with none of the lines between them lost or
    // reordered.
    QTest::newRow("long runs between settings, last line without line feed")
        << longRun("a") + "login_local no\n" + longRun("b") + "login_local admin\n" + longRun("c") + "tail = 1" << 2
        << 3 << longRun("a") + "login_local no\n" + longRun("b") + "#login_local admin\n" + longRun("c") + "tail = 1\n";
    QTest::newRow("long file without setting or last line feed")
        << longRun("a") + "tail = 1" << 0 << 2 << longRun("a") + "tail = 1\nlogin_local admin\n";
    QTest::newRow("long run after a setting on the first line")
        << "login_local all\n" + longRun("a") << 1 << 2 << "login_local admin\n" + longRun("a");
    // Latin-1 bytes and bytes that are never valid UTF-8, under a UTF-8
    // locale: they come back exactly as they were, also in a line that is
    // commented out.
    QTest::newRow("bytes invalid in the locale encoding kept")
        << QByteArray("motd = Bienvenue \xe0 bord\nlogin_local admin # r\xe9glage\n\xff\xfe\x80\nlogin_local no\n") << 3
        << 1
        << QByteArray("motd = Bienvenue \xe0 bord\n#login_local admin # r\xe9glage\n\xff\xfe\x80\nlogin_local all\n");
}

void tst_VelcorConfFile::readAndWrite()
{
    QFETCH(QByteArray, input);
    QFETCH(int, readMode);
    QFETCH(int, writeMode);
    QFETCH(QByteArray, output);

    QVERIFY(putFile(confFile(), input));

    // The read comes first because the write below changes the file.
    const VelcorConfFile::OperationResult read = VelcorConfFile::readLoginLocal();
    QVERIFY(read.errors.isEmpty());
    QCOMPARE(read.value, readMode);

    const VelcorConfFile::OperationResult written = VelcorConfFile::writeLoginLocal(writeMode);
    QVERIFY2(written.errors.isEmpty(),
             qPrintable(written.errors.value(0).message + ": " + written.errors.value(0).details));
    // The result repeats the requested mode as given, even a 0 or 7 that is stored as "all".
    QCOMPARE(written.value, writeMode);
    QCOMPARE(contents(confFile()), output);
    QCOMPARE(confDirEntries(), QStringList{"velcor.conf"});

    // What was written reads back as the mode that was asked for.
    const int stored = (writeMode == 2 || writeMode == 3) ? writeMode : 1;
    // For write mode 7 the file holds "all", so this read gives 1 although the write reported 7.
    QCOMPARE(VelcorConfFile::readLoginLocal().value, stored);
}

void tst_VelcorConfFile::missingFile()
{
    const QString expected = QStringLiteral("File '%1' not exist").arg(confFile());

    const VelcorConfFile::OperationResult read = VelcorConfFile::readLoginLocal();
    QCOMPARE(read.value, 0);
    QCOMPARE(read.errors.size(), 1);
    QCOMPARE(read.errors.first().message, expected);
    QVERIFY(read.errors.first().details.isEmpty());

    // The write reports the same error as the read, still returns the requested mode, and must not
    // create the file.
    const VelcorConfFile::OperationResult written = VelcorConfFile::writeLoginLocal(2);
    QCOMPARE(written.value, 2);
    QCOMPARE(written.errors.size(), 1);
    QCOMPARE(written.errors.first().message, expected);
    QVERIFY(confDirEntries().isEmpty());
}

void tst_VelcorConfFile::unreadableFile()
{
    // As root a mode does not stop reading; a directory in the file's place does.
    QVERIFY(QDir().mkdir(confFile()));
    const QString expected = QStringLiteral("Open file '%1' error").arg(confFile());

    const VelcorConfFile::OperationResult read = VelcorConfFile::readLoginLocal();
    QCOMPARE(read.value, 0);
    QCOMPARE(read.errors.size(), 1);
    QCOMPARE(read.errors.first().message, expected);
    QVERIFY(!read.errors.first().details.isEmpty());

    // Writing fails with the same open error as reading, and the directory must still be there
    // afterwards instead of being replaced by a file.
    const VelcorConfFile::OperationResult written = VelcorConfFile::writeLoginLocal(3);
    QCOMPARE(written.errors.size(), 1);
    QCOMPARE(written.errors.first().message, expected);
    QVERIFY(!written.errors.first().details.isEmpty());
    QVERIFY(QFileInfo(confFile()).isDir());
    QCOMPARE(confDirEntries(), QStringList{"velcor.conf"});
}

void tst_VelcorConfFile::readsFileOfUnknownSize()
{
    // A pipe tells no size: the read grows its buffer until the end, where
    // the setting that counts is.
    QVERIFY(::mkfifo(QFile::encodeName(confFile()).constData(), 0600) == 0);
    const QByteArray text = "login_local admin\n" + longRun("p", 40 * 1024) + "login_local no\n";
    // Opening a pipe waits for the other end, so the writer needs its own thread; with a single
    // thread the test would hang.
    std::thread writer([this, &text] {
        QFile pipe(confFile());
        if (pipe.open(QIODevice::WriteOnly))
            pipe.write(text);
    });
    const VelcorConfFile::OperationResult read = VelcorConfFile::readLoginLocal();
    // The thread is joined before the first check because a failed check returns at once, and
    // destroying a thread that is still joinable ends the program.
    writer.join();
    QVERIFY(read.errors.isEmpty());
    // The text starts with "admin" and ends with "no", so a read that stopped early would give 2
    // instead of 3.
    QCOMPARE(read.value, 3);
}

void tst_VelcorConfFile::replacementCannotBeOpened_data()
{
    QTest::addColumn<QString>("cause");
    // The errno value whose system text must appear in the error details.
    QTest::addColumn<int>("error");
    QTest::newRow("read-only file system") << "read-only" << EROFS;
    // Not even root may write it: the file is kept, not replaced beside it.
    QTest::newRow("immutable file") << "immutable" << EPERM;
}

void tst_VelcorConfFile::replacementCannotBeOpened()
{
    QFETCH(QString, cause);
    QFETCH(int, error);

    // The file is readable, but it cannot be replaced.
    TmpfsMount fs(confDir(), "size=64k");
    if (!fs.isMounted())
        QSKIP("mounting a tmpfs is not allowed here");
    const QByteArray old = "mac_enabled = yes\nlogin_local admin\n";
    // The file has to be written before the file system becomes read-only or the flag is set,
    // since neither allows it afterwards.
    QVERIFY(putFile(confFile(), old));
    // Declared after the mount, so it is destroyed first: the flag is cleared while the tmpfs that
    // holds the file is still mounted.
    std::unique_ptr<ImmutableFile> immutable;
    if (cause == QLatin1String("read-only")) {
        QVERIFY(fs.remountReadOnly());
    } else {
        immutable = std::make_unique<ImmutableFile>(confFile());
        if (!immutable->isSet())
            QSKIP("the immutable flag cannot be set here");
    }

    const VelcorConfFile::OperationResult written = VelcorConfFile::writeLoginLocal(3);
    QCOMPARE(written.errors.size(), 1);
    // The failure must be reported as an open error, before any writing starts, with the system's
    // reason in the details.
    QCOMPARE(written.errors.first().message, QStringLiteral("Open file '%1' error").arg(confFile()));
    QCOMPARE(written.errors.first().details, errorText(error));
    QCOMPARE(contents(confFile()), old);
    QCOMPARE(confDirEntries(), QStringList{"velcor.conf"});
}

void tst_VelcorConfFile::failedCommitLeavesFile()
{
    const QByteArray old = "mac_enabled = yes\nlogin_local admin\n";
    QVERIFY(putFile(confFile(), old));
    // Every write succeeds, but nothing can be renamed over a mount point.
    const QByteArray path = QFile::encodeName(confFile());
    // Binding the file onto itself makes it a mount point without changing its contents. It can
    // still be read, but a rename onto it fails with EBUSY.
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        QSKIP("bind mounts are not allowed here");
    struct Unmount
    {
        QByteArray path;
        // Runs on every way out of the test, also after a failed check; a mount left behind would
        // keep cleanup() from deleting the file.
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{path};

    const VelcorConfFile::OperationResult written = VelcorConfFile::writeLoginLocal(3);
    QCOMPARE(written.errors.size(), 1);
    // A failure at the final rename is reported as a write error, not an open error, and the
    // temporary file must be gone as well.
    QCOMPARE(written.errors.first().message, QStringLiteral("Write file '%1' error").arg(confFile()));
    QCOMPARE(written.errors.first().details, errorText(EBUSY));
    QCOMPARE(contents(confFile()), old);
    QCOMPARE(confDirEntries(), QStringList{"velcor.conf"});
}

void tst_VelcorConfFile::fullDiskLeavesFile_data()
{
    QTest::addColumn<QByteArray>("fsOptions");
    QTest::addColumn<int>("fileSize");
    // Each big enough that a second copy does not fit: the rewrite runs out
    // of space part way through, in its only write or in one of several.
    QTest::newRow("in the only write") << QByteArray("size=64k") << 40 * 1024;
    // A 300 KiB file on 512 KiB leaves about 212 KiB, so several batches fit before space runs
    // out. In the row above, 40 KiB on 64 KiB leaves about 24 KiB, too little for the copy.
    QTest::newRow("in one of several writes") << QByteArray("size=512k") << 300 * 1024;
}

void tst_VelcorConfFile::fullDiskLeavesFile()
{
    QFETCH(QByteArray, fsOptions);
    QFETCH(int, fileSize);
    TmpfsMount fs(confDir(), fsOptions.constData());
    if (!fs.isMounted())
        QSKIP("mounting a small tmpfs is not allowed here");

    const QByteArray old = "# Security subsystem settings\nlogin_local admin\n" + longRun("x", fileSize);
    QVERIFY(putFile(confFile(), old));

    const VelcorConfFile::OperationResult written = VelcorConfFile::writeLoginLocal(3);
    // The result carries the requested mode even though the write failed; only the error list
    // tells success from failure.
    QCOMPARE(written.value, 3);
    QCOMPARE(written.errors.size(), 1);
    QCOMPARE(written.errors.first().message, QStringLiteral("Write file '%1' error").arg(confFile()));
    QCOMPARE(written.errors.first().details, errorText(ENOSPC));
    QVERIFY(contents(confFile()) == old);
    QCOMPARE(confDirEntries(), QStringList{"velcor.conf"});
    // The old setting, "admin", is still in force.
    QCOMPARE(VelcorConfFile::readLoginLocal().value, 2);
}

void tst_VelcorConfFile::keepsOwnerGroupAndMode()
{
    QVERIFY(putFile(confFile(), "login_local all\n"));
    const QByteArray path = QFile::encodeName(confFile());
    // Set explicitly after creation, so the starting mode does not depend on the umask of the test
    // run.
    QVERIFY(::chmod(path.constData(), 0640) == 0);
    const bool root = ::geteuid() == 0;
    // The ids differ from root's own, so a replacement file that merely belonged to the writing
    // process would be noticed.
    if (root)
        QVERIFY(::chown(path.constData(), 12345, 54321) == 0);

    QVERIFY(VelcorConfFile::writeLoginLocal(3).errors.isEmpty());
    QCOMPARE(contents(confFile()), QByteArray("login_local no\n"));

    struct stat st;
    QVERIFY(::stat(path.constData(), &st) == 0);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    QCOMPARE(int(st.st_mode & 07777), 0640);
    // The skip comes after the checks of contents and mode, so an ordinary user still runs those.
    if (!root)
        QSKIP("owner and group can only be checked as root");
    QCOMPARE(int(st.st_uid), 12345);
    QCOMPARE(int(st.st_gid), 54321);
}

QTEST_GUILESS_MAIN(tst_VelcorConfFile)
#include "tst_velcorconffile.moc"

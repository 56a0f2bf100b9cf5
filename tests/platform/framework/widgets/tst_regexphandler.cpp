/*
 * Checks how RegExpHandler reads and rewrites configuration files, on a temporary root made afresh
 * for each run of a test function. Tests pass paths such as /etc/conf to the static calls, which
 * resolve them under that root, while real() gives the place on disk that is inspected afterwards.
 * KeyHandler and CounterHandler are the callbacks that receive matching lines. The rewriting tests
 * compare bytes, mode, owner and inode number, a new inode number meaning that the file was
 * replaced.
 */
#include "regexphandler.h"
#include "systemroot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

// Group 1 is the key and group 2 the value, which runs to the end of the line. At least one
// non-blank character must stand before the equals sign, so "=nokey" does not match.
const QString keyValue = QStringLiteral("(\\S+)\\s*=\\s*(\\S+.*)");

// Records the keys of the lines it is handed and replaces the value of the
// lines whose key is in `replace`.
class KeyHandler : public RegExpHandler
{
public:
    explicit KeyHandler(QMap<QString, QByteArray> replace = {}, QByteArray tail = {})
        : RegExpHandler(keyValue)
        , m_replace(std::move(replace))
        , m_tail(std::move(tail))
    {
    }
    // Leaves *line alone unless the key is listed. A replacement is rebuilt from key, equals sign
    // and new value, so blanks around the sign are lost: "A = 1   " becomes "A=new". It carries no
    // line feed; the expected results show that the line ending is kept by the caller.
    bool handleRegExp(QByteArray *line) override
    {
        keys << cap(1);
        values << cap(2);
        const auto found = m_replace.constFind(cap(1));
        if (found != m_replace.constEnd())
            *line = cap(1).toLocal8Bit() + '=' + found.value();
        // With stopAt empty the walk goes on. Otherwise the named key ends it, but only after that
        // line has been recorded and, if listed, replaced.
        return !stopAt.isEmpty() ? cap(1) != stopAt : true;
    }
    // Returns whether anything was appended. False is no failure here: the rewrites without a tail
    // are still expected to succeed.
    bool finalHandleRegExp(QByteArray *text) override
    {
        text->append(m_tail);
        return !m_tail.isEmpty();
    }

    QStringList keys;
    QStringList values;
    QString stopAt;

private:
    QMap<QString, QByteArray> m_replace;
    QByteArray m_tail;
};

// Reads the number on the line "COUNT=n" and writes n + 1 back.
class CounterHandler : public RegExpHandler
{
public:
    CounterHandler()
        : RegExpHandler(keyValue)
    {
    }
    // A value that is no number counts as 0, since toInt() returns 0 then. The key is not looked
    // at, so this suits only files whose one matching line is COUNT.
    bool handleRegExp(QByteArray *line) override
    {
        *line = "COUNT=" + QByteArray::number(cap(2).toInt() + 1);
        return true;
    }
};

// The marker text makes a file that cannot be opened differ from an empty one in a comparison.
QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

ino_t inodeOf(const QString &fileName)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(fileName).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

class tst_RegExpHandler : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void readHandsOverMatchingLines();
    void rewriteKeepsEveryOtherByte();
    void rewriteKeepsOwnerGroupAndMode();
    void failuresLeaveTheFile_data();
    void failuresLeaveTheFile();
    void unchangedFileIsNotWrittenWhenAsked();
    void rewritesOfOneFileDoNotInterleave();

private:
    bool writeFile(const QString &absolute, const QByteArray &content)
    {
        QFile file(m_root->path() + absolute);
        QDir().mkpath(QFileInfo(file).absolutePath());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
    }
    QString real(const QString &absolute) const { return m_root->path() + absolute; }

    std::unique_ptr<QTemporaryDir> m_root;
};

// Qt Test calls this before each test function and each data row. The assignment deletes the
// previous directory with its files, and the root has to be set again because the new directory
// has another name.
void tst_RegExpHandler::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    SystemRoot::setRoot(m_root->path());
}

void tst_RegExpHandler::readHandsOverMatchingLines()
{
    // Comments, a line whose match would only start in a later field, and a
    // last line without a line feed.
    QVERIFY(writeFile("/etc/conf", "# A=commented\n"
                                   "   # B=indented comment\n"
                                   "FIRST=1\n"
                                   "\n"
                                   "  SECOND = two words\n"
                                   "export THIRD=3\n"
                                   "=nokey\n"
                                   "LAST=4"));
    KeyHandler handler;
    QString errorText;
    QVERIFY(RegExpHandler::readSystemConfigureFile("/etc/conf", &handler, &errorText));
    QCOMPARE(handler.keys, QStringList({"FIRST", "SECOND", "LAST"}));
    QCOMPARE(handler.values, QStringList({"1", "two words", "4"}));
    QVERIFY(errorText.isEmpty());

    // A missing file: false, and the message names the path really used.
    KeyHandler none;
    QVERIFY(!RegExpHandler::readSystemConfigureFile("/etc/missing", &none, &errorText));
    QVERIFY2(errorText.contains(real("/etc/missing")), qPrintable(errorText));
    QVERIFY(none.keys.isEmpty());
}

void tst_RegExpHandler::rewriteKeepsEveryOtherByte()
{
    const QByteArray before = "# KEEP=me\n"
                              "A = 1   \n"
                              "B=2\r\n"
                              "\t\n"
                              "A=again\n"
                              "C=3"; // no line feed at the end
    QVERIFY(writeFile("/etc/conf", before));
    KeyHandler handler({{"A", "new"}}, "D=4\nE=5\n");
    QString errorText;
    QVERIFY2(RegExpHandler::rewriteSystemConfigureFile("/etc/conf", &handler, &errorText, true), qPrintable(errorText));
    // Both A lines change, while the carriage return and the tab line survive. C=3 gains a line
    // feed, without which the appended text would run on as "C=3D=4".
    QCOMPARE(readAll(real("/etc/conf")), QByteArray("# KEEP=me\n"
                                                    "A=new\n"
                                                    "B=2\r\n"
                                                    "\t\n"
                                                    "A=new\n"
                                                    "C=3\n"
                                                    "D=4\nE=5\n"));
}

void tst_RegExpHandler::rewriteKeepsOwnerGroupAndMode()
{
    QVERIFY(writeFile("/etc/conf", "A=1\n"));
    const QByteArray path = QFile::encodeName(real("/etc/conf"));
    QCOMPARE(::chmod(path.constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::chown(path.constData(), 1234, 4321), 0);

    KeyHandler handler({{"A", "2"}});
    QString errorText;
    QVERIFY(RegExpHandler::rewriteSystemConfigureFile("/etc/conf", &handler, &errorText, true));
    QCOMPARE(readAll(real("/etc/conf")), QByteArray("A=2\n"));
    struct stat st
    {
    };
    QCOMPARE(::stat(path.constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    if (root) {
        QCOMPARE(st.st_uid, uid_t(1234));
        QCOMPARE(st.st_gid, gid_t(4321));
    }
}

void tst_RegExpHandler::failuresLeaveTheFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("stopAt");
    QTest::newRow("missing file is not created") << false << QString();
    QTest::newRow("handler stops the walk") << true << QStringLiteral("B");
}

void tst_RegExpHandler::failuresLeaveTheFile()
{
    QFETCH(bool, exists);
    QFETCH(QString, stopAt);
    const QByteArray before = "A=1\nB=2\nC=3\n";
    QDir().mkpath(real("/etc"));
    if (exists)
        QVERIFY(writeFile("/etc/conf", before));
    const ino_t inode = inodeOf(real("/etc/conf"));

    // Replacing A and adding D=4 would both show in the file. In the second row A has already been
    // replaced in memory when B stops the walk, so this catches a partial result being written.
    KeyHandler handler({{"A", "changed"}}, "D=4\n");
    handler.stopAt = stopAt;
    QString errorText;
    // The last argument is false so that a file left alone cannot be put down to the
    // unchanged-content check.
    QVERIFY(!RegExpHandler::rewriteSystemConfigureFile("/etc/conf", &handler, &errorText, false));
    QVERIFY2(errorText.contains(real("/etc/conf")), qPrintable(errorText));
    if (exists) {
        QCOMPARE(readAll(real("/etc/conf")), before);
        QCOMPARE(inodeOf(real("/etc/conf")), inode);
    } else {
        QVERIFY(!QFile::exists(real("/etc/conf")));
    }
    // No temporary file is left behind.
    const QStringList left = QDir(real("/etc")).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        QVERIFY2(name == "conf" || name == "conf.lock", qPrintable(name));
}

void tst_RegExpHandler::unchangedFileIsNotWrittenWhenAsked()
{
    QVERIFY(writeFile("/etc/conf", "A=same\n"));
    const ino_t inode = inodeOf(real("/etc/conf"));
    // The handler does assign the line, but with equal bytes, so what counts is the content and
    // not whether a handler wrote to it.
    KeyHandler same({{"A", "same"}});
    QString errorText;
    QVERIFY(RegExpHandler::rewriteSystemConfigureFile("/etc/conf", &same, &errorText, true));
    QCOMPARE(inodeOf(real("/etc/conf")), inode);

    // Without keepUnchanged the file is replaced all the same.
    KeyHandler again({{"A", "same"}});
    QVERIFY(RegExpHandler::rewriteSystemConfigureFile("/etc/conf", &again, &errorText, false));
    QVERIFY(inodeOf(real("/etc/conf")) != inode);
    QCOMPARE(readAll(real("/etc/conf")), QByteArray("A=same\n"));
}

void tst_RegExpHandler::rewritesOfOneFileDoNotInterleave()
{
    QVERIFY(writeFile("/etc/counter", "# counts\nCOUNT=0\n"));
    constexpr int threads = 8;
    constexpr int rounds = 25;
    std::vector<std::thread> workers;
    QAtomicInt failures;
    for (int t = 0; t < threads; ++t) {
        // Failures are counted rather than asserted in the workers, because a QVERIFY there would
        // only leave the lambda. The lambda refers to a local counter, so every thread must be
        // joined before this function returns. Eight threads of 25 rounds must end at COUNT=200.
        workers.emplace_back([&failures]() {
            for (int i = 0; i < rounds; ++i) {
                CounterHandler handler;
                QString errorText;
                if (!RegExpHandler::rewriteSystemConfigureFile("/etc/counter", &handler, &errorText, false))
                    failures.ref();
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    QCOMPARE(failures.loadRelaxed(), 0);
    // A read and its write are one step: no increment is lost.
    QCOMPARE(readAll(real("/etc/counter")),
             QByteArray("# counts\nCOUNT=") + QByteArray::number(threads * rounds) + '\n');
}

QTEST_GUILESS_MAIN(tst_RegExpHandler)
#include "tst_regexphandler.moc"

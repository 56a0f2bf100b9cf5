/*
 * Drives the tesk-console program as a child process and checks both the JSON it prints and the
 * bytes it leaves in velcor.conf. Setup copies the sample system into a temporary root, gives the
 * current user the administrator group there, and links one plug-in into a separate plug-in
 * directory. The test then reads, updates, reads back and tries a refused update, in that order,
 * because later steps build on the file the update left. Every console call is a process of its
 * own, so state passes between steps only through the files under the temporary root.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The local login policy through the console's scripting interface, on a
// copy of the sample system with only this plug-in loaded.
class tst_LoginPolicyEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readUpdateReadBack();

private:
    struct Run
    {
        // Stays -1 when the process did not finish or crashed, so a comparison with 0 or 2 fails
        // in those cases.
        int exitCode = -1;
        QJsonObject output;
        QString error;
    };
    Run console(const QStringList &arguments) const;
    QByteArray conf() const;

    QString m_console;
    QTemporaryDir m_root;
    QTemporaryDir m_plugins;
};

namespace {
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The remainder keeps its leading slash as long as "from" has none at its end: with from
        // "/s/root", the source "/s/root/etc/passwd" gives "/etc/passwd", which is appended to
        // "to".
        const QString target = to + source.mid(from.size());
        const QFileInfo info = it.fileInfo();
        // Links are tested first because isDir() follows them: a link to a directory would
        // otherwise become a real directory in the copy.
        if (info.isSymLink()) {
            if (!QFile::link(info.symLinkTarget(), target) && !QFile::exists(target))
                return false;
        } else if (info.isDir()) {
            // QFile::copy() creates no parent directories, so the copy depends on a directory
            // being listed before its contents.
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(source, target) || !QFile::setPermissions(target, info.permissions())) {
            return false;
        }
    }
    return true;
}

// Makes the user running the test a member of "orvel-admin" in the copy, so
// that the console lets it change the policy also when it is not root.
bool makeAdministrator(const QString &root)
{
    // Root needs no membership, so the copied passwd and group files stay as they are.
    if (::geteuid() == 0)
        return true;
    const QByteArray uid = QByteArray::number(qulonglong(::geteuid()));
    QFile passwd(root + QStringLiteral("/etc/passwd"));
    if (!passwd.open(QIODevice::ReadWrite))
        return false;
    QByteArray name;
    for (const QByteArray &line : passwd.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        // The user id is the third field. A complete entry has seven fields, so the empty piece
        // after the last line feed is passed over here.
        if (fields.size() >= 7 && fields.at(2) == uid)
            name = fields.at(0);
    }
    if (name.isEmpty()) {
        // readAll() has left the position at the end of the file, so this write appends. User id
        // 1000 gets the line "tester1000:x:1000:1000::/nonexistent:/bin/sh".
        name = "tester" + uid;
        passwd.write(name + ":x:" + uid + ":" + uid + "::/nonexistent:/bin/sh\n");
    }
    passwd.close();

    QFile group(root + QStringLiteral("/etc/group"));
    if (!group.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> lines = group.readAll().split('\n');
    group.close();
    for (QByteArray &line : lines) {
        // The member list is the last field, so a comma is needed only when it already has a name:
        // "orvel-admin:x:900:" becomes "orvel-admin:x:900:tester1000", while
        // "orvel-admin:x:900:root" becomes "orvel-admin:x:900:root,tester1000".
        if (line.startsWith("orvel-admin:"))
            line += (line.endsWith(':') ? "" : ",") + name;
    }
    // Truncating is possible here because the whole file is already held in "lines". A write of
    // nothing counts as failure.
    return group.open(QIODevice::WriteOnly | QIODevice::Truncate) && group.write(lines.join('\n')) > 0;
}
} // namespace

void tst_LoginPolicyEndToEnd::initTestCase()
{
    const QString build = qEnvironmentVariable("TESK_BUILD_DIR");
    const QString source = qEnvironmentVariable("TESK_SOURCE_DIR");
    QVERIFY2(!build.isEmpty() && !source.isEmpty(), "TESK_BUILD_DIR and TESK_SOURCE_DIR must be set");
    m_console = build + QStringLiteral("/bin/tesk-console");
    // A missing console skips the whole test, since a skip in initTestCase() covers the test
    // functions too; missing environment variables make it fail instead.
    if (!QFileInfo(m_console).isExecutable())
        QSKIP(qPrintable(QStringLiteral("%1 has not been built; the scripting interface is needed").arg(m_console)));

    QVERIFY(m_root.isValid() && m_plugins.isValid());
    QVERIFY(copyTree(source + QStringLiteral("/platform/sample-root"), m_root.path()));
    QVERIFY(makeAdministrator(m_root.path()));
    QVERIFY2(QFile::exists(m_root.filePath(QStringLiteral("etc/velcor/velcor.conf"))),
             "the sample system has no /etc/velcor/velcor.conf");
    QVERIFY(QFile::link(build + QStringLiteral("/plugins/libtesk-local-policy-zu-plugin.so"),
                        m_plugins.filePath(QStringLiteral("libtesk-local-policy-zu-plugin.so"))));
}

tst_LoginPolicyEndToEnd::Run tst_LoginPolicyEndToEnd::console(const QStringList &arguments) const
{
    Run run;
    QProcess process;
    process.start(m_console,
                  QStringList{QStringLiteral("--root"), m_root.path(), QStringLiteral("--plugins"), m_plugins.path()}
                      + arguments);
    // Also false when the program could not be started at all. The run then goes back with exit
    // code -1 and the reason in "error".
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.error = QStringLiteral("did not finish: ") + process.errorString();
        return run;
    }
    // exitCode() has a meaning only after a normal exit, so a crash is mapped to -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    QJsonParseError parseError;
    const QByteArray out = process.readAllStandardOutput();
    // Output that does not parse gives an empty object, so later lookups yield their defaults. The
    // raw text goes into "error", where a failed check can print it.
    run.output = QJsonDocument::fromJson(out, &parseError).object();
    run.error = QString::fromLocal8Bit(process.readAllStandardError());
    if (parseError.error != QJsonParseError::NoError)
        run.error += QStringLiteral("\nstandard output is no JSON: ") + QString::fromLocal8Bit(out);
    return run;
}

QByteArray tst_LoginPolicyEndToEnd::conf() const
{
    QFile file(m_root.filePath(QStringLiteral("etc/velcor/velcor.conf")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_LoginPolicyEndToEnd::readUpdateReadBack()
{
    const QString path = QStringLiteral("LocalComputer/LocalPolicyAccount/VelcorLocalLogin");
    const QByteArray before = conf();
    const QList<QByteArray> lines = before.split('\n');
    int settingLine = -1;
    int storedValue = 0;
    // There is no break, so the last matching line decides. The keyword and its blank take 12
    // characters: "login_local admin" leaves "admin", which is mode 2. An unknown word gives 0 and
    // is rejected below.
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.startsWith("login_local ")) {
            settingLine = i;
            const QByteArray word = line.mid(12).trimmed();
            storedValue = word == "all" ? 1 : word == "admin" ? 2 : word == "no" ? 3 : 0;
        }
    }
    // Mode 3 is ruled out as a starting point because the update below writes 3, and a file that
    // already held it would not show a change.
    QVERIFY2(settingLine >= 0 && storedValue > 0 && storedValue != 3,
             "the sample velcor.conf should set login_local to \"all\" or \"admin\"");

    // Read: the stored mode, as the data handed to the page.
    Run read = console({QStringLiteral("read"), path});
    QVERIFY2(read.exitCode == 0, qPrintable(read.error));
    QJsonObject data = read.output.value(QStringLiteral("node")).toObject().value(QStringLiteral("data")).toObject();
    QCOMPARE(data.value(QStringLiteral("kind")).toString(), QStringLiteral("VelcorLocalLoginData"));
    // A missing value yields -1, which no stored mode equals, so it cannot pass as 0.
    QCOMPARE(data.value(QStringLiteral("value")).toInt(-1), storedValue);
    const QJsonArray readTasks = read.output.value(QStringLiteral("tasks")).toArray();
    QVERIFY(!readTasks.isEmpty());
    QCOMPARE(readTasks.last().toObject().value(QStringLiteral("description")).toString(),
             QStringLiteral("Read velcor login user rules"));
    QCOMPARE(readTasks.last().toObject().value(QStringLiteral("status")).toInt(), 2);

    // Update to "Forbidden to all": the old line replaced in place, every
    // other line as it was, and the element read again.
    Run update
        = console({QStringLiteral("update"), path, QStringLiteral(R"({"kind":"VelcorLocalLoginData","value":3})")});
    QVERIFY2(update.exitCode == 0, qPrintable(update.error));
    QList<QByteArray> expected = lines;
    // Splitting at line feeds and joining again is lossless: "a\nlogin_local all\n" splits into
    // three pieces, the last one empty, and that piece brings back the final line feed.
    expected[settingLine] = "login_local no";
    QCOMPARE(conf(), expected.join('\n'));
    QStringList descriptions;
    const QJsonArray updateTasks = update.output.value(QStringLiteral("tasks")).toArray();
    for (const QJsonValue &task : updateTasks) {
        descriptions.append(task.toObject().value(QStringLiteral("description")).toString());
        QCOMPARE(task.toObject().value(QStringLiteral("status")).toInt(), 2);
    }
    // The update must report two tasks, the write and the read that follows it. Their position
    // among the tasks is not checked.
    QVERIFY2(descriptions.contains(QStringLiteral("Update velcor login user rules"))
                 && descriptions.contains(QStringLiteral("Read velcor login user rules")),
             qPrintable(descriptions.join(QLatin1String(", "))));

    // Read back.
    read = console({QStringLiteral("read"), path});
    // This run is a new process, so the 3 it reports can only come from the file the update wrote.
    QVERIFY2(read.exitCode == 0, qPrintable(read.error));
    data = read.output.value(QStringLiteral("node")).toObject().value(QStringLiteral("data")).toObject();
    QCOMPARE(data.value(QStringLiteral("value")).toInt(-1), 3);

    // A value the file cannot hold is refused before anything is written.
    const QByteArray written = conf();
    Run refused
        = console({QStringLiteral("update"), path, QStringLiteral(R"({"kind":"VelcorLocalLoginData","value":9})")});
    // The refusal must show in the exit code, and the file must equal the copy taken after the
    // successful update, not the original sample.
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(conf(), written);
}

QTEST_MAIN(tst_LoginPolicyEndToEnd)
#include "tst_loginpolicyendtoend.moc"

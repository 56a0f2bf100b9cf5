/*
 * Checks how absolute paths are mapped into another system root, through the Qt class SystemRoot
 * and the C functions tesk_sysroot_path and tesk_sysroot_walk, which have to agree. The path test
 * compares plain names, while the link tests build a small root in a temporary folder and look up
 * names that lead through symbolic links. The root is state of the whole process, held in
 * TESK_SYSROOT or set by SystemRoot::setRoot(), and can outlast a test. Each test therefore
 * chooses its root before its first lookup.
 */
#include "sysroot.h"
#include "systemroot.h"

#include <QtTest>

#include <cstdlib>

#include <unistd.h>

class tst_SystemRoot : public QObject
{
    Q_OBJECT
private slots:
    void path_data();
    void path();
    void relativePathIsLeftAlone();
    void linksStayInsideTheRoot_data();
    void linksStayInsideTheRoot();
    void programLinkStaysInsideTheRoot();
};

void tst_SystemRoot::path_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("absolute");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unset") << QString() << "/etc/passwd"
                           << "/etc/passwd";
    QTest::newRow("slash") << "/"
                           << "/etc/passwd"
                           << "/etc/passwd";
    // The test makes no such folder: names are mapped whether or not they exist.
    QTest::newRow("dir") << "/tmp/r"
                         << "/etc/fstab"
                         << "/tmp/r/etc/fstab";
    // Slashes at the end of the root are dropped; plain joining would give /tmp/r///etc/fstab.
    QTest::newRow("trailing slashes") << "/tmp/r//"
                                      << "/etc/fstab"
                                      << "/tmp/r/etc/fstab";
}

void tst_SystemRoot::path()
{
    QFETCH(QString, root);
    QFETCH(QString, absolute);
    QFETCH(QString, expected);

    // A null root, as in the "unset" row, removes the variable instead of setting it to an empty
    // text.
    if (root.isNull())
        qunsetenv("TESK_SYSROOT");
    else
        qputenv("TESK_SYSROOT", root.toLocal8Bit());

    QCOMPARE(SystemRoot::path(absolute), expected);

    // The C side used by the libraries agrees with the Qt side.
    char *mapped = tesk_sysroot_path(absolute.toLocal8Bit().constData());
    // The caller owns the returned string and releases it with free(). Null would mean a failure,
    // so it is ruled out before the text is compared.
    QVERIFY(mapped);
    QCOMPARE(QString::fromLocal8Bit(mapped), expected);
    std::free(mapped);
}

void tst_SystemRoot::relativePathIsLeftAlone()
{
    qputenv("TESK_SYSROOT", "/tmp/r");
    QCOMPARE(SystemRoot::path("etc/passwd"), QString("etc/passwd"));
    // The two sides differ here: the Qt side returns a relative path unchanged, the C side refuses
    // it with null and EINVAL.
    QVERIFY(!tesk_sysroot_path("etc/passwd"));
    QCOMPARE(errno, EINVAL);
}

void tst_SystemRoot::linksStayInsideTheRoot_data()
{
    QTest::addColumn<QStringList>("links"); // "name target" pairs made in the root
    QTest::addColumn<QString>("absolute");
    QTest::addColumn<QString>("expected"); // inside the root; empty: fails (ELOOP)

    QTest::newRow("absolute link to a file")
        << QStringList{"var/lib/velcor/aud /var/lib/velcor/aud.real"} << "/var/lib/velcor/aud"
        << "/var/lib/velcor/aud.real";
    // The link is a middle part of the path, so the rest, velcor.conf, has to be carried over to
    // the link's target.
    QTest::newRow("absolute link to a folder") << QStringList{"etc/velcor /opt/velcor"} << "/etc/velcor/velcor.conf"
                                               << "/opt/velcor/velcor.conf";
    QTest::newRow("relative link") << QStringList{"var/lib/velcor/cap cap.real"} << "/var/lib/velcor/cap"
                                   << "/var/lib/velcor/cap.real";
    // The link lies one folder deep but climbs six. As at a real "/", going up from the root stays
    // there, so the walk goes on with etc/passwd.real inside it.
    QTest::newRow("relative link climbing past the root")
        << QStringList{"etc/passwd ../../../../../../etc/passwd.real"} << "/etc/passwd"
        << "/etc/passwd.real";
    QTest::newRow("dot dot past the root") << QStringList() << "/../../etc/fstab"
                                           << "/etc/fstab";
    // A missing target is no error: the name that the link leads to is returned, so that a caller
    // can create the file there.
    QTest::newRow("dangling absolute link") << QStringList{"etc/fstab /nowhere/fstab"} << "/etc/fstab"
                                            << "/nowhere/fstab";
    // Mixes both kinds of link: /etc/a leads to /etc/b, whose relative target c means /etc/c,
    // which leads to /var/lib/velcor/mac.
    QTest::newRow("chain of links") << QStringList{"etc/a /etc/b", "etc/b c", "etc/c /var/lib/velcor/mac"} << "/etc/a"
                                    << "/var/lib/velcor/mac";
    QTest::newRow("loop") << QStringList{"etc/a /etc/b", "etc/b /etc/a"} << "/etc/a" << QString();
}

// A root holding links, absolute ones among them, is walked as if it were
// "/": nothing outside it is ever named, and the kernel's answer (openat2)
// and the own walk agree.
void tst_SystemRoot::linksStayInsideTheRoot()
{
    QFETCH(QStringList, links);
    QFETCH(QString, absolute);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const char *folder : {"etc", "var/lib/velcor", "opt/velcor"})
        QVERIFY(QDir(root.path()).mkpath(QLatin1String(folder)));
    // The same files serve all rows. Neither etc/fstab nor nowhere is among them, so the rows that
    // use these look up names that do not exist.
    for (const char *file : {"var/lib/velcor/aud.real", "var/lib/velcor/cap.real", "etc/passwd.real",
                             "var/lib/velcor/mac", "opt/velcor/velcor.conf"}) {
        QFile touched(root.filePath(QLatin1String(file)));
        QVERIFY(touched.open(QIODevice::WriteOnly));
    }
    // A space parts name and target, so neither may contain one. The target is stored as written:
    // an absolute one does not mention the temporary root.
    for (const QString &link : links) {
        const QStringList parts = link.split(QLatin1Char(' '));
        QVERIFY(::symlink(parts.at(1).toLocal8Bit().constData(), root.filePath(parts.at(0)).toLocal8Bit().constData())
                == 0);
    }
    qputenv("TESK_SYSROOT", root.path().toLocal8Bit());
    const QByteArray encoded = absolute.toLocal8Bit();
    char *mapped = tesk_sysroot_path(encoded.constData());
    const QByteArray rootPath = root.path().toLocal8Bit();
    // Takes the root and its length as arguments, not from the environment, so the own walk is
    // tested whichever way the call above found its answer.
    char *walked = tesk_sysroot_walk(rootPath.constData(), size_t(rootPath.size()), encoded.constData());
    // A null pointer becomes a null string, which lets both results be freed before a failing
    // check can return.
    const QString kernel = mapped ? QString::fromLocal8Bit(mapped) : QString();
    const QString own = walked ? QString::fromLocal8Bit(walked) : QString();
    std::free(mapped);
    std::free(walked);
    if (expected.isNull()) {
        QVERIFY(kernel.isNull());
        QVERIFY(own.isNull());
        QCOMPARE(errno, ELOOP);
        return;
    }
    QCOMPARE(kernel, root.path() + expected);
    QCOMPARE(own, root.path() + expected);
    QCOMPARE(SystemRoot::path(absolute), root.path() + expected);
}

// A program of the root that is an absolute link runs the root's binary.
void tst_SystemRoot::programLinkStaysInsideTheRoot()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("usr/sbin")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("opt/klov")));
    QFile program(root.filePath(QStringLiteral("opt/klov/klov-adm")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();
    // Opening the file for writing created it without execute permission, which a program needs.
    QVERIFY(program.setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner));
    // The host has a /bin/true; the root's "true" names it absolutely.
    QVERIFY(
        ::symlink("/opt/klov/klov-adm", root.filePath(QStringLiteral("usr/sbin/klov-adm")).toLocal8Bit().constData())
        == 0);
    QVERIFY(::symlink("/bin/true", root.filePath(QStringLiteral("usr/sbin/true")).toLocal8Bit().constData()) == 0);
    SystemRoot::setRoot(root.path());
    // Three ways to name the program must end at the same target: a path as seen inside the root,
    // a path with the root already in front, and a bare name to be searched for.
    QCOMPARE(SystemRoot::program(QStringLiteral("/usr/sbin/klov-adm")),
             root.filePath(QStringLiteral("opt/klov/klov-adm")));
    QCOMPARE(SystemRoot::program(root.filePath(QStringLiteral("usr/sbin/klov-adm"))),
             root.filePath(QStringLiteral("opt/klov/klov-adm")));
    QCOMPARE(SystemRoot::program(QStringLiteral("klov-adm")), root.filePath(QStringLiteral("opt/klov/klov-adm")));
    // Not the host's /bin/true: the root has none, so it is not found.
    QVERIFY(!SystemRoot::program(QStringLiteral("true")).startsWith(QLatin1String("/bin")));
    // Even the answer for a program that is not found lies under the root, so running it cannot
    // start the host's.
    QVERIFY(SystemRoot::program(QStringLiteral("true")).startsWith(root.path() + QLatin1Char('/')));
    // The root was set by a static call, so it would outlive this function and its temporary
    // folder.
    SystemRoot::setRoot(QString());
}

QTEST_GUILESS_MAIN(tst_SystemRoot)
#include "tst_systemroot.moc"

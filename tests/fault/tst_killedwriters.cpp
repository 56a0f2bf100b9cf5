// Writers killed with SIGKILL in the middle of a series of puts: the
// database always parses to whole entries, and the next writer removes the
// copies that the killed ones left beside it.

#include <QtTest>

#include <QRandomGenerator>

#include <csignal>

class tst_KilledWriters : public QObject
{
    Q_OBJECT

private slots:
    void killsDuringPuts();
};

void tst_KilledWriters::killsDuringPuts()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString storage = root.filePath(QStringLiteral("var/lib/velcor"));
    QVERIFY(QDir().mkpath(storage));
    QFile cat(storage + QStringLiteral("/cat"));
    QVERIFY(cat.open(QIODevice::WriteOnly));
    cat.write("0:Personnel\n1:Finance\n");
    cat.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESK_SYSROOT"), root.path());
    const QString writer = QStringLiteral(FAULT_DB_WRITER);
    int killedMidway = 0;
    for (int i = 0; i < 200; ++i) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(writer, {QStringLiteral("loop")});
        QVERIFY(process.waitForStarted());
        QThread::usleep(QRandomGenerator::global()->bounded(500, 20000));
        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished());
        killedMidway += process.exitStatus() == QProcess::CrashExit;
    }
    QVERIFY(killedMidway > 150);

    // The next writer, with the lock held, takes away what the killed ones
    // left.
    QProcess once;
    once.setProcessEnvironment(environment);
    once.start(writer, {QStringLiteral("once")});
    QVERIFY(once.waitForFinished());
    QCOMPARE(once.exitCode(), 0);
    const QStringList files = QDir(storage).entryList(QDir::Files | QDir::Hidden);
    QStringList left;
    for (const QString &name : files) {
        if (name != QLatin1String("cat") && name != QLatin1String("cat.lock"))
            left.append(name);
    }
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("%1 left: %2").arg(left.size()).arg(left.mid(0, 5).join(' '))));

    // Whole entries only: every line is "BIT:NAME" and the first two stay.
    QVERIFY(cat.open(QIODevice::ReadOnly));
    const QByteArray text = cat.readAll();
    QVERIFY(text.startsWith("0:Personnel\n1:Finance\n"));
    QVERIFY(text.endsWith('\n'));
    const QRegularExpression line(QStringLiteral("^\\d+:(Personnel|Finance|Writer\\d+)$"));
    for (const QByteArray &entry : text.trimmed().split('\n'))
        QVERIFY2(line.match(QString::fromLatin1(entry)).hasMatch(), entry.constData());
}

QTEST_GUILESS_MAIN(tst_KilledWriters)
#include "tst_killedwriters.moc"

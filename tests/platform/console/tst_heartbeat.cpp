/*
 * Stalls its own thread for a known time and checks what the heartbeat measures and logs.
 * QTest::qWait() runs the event loop and lets the heartbeat tick, while QThread::msleep() stops
 * both. The log is read after the inner scope has destroyed the Heartbeat, so that its closing
 * lines are there.
 */
#include "heartbeat.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// The heartbeat is what the benchmark reads the GUI thread's stalls from: a
// blocked thread must show as a gap at least as long as the block.
class HeartbeatTest : public QObject
{
    Q_OBJECT
private slots:
    void blockedThreadShowsAsGap()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("heartbeat.log"));
        {
            Heartbeat heartbeat(log);
            // The waits on both sides let the heartbeat tick before and after the block, so that
            // the gap has two ends.
            QTest::qWait(30);
            QThread::msleep(80);
            QTest::qWait(30);
            // There is no upper limit, as a busy machine can make the gap longer.
            QVERIFY(heartbeat.largestGapMs() >= 80);
        }
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The multiline option lets ^ and $ match at each line; a line "gap 83.2 ms at 31.0 ms"
        // would give 83.2.
        const QRegularExpressionMatch gap = QRegularExpression(QStringLiteral("^gap ([0-9.]+) ms at [0-9.]+ ms$"),
                                                               QRegularExpression::MultilineOption)
                                                .match(text);
        QVERIFY2(gap.hasMatch(), qPrintable(text));
        QVERIFY(gap.captured(1).toDouble() >= 80);
        // Without that option $ stands for the end of the text, so this line must be the last.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\nlargest gap [0-9.]+ ms\n$"))), qPrintable(text));
    }

    void eachStepHasItsLongestStall()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("heartbeat.log"));
        {
            Heartbeat heartbeat(log);
            QTest::qWait(30);
            heartbeat.setStep(QStringLiteral("quiet"));
            QTest::qWait(30);
            // A block with no event loop after it (a quit) is its step's.
            heartbeat.setStep(QStringLiteral("blocked step"));
            QThread::msleep(80);
            heartbeat.setStep(QStringLiteral("after"));
            QTest::qWait(30);
        }
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QMap<QString, double> steps;
        QRegularExpressionMatchIterator lines
            = QRegularExpression(QStringLiteral("^step (.+): longest stall ([0-9.]+) ms$"),
                                 QRegularExpression::MultilineOption)
                  .globalMatch(text);
        while (lines.hasNext()) {
            const QRegularExpressionMatch line = lines.next();
            steps.insert(line.captured(1), line.captured(2).toDouble());
        }
        // QMap sorts its keys, so this is not the order of the steps. The time before the first
        // setStep() has no line.
        QCOMPARE(steps.keys(), (QStringList{"after", "blocked step", "quiet"}));
        QVERIFY2(steps.value(QStringLiteral("blocked step")) >= 80, qPrintable(text));
        // The stall must not be charged to the steps around it.
        QVERIFY2(steps.value(QStringLiteral("quiet")) < 80, qPrintable(text));
        QVERIFY2(steps.value(QStringLiteral("after")) < 80, qPrintable(text));
        // The reader of the whole run's figure finds it last, as before.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\nlargest gap [0-9.]+ ms\n$"))), qPrintable(text));
    }

    void onlyWithTheVariable()
    {
        // The variable may be set where the test is started, so it is cleared first.
        qunsetenv("TESK_HEARTBEAT_LOG");
        QVERIFY(!Heartbeat::fromEnvironment());
        QTemporaryDir dir;
        qputenv("TESK_HEARTBEAT_LOG", QFile::encodeName(dir.filePath(QStringLiteral("log"))));
        QVERIFY(Heartbeat::fromEnvironment());
        qunsetenv("TESK_HEARTBEAT_LOG");
    }
};

// No window is needed: a QCoreApplication has the event loop that qWait() runs.
QTEST_GUILESS_MAIN(HeartbeatTest)
#include "tst_heartbeat.moc"

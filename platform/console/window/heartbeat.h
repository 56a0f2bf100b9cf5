#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <memory>

// A timer ticking every 5 ms in the GUI thread that notes how long the
// thread could not answer: every gap between two ticks over 20 ms, and the
// largest gap, written to a log file when the heartbeat ends. A caller that
// names the steps of its work (setStep) gets the longest gap of each step in
// the log as well. The console
// starts it when TESK_HEARTBEAT_LOG names that file (the benchmark reads it,
// docs/benchmarks.md); without the variable nothing runs.
class Heartbeat : public QObject
{
    Q_OBJECT
public:
    // A heartbeat writing to the file TESK_HEARTBEAT_LOG names, or null.
    static std::unique_ptr<Heartbeat> fromEnvironment();

    explicit Heartbeat(const QString &logFile, QObject *parent = nullptr);
    ~Heartbeat() override;

    double largestGapMs() const { return m_largestNs / 1e6; }
    // Ends the step under way (a gap that ends now is the step's) and starts
    // one named step; an empty name starts none.
    void setStep(const QString &step);

private:
    void tick();

    QFile m_log;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = -1;
    qint64 m_largestNs = 0;
    QByteArray m_gaps;
    QByteArray m_step;
    qint64 m_stepLargestNs = 0;
    QByteArray m_steps;
};

#include "heartbeat.h"

namespace {
constexpr int intervalMs = 5;
constexpr qint64 reportedGapNs = 20 * 1000 * 1000;
} // namespace

std::unique_ptr<Heartbeat> Heartbeat::fromEnvironment()
{
    const QString file = qEnvironmentVariable("TESK_HEARTBEAT_LOG");
    if (file.isEmpty())
        return nullptr;
    return std::make_unique<Heartbeat>(file);
}

Heartbeat::Heartbeat(const QString &logFile, QObject *parent)
    : QObject(parent)
    , m_log(logFile)
{
    m_clock.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Heartbeat::tick);
    m_timer.start();
}

Heartbeat::~Heartbeat()
{
    setStep(QString());
    // Written once at the end, so the heartbeat does no file work while it
    // measures.
    if (m_log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_log.write(m_gaps);
        m_log.write(m_steps);
        m_log.write("largest gap " + QByteArray::number(largestGapMs(), 'f', 1) + " ms\n");
    }
}

void Heartbeat::tick()
{
    const qint64 nowNs = m_clock.nsecsElapsed();
    // The first tick starts the count: the start-up before the event loop
    // first ran is not the window's to answer.
    if (m_lastNs >= 0) {
        const qint64 gapNs = nowNs - m_lastNs;
        if (gapNs > m_largestNs)
            m_largestNs = gapNs;
        if (gapNs > m_stepLargestNs)
            m_stepLargestNs = gapNs;
        if (gapNs > reportedGapNs) {
            m_gaps += "gap " + QByteArray::number(gapNs / 1e6, 'f', 1) + " ms at "
                      + QByteArray::number(m_lastNs / 1e6, 'f', 1) + " ms\n";
        }
    }
    m_lastNs = nowNs;
}

void Heartbeat::setStep(const QString &step)
{
    tick();
    if (!m_step.isEmpty()) {
        m_steps += "step " + m_step + ": longest stall " + QByteArray::number(m_stepLargestNs / 1e6, 'f', 1) + " ms\n";
    }
    m_step = step.toUtf8();
    m_stepLargestNs = 0;
}

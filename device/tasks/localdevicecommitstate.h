#pragma once

#include <QObject>
#include <QString>

// The outcome of the last commit of this process, for the device pages: a
// commit that failed leaves the active rules of the commit before, and the
// pages say so until a commit succeeds. The object lives in the
// application's thread, where the pages read it; the commit task reports
// from its worker thread.
class LocalDeviceCommitState : public QObject
{
    Q_OBJECT
public:
    static LocalDeviceCommitState *instance();

    // The failed commit's message; empty after a commit that succeeded (or
    // before any).
    QString failure() const { return m_failure; }
    void setOutcome(bool failed, const QString &message);
    // setOutcome() from any thread, carried out in the object's thread.
    void report(bool failed, const QString &message);

signals:
    void changed();

private:
    LocalDeviceCommitState();

    QString m_failure;
};

#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace Mac {

class MacKernelPrivate;

// The plug-in's one view of the mandatory access control subsystem: whether
// it is on now and after the next boot, and the one place that switches it.
// It asks the system's control program "orvel-mac-control" (found on the
// search path) and reports changes and problems through its signals.
//
// There is one object per process, made by instance(). Every operation is
// serialised by one recursive mutex, held for the whole operation, including
// the program runs and the signals it emits, so that
//  - two operations never interleave, and listeners receive the changes in
//    the order in which they were stored (a late signal can never put back
//    an older state);
//  - a listener connected directly may call back into the object (getters or
//    operations) from inside a signal: the mutex is recursive;
//  - a listener connected queued (the editor page) never blocks the object.
// A listener connected directly runs in the thread of the operation while
// the mutex is held, so it must not wait for another thread that might use
// this object (for example through a blocking queued connection): that
// would deadlock. A getter called while another thread runs the control
// program waits until that operation ends.
class MacKernel : public QObject
{
    Q_OBJECT
public:
    enum class Status {
        Loading = 0,
        Enabled = 1,
        Disabled = 2,
        WillBeEnabled = 3,
        WillBeDisabled = 4
    };
    Q_ENUM(Status)

    // The process-wide object, created on first use without a Qt parent and
    // destroyed when the library holding it is unloaded (or at exit). The
    // first caller waits for the two runs of the control program that the
    // constructor makes.
    static MacKernel *instance();

    ~MacKernel() override;

    // True when the state is Enabled or WillBeEnabled.
    bool isEnabled() const;
    Status status() const;
    // The translated text of the current state; empty while Loading.
    QString statusDescription() const;

signals:
    void error(const QString &description);
    void warning(const QString &description);
    void statusChanged(Mac::MacKernel::Status status);
    void statusDescriptionChanged(const QString &description);
    void enabledChanged(bool enabled);

public slots:
    // Asks the control program for the running and the boot state and
    // stores the result; emits the three change signals only when the state
    // changed.
    void update();
    // Switch the boot configuration. They do not call update(): callers do.
    void enable();
    void disable();

private:
    MacKernel();
    Q_DISABLE_COPY(MacKernel)

    friend class MacKernelPrivate;
    const std::unique_ptr<MacKernelPrivate> d;
};

} // namespace Mac

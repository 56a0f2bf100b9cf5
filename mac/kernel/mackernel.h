#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace Mac {

class MacKernelPrivate;

// The plug-in's one view of the mandatory access control subsystem: whether
// it is on now and after the next boot, and the one place that switches it.
// It asks the system's control program "orvel-mac-control" (taken from the
// system root's /usr/sbin, /usr/bin, /sbin or /bin; without a root, from the
// search path) and reports changes and problems through its signals.
//
// Every run of the program is bounded as every ProgramRun is: its process
// group is ended with the run, and at most the first 64 KiB of each output
// stream go into a message, with a note when cut. One that cannot be
// started, does not finish within runTimeout() (its group is then stopped),
// crashes or exits with a code other than 0 is a failure. The messages name
// the program as it was started, the path inside the root. A failure emits
// error() and puts the object into the Error state, whose description
// carries the message, so that the page shows what went wrong instead of a
// state guessed from an empty answer.
//
// There is one object per process, made by instance(). One mutex guards the
// state (status, description, flag) and nothing else: the program runs
// happen outside it, so once the first state is in (instance()) a getter
// never waits for a program, whichever thread runs one. The signals of a change are emitted with the mutex held, so
// listeners receive the changes in the order in which they were stored, and
// a result is stored only when no later operation stored one before it (a
// slow, older run can never put back an older state). The mutex is
// recursive: a listener connected directly may call the getters from inside
// a signal; it must not wait for another thread that uses this object.
class MacKernel : public QObject
{
    Q_OBJECT
public:
    enum class Status {
        Loading = 0,
        Enabled = 1,
        Disabled = 2,
        WillBeEnabled = 3,
        WillBeDisabled = 4,
        // The control program failed: the state is not known.
        Error = 5
    };
    Q_ENUM(Status)

    // The process-wide object, created on first use without a Qt parent and
    // destroyed when the library holding it is unloaded (or at exit).
    // Making it runs nothing: the first call of any of its members, in
    // whichever thread, waits for the two runs of update() that give the
    // first state. That first state is taken without signals, as a
    // constructor would take it (no listener could have heard them), so a
    // listener connected early sees the same as one connected late.
    static MacKernel *instance();

    ~MacKernel() override;

    // How long a run of the control program may take: 30000 ms, or
    // ProgramRun's TESK_PROGRAM_WAIT_MS when that is set.
    static int runTimeout();
    // For tests of a hanging program; 0 or less restores the default.
    static void setRunTimeout(int ms);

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
    // stores the result (Error when a run failed; the second run is then
    // not made); emits the three change signals only when the state or its
    // description changed.
    void update();
    // Switch the boot configuration. They do not call update(): callers do.
    // A failed run stores the Error state.
    void enable();
    void disable();

private:
    MacKernel();
    Q_DISABLE_COPY(MacKernel)

    friend class MacKernelPrivate;
    const std::unique_ptr<MacKernelPrivate> d;
};

} // namespace Mac

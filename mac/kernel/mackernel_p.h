#pragma once

// Private part of Mac::MacKernel. Not part of the library's interface.

#include "mackernel.h"

#include <QRecursiveMutex>
#include <QStringList>

#include <atomic>
#include <mutex>

namespace Mac {

class MacKernelPrivate
{
public:
    explicit MacKernelPrivate(MacKernel *owner)
        : owner(owner)
    {
    }

    struct Run
    {
        bool ok = false;
        QString output;
        // The error message when not ok.
        QString error;
    };

    // Whether an operation tells its listeners what happened. The first
    // state is taken without signals, as in a constructor, where nobody can
    // have connected yet.
    enum class Signals { Emitted, Withheld };

    // Takes the first state (the two runs of update(), without signals) the
    // first time any member of the object is used, in the thread that uses
    // it; other callers wait for it. Making the object runs nothing, so that
    // a command that never asks about MAC never starts the program.
    void loadOnce();

    // Runs "status", then "is-enabled", and stores the state they give.
    void ask(Signals announce);

    // Runs the control program with `arguments`, bounded by runTimeout().
    // Emits warning() with any standard-error text of a run that succeeded
    // and error() with the message of one that failed. Call without the
    // mutex.
    Run runControl(const QStringList &arguments, Signals announce = Signals::Emitted);

    // A number for an operation that is about to run its program; a later
    // operation gets a larger one.
    quint64 nextTicket() { return ++tickets; }
    // Stores state (with the error message for Error) for the operation
    // ticket and emits the change signals, unless a later operation already
    // stored its result or nothing changed. Takes the mutex.
    void store(quint64 ticket, MacKernel::Status state, const QString &error = QString(),
               Signals announce = Signals::Emitted);

    MacKernel *const owner; // used to emit the signals
    MacKernel::Status status = MacKernel::Status::Loading;
    QString statusDescription;
    bool enabled = false;
    quint64 storedTicket = 0;

    // Guards the four members above; never held around a program run.
    mutable QRecursiveMutex mutex;
    std::atomic<quint64> tickets{0};
    std::once_flag loaded;
};

} // namespace Mac

#pragma once

// Private part of Mac::MacKernel. Not part of the library's interface.

#include "mackernel.h"

#include <QRecursiveMutex>
#include <QStringList>

#include <atomic>

namespace Mac {

class MacKernelPrivate
{
public:
    explicit MacKernelPrivate(MacKernel *owner) : owner(owner) {}

    struct Run {
        bool ok = false;
        QString output;
        // The error message when not ok.
        QString error;
    };

    // Runs the control program with `arguments`, bounded by runTimeout().
    // Emits warning() with any standard-error text of a run that succeeded
    // and error() with the message of one that failed. Call without the
    // mutex.
    Run runControl(const QStringList &arguments);

    // A number for an operation that is about to run its program; a later
    // operation gets a larger one.
    quint64 nextTicket() { return ++tickets; }
    // Stores state (with the error message for Error) for the operation
    // ticket and emits the change signals, unless a later operation already
    // stored its result or nothing changed. Takes the mutex.
    void store(quint64 ticket, MacKernel::Status state, const QString &error = QString());

    MacKernel *const owner; // used to emit the signals
    MacKernel::Status status = MacKernel::Status::Loading;
    QString statusDescription;
    bool enabled = false;
    quint64 storedTicket = 0;

    // Guards the four members above; never held around a program run.
    mutable QRecursiveMutex mutex;
    std::atomic<quint64> tickets{0};
};

} // namespace Mac

#pragma once

// Private part of Mac::MacKernel. Not part of the library's interface.

#include "mackernel.h"

#include <QRecursiveMutex>
#include <QStringList>

namespace Mac {

class MacKernelPrivate
{
public:
    explicit MacKernelPrivate(MacKernel *owner) : owner(owner) {}

    // Runs the control program with `arguments` and waits for it without a
    // time limit. Emits warning() with any standard-error text of a normal
    // run and error() when the program did not start, did not finish or
    // crashed. Returns its standard output decoded as UTF-8; empty after a
    // failed run. Call with the mutex held.
    QString runControl(const QStringList &arguments);

    MacKernel *const owner; // used to emit the signals
    MacKernel::Status status = MacKernel::Status::Loading;
    QString statusDescription;
    bool enabled = false;

    // Held for the whole of every operation and by the getters.
    mutable QRecursiveMutex mutex;
};

} // namespace Mac

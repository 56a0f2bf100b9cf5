#include "mackernel.h"
#include "mackernel_p.h"
#include "programrun.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace Mac {

namespace {

// The state that the two answers of the control program stand for, indexed
// by ["INACTIVE" found]["ENABLE" found].
constexpr MacKernel::Status stateTable[2][2] = {
    {MacKernel::Status::WillBeDisabled, MacKernel::Status::Enabled},
    {MacKernel::Status::Disabled, MacKernel::Status::WillBeEnabled},
};

QString statusText(MacKernel::Status status)
{
    switch (status) {
    case MacKernel::Status::Loading:
        return QObject::tr("Loading...");
    case MacKernel::Status::Enabled:
        return QObject::tr("Subsystem is <b>enabled</b>");
    case MacKernel::Status::Disabled:
        return QObject::tr("Subsystem is <b>disabled</b>");
    case MacKernel::Status::WillBeEnabled:
        return QObject::tr("Subsystem is disabled, but it will be <b>enabled after reboot</b>");
    case MacKernel::Status::WillBeDisabled:
        return QObject::tr("Subsystem is enabled, but it will be <b>disabled after reboot</b>");
    case MacKernel::Status::Error:
        //: %1 is the failure's message
        return QObject::tr("The state of the subsystem is <b>unknown</b>:<br>%1");
    }
    return QString();
}

std::atomic<int> runTimeoutMs{0};

// A stream's text as the messages show it: with the run's note when only its
// start was kept.
QString outputText(const QString &text, bool cut)
{
    return cut ? text + QLatin1Char('\n') + ProgramRun::cutNote() : text;
}

} // namespace

void MacKernelPrivate::loadOnce()
{
    std::call_once(loaded, [this] { ask(Signals::Withheld); });
}

void MacKernelPrivate::ask(Signals announce)
{
    const quint64 ticket = nextTicket();
    const Run status = runControl({QStringLiteral("status")}, announce);
    if (!status.ok) {
        store(ticket, MacKernel::Status::Error, status.error, announce);
        return;
    }
    const Run isEnabled = runControl({QStringLiteral("is-enabled")}, announce);
    if (!isEnabled.ok) {
        store(ticket, MacKernel::Status::Error, isEnabled.error, announce);
        return;
    }
    const bool inactive = status.output.contains(QObject::tr("INACTIVE"));
    const bool enable = isEnabled.output.contains(QObject::tr("ENABLE"));
    store(ticket, stateTable[inactive][enable], QString(), announce);
}

MacKernelPrivate::Run MacKernelPrivate::runControl(const QStringList &arguments, Signals announce)
{
    const bool emitted = announce == Signals::Emitted;
    Run run;
    const int timeout = MacKernel::runTimeout();
    ProgramRun::Options options;
    options.waitMs = timeout;
    options.mode = QIODevice::ReadWrite;
    // Nothing is sent to the program: with its input closed, one that reads
    // it sees the end at once instead of waiting for ever.
    options.closeInput = true;
    // Bounded like every program run: taken from inside the system root,
    // in a process group of its own that is ended with the run, and at most
    // the first 64 KiB of each output stream kept.
    const ProgramRun::Result result = ProgramRun::run(QStringLiteral("orvel-mac-control"), arguments, options);
    const QString commandLine = QStringLiteral("%1 %2").arg(result.program, arguments.join(QLatin1Char(' ')));
    if (!result.started) {
        run.error = QObject::tr("%1 could not be started: %2").arg(commandLine, result.errorString);
        if (emitted)
            emit owner->error(run.error);
        return run;
    }
    if (!result.finished) {
        run.error
            = QObject::tr("%1 did not finish within %2 seconds and was stopped").arg(commandLine).arg(timeout / 1000.0);
        if (emitted)
            emit owner->error(run.error);
        return run;
    }

    if (result.succeeded()) {
        // fromUtf8(const char *) stops at the first NUL byte.
        const QString text = outputText(QString::fromUtf8(result.standardError.constData()), result.standardErrorCut);
        if (emitted && !text.isEmpty())
            emit owner->warning(text);
        run.ok = true;
        run.output = QString::fromUtf8(result.standardOutput);
        return run;
    }
    // A crash, or an exit code that says the program failed, even when it
    // printed nothing on standard error. The multi-argument arg() does not
    // look for markers in the texts it puts in, so program output cannot
    // garble the message.
    run.error = QObject::tr("%1 %2 returned %3:\n%4\n%5")
                    .arg(result.program, arguments.join(QLatin1Char(' ')), QString::number(result.exitCode),
                         outputText(QString::fromUtf8(result.standardOutput), result.standardOutputCut),
                         outputText(QString::fromUtf8(result.standardError), result.standardErrorCut));
    if (emitted)
        emit owner->error(run.error);
    return run;
}

void MacKernelPrivate::store(quint64 ticket, MacKernel::Status state, const QString &error, Signals announce)
{
    const QMutexLocker locker(&mutex);
    // A later operation's result is already in: this one is older news.
    if (ticket < storedTicket)
        return;
    storedTicket = ticket;
    QString description = statusText(state);
    if (state == MacKernel::Status::Error)
        description
            = description.arg(error.trimmed().toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")));
    if (state == status && description == statusDescription)
        return;

    // All members first, so a listener that asks the object from inside a
    // signal sees the new state whole; then the signals in their order.
    status = state;
    statusDescription = description;
    enabled = state == MacKernel::Status::Enabled || state == MacKernel::Status::WillBeEnabled;
    const bool flag = enabled;
    if (announce == Signals::Withheld)
        return;

    emit owner->statusChanged(state);
    emit owner->statusDescriptionChanged(description);
    emit owner->enabledChanged(flag); // also when the flag itself stayed the same
}

MacKernel::MacKernel()
    : d(std::make_unique<MacKernelPrivate>(this))
{
    qRegisterMetaType<Mac::MacKernel::Status>();
    // Whichever thread asks first, the object lives in the application's
    // thread, so that queued calls of its slots still run after a worker
    // thread that made it has ended.
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
}

MacKernel::~MacKernel() = default;

MacKernel *MacKernel::instance()
{
    // Made once, safely across threads, on first use; destroyed with the
    // statics of the library that holds it.
    static MacKernel kernel;
    return &kernel;
}

int MacKernel::runTimeout()
{
    const int ms = runTimeoutMs.load();
    return ms > 0 ? ms : ProgramRun::defaultWaitMs();
}

void MacKernel::setRunTimeout(int ms)
{
    runTimeoutMs.store(ms);
}

bool MacKernel::isEnabled() const
{
    d->loadOnce();
    const QMutexLocker locker(&d->mutex);
    return d->enabled;
}

MacKernel::Status MacKernel::status() const
{
    d->loadOnce();
    const QMutexLocker locker(&d->mutex);
    return d->status;
}

QString MacKernel::statusDescription() const
{
    d->loadOnce();
    const QMutexLocker locker(&d->mutex);
    return d->statusDescription;
}

void MacKernel::update()
{
    d->loadOnce();
    d->ask(MacKernelPrivate::Signals::Emitted);
}

void MacKernel::enable()
{
    if (status() == Status::WillBeEnabled) {
        emit warning(tr("MAC enabling already planned after reboot."));
        return;
    }
    const quint64 ticket = d->nextTicket();
    const MacKernelPrivate::Run run = d->runControl({QStringLiteral("enable")});
    if (!run.ok)
        d->store(ticket, Status::Error, run.error);
}

void MacKernel::disable()
{
    if (status() == Status::WillBeDisabled) {
        emit warning(tr("MAC disabling already planned after reboot."));
        return;
    }
    const quint64 ticket = d->nextTicket();
    const MacKernelPrivate::Run run = d->runControl({QStringLiteral("disable")});
    if (!run.ok)
        d->store(ticket, Status::Error, run.error);
}

} // namespace Mac

#include "mackernel.h"
#include "mackernel_p.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QProcess>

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
    }
    return QString();
}

} // namespace

QString MacKernelPrivate::runControl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("orvel-mac-control"), arguments, QIODevice::ReadWrite);
    // Nothing is sent to the program: with its input closed, one that reads
    // it sees the end at once instead of waiting for ever.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(-1);

    if (finished && process.exitStatus() == QProcess::NormalExit) {
        // fromUtf8(const char *) stops at the first NUL byte.
        const QString text = QString::fromUtf8(process.readAllStandardError().constData());
        if (!text.isEmpty())
            emit owner->warning(text);
    } else {
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        // The multi-argument arg() does not look for markers in the texts
        // it puts in, so program output cannot garble the message.
        emit owner->error(QObject::tr("%1 %2 returned %3:\n%4\n%5")
                              .arg(process.program(),
                                   process.arguments().join(QLatin1Char(' ')),
                                   QString::number(process.exitCode()),
                                   output, errors));
    }
    return QString::fromUtf8(process.readAllStandardOutput());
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
    update();
}

MacKernel::~MacKernel() = default;

MacKernel *MacKernel::instance()
{
    // Made once, safely across threads, on first use; destroyed with the
    // statics of the library that holds it.
    static MacKernel kernel;
    return &kernel;
}

bool MacKernel::isEnabled() const
{
    const QMutexLocker locker(&d->mutex);
    return d->enabled;
}

MacKernel::Status MacKernel::status() const
{
    const QMutexLocker locker(&d->mutex);
    return d->status;
}

QString MacKernel::statusDescription() const
{
    const QMutexLocker locker(&d->mutex);
    return d->statusDescription;
}

void MacKernel::update()
{
    const QMutexLocker locker(&d->mutex);
    const bool inactive = d->runControl({QStringLiteral("status")})
                              .contains(QObject::tr("INACTIVE"));
    const bool enable = d->runControl({QStringLiteral("is-enabled")})
                            .contains(QObject::tr("ENABLE"));
    const Status state = stateTable[inactive][enable];
    if (state == d->status)
        return;

    // All members first, so a listener that asks the object from inside a
    // signal sees the new state whole; then the signals in their order.
    d->status = state;
    d->statusDescription = statusText(state);
    d->enabled = state == Status::Enabled || state == Status::WillBeEnabled;
    const QString description = d->statusDescription;
    const bool enabled = d->enabled;

    emit statusChanged(state);
    emit statusDescriptionChanged(description);
    emit enabledChanged(enabled); // also when the flag itself stayed the same
}

void MacKernel::enable()
{
    const QMutexLocker locker(&d->mutex);
    if (d->status == Status::WillBeEnabled) {
        emit warning(tr("MAC enabling already planned after reboot."));
        return;
    }
    d->runControl({QStringLiteral("enable")});
}

void MacKernel::disable()
{
    const QMutexLocker locker(&d->mutex);
    if (d->status == Status::WillBeDisabled) {
        emit warning(tr("MAC disabling already planned after reboot."));
        return;
    }
    d->runControl({QStringLiteral("disable")});
}

} // namespace Mac

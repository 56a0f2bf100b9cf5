#include "mactasksupport.h"

#include "abstracttask.h"
#include "element.h"
#include "macelementdata.h"

#include "systemroot.h"

#include <QObject>
#include <QProcess>

#include <cerrno>
#include <cstring>

namespace MacTaskSupport {

std::uint64_t categoryMask(int value)
{
    const int bit = ((value % 64) + 64) % 64;
    return std::uint64_t(1) << bit;
}

QString internalError(const QString &callText, int error)
{
    char buffer[256];
    // The GNU strerror_r: thread-safe, returns the text (maybe not buffer).
    const char *text = strerror_r(error, buffer, sizeof buffer);
    return QObject::tr("Internal error: %1").arg(callText.arg(QString::fromLocal8Bit(text)));
}

QString undefinedTarget()
{
    return QObject::tr("Internal error: %1").arg(QObject::tr("undefined target"));
}

QString unloggedMessage()
{
    return QObject::tr("Failed to add audit record");
}

QString withUnloggedLine(const QString &message)
{
    return message + QLatin1Char('\n') + unloggedMessage();
}

void finish(AbstractTask *task, int status, const QString &message)
{
    task->setStatus(status);
    task->setMessage(message);
}

void runLabelsInit(AbstractTask *task)
{
    constexpr int finishTimeoutMs = 30000;
    const QString program = SystemRoot::path(QStringLiteral("/usr/sbin/qim-init-fs"));
    const QStringList arguments;

    // Made here without a parent and destroyed on return: a program still
    // running then is ended with it.
    QProcess process;
    process.start(program, arguments, QIODevice::ReadWrite);
    const bool finished = process.waitForFinished(finishTimeoutMs);
    if (!finished || process.exitStatus() != QProcess::NormalExit) {
        finish(task, TaskStatus::DoneWithWarning,
               QObject::tr("Process: \"%1 %2\". Error: %3.\n\"Not finished\"")
                   .arg(program, arguments.join(QLatin1Char(' ')), process.errorString()));
    }
    const int exitCode = process.exitCode();
    if (exitCode != 0) {
        QByteArray standardError = process.readAllStandardError();
        const int nul = standardError.indexOf('\0');
        if (nul >= 0)
            standardError.truncate(nul);
        finish(task, TaskStatus::DoneWithWarning,
               QObject::tr("Process: \"%1 %2\". Exit code: %3.\n\"%4\"")
                   .arg(program, arguments.join(QLatin1Char(' ')), QString::number(exitCode),
                        QString::fromLocal8Bit(standardError))
                   .trimmed());
    }
}

MacElementData *macData(const AbstractTask *task)
{
    return dynamic_cast<MacElementData *>(task->data());
}

void assignMacData(Element *element, const MacElementData &data)
{
    if (auto *current = dynamic_cast<MacElementData *>(element->elementData()))
        *current = data;
    else
        element->setElementData(data.clone());
    element->emitNodeDataChanged();
}

std::uint8_t levelByte(int value)
{
    return std::uint8_t(value);
}

bool encodeName(const QString &name, QByteArray *encoded)
{
    *encoded = name.toLocal8Bit();
    return !encoded->contains('\0');
}

QString decodeText(const char *text)
{
    return text ? QString::fromLocal8Bit(text) : QString();
}

namespace {

template <typename Entry, void (*Free)(Entry *)>
DbEntry<Entry, Free> newEntry(const QByteArray &name)
{
    DbEntry<Entry, Free> entry(static_cast<Entry *>(std::malloc(sizeof(Entry))));
    if (!entry) {
        errno = ENOMEM;
        return entry;
    }
    std::memset(entry.get(), 0, sizeof(Entry));
    entry->name = strdup(name.constData());
    if (!entry->name) {
        entry.reset();
        errno = ENOMEM;
    }
    return entry;
}

} // namespace

DbEntry<catent, freecatent_r> newCatEntry(const QByteArray &name, std::uint64_t mask)
{
    auto entry = newEntry<catent, freecatent_r>(name);
    if (entry)
        entry->mask = mask;
    return entry;
}

DbEntry<levent, freelevent_r> newLevEntry(const QByteArray &name, std::uint8_t level)
{
    auto entry = newEntry<levent, freelevent_r>(name);
    if (entry)
        entry->level = level;
    return entry;
}

} // namespace MacTaskSupport

#include "audittasksupport.h"

#include "abstracttask.h"
#include "auditelementdata.h"
#include "localnamedecoder.h"
#include "processaudit.h"
#include "systemroot.h"
#include "taskconventions.h"

#include <QFile>
#include <QObject>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace AuditTaskSupport {

bool daemonManagesSettings()
{
    QFile file(SystemRoot::path(QStringLiteral("/etc/audit/auditd.conf")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // More than any real auditd.conf; a larger file is read only this far.
    const QByteArray content = file.read(1024 * 1024);
    bool manages = false;
    for (QByteArray line : content.split('\n')) {
        const int comment = line.indexOf('#');
        if (comment >= 0)
            line.truncate(comment);
        const int equals = line.indexOf('=');
        if (equals < 0 || line.left(equals).trimmed() != "manage_velcor_settings")
            continue;
        const QByteArray value = line.mid(equals + 1).trimmed().toLower();
        manages = value == "yes" || value == "true" || value == "1";
    }
    return manages;
}

QString kindLetter(int kind)
{
    switch (kind) {
    case AUD_KIND_USER:
        return QStringLiteral("u");
    case AUD_KIND_GROUP:
        return QStringLiteral("g");
    default:
        return QStringLiteral("o");
    }
}

QString changeText(int kind, quint64 successMask, quint64 failureMask)
{
    const ProcessAudit *audit = ProcessAudit::instance();
    // The three-argument arg() fills all places in one pass, so a percent sign inside a mask text
    // is not taken for another place.
    return QStringLiteral("%1:%2:%3")
        .arg(kindLetter(kind), audit->auditToString(successMask), audit->auditToString(failureMask));
}

QString dropText(int kind)
{
    return QStringLiteral("%1:default").arg(kindLetter(kind));
}

QString callFailed(const QString &callText, int errorNumber)
{
    return TaskConventions::auditInternalError(callText.arg(TaskConventions::errorText(errorNumber)));
}

AuditElementData *targetData(AbstractTask *task)
{
    auto *data = dynamic_cast<AuditElementData *>(task->data());
    // The cast gives null both for a task without data and for data of another type.
    if (!data)
        TaskConventions::fail(task, TaskConventions::auditInternalError(QObject::tr("undefined target")));
    return data;
}

bool encodeName(const QString &name, QByteArray *encoded)
{
    *encoded = name.toLocal8Bit();
    // Decoding the bytes again shows any loss: where the encoding lacks a character, the name
    // comes back different, for example with a question mark, and is refused. An empty name
    // passes.
    return !encoded->contains('\0') && QString::fromLocal8Bit(*encoded) == name;
}

namespace {

std::unique_ptr<AuditElementData> entryData(const audent &entry, const LocalNameDecoder &names)
{
    auto data = std::make_unique<AuditElementData>(entry.name ? names.decode(entry.name, int(std::strlen(entry.name)))
                                                              : QString());
    data->setSuccessAudit(entry.success_mask);
    data->setFailAudit(entry.failure_mask);
    return data;
}

} // namespace

bool readEntries(AbstractTask *task, int kind, std::vector<std::unique_ptr<AuditElementData>> *entries)
{
    AudDb db(openauddb_r());
    if (!db) {
        // errno is saved first, because building the message and closing the handle may both
        // overwrite it.
        const int error = errno;
        TaskConventions::fail(task, callFailed(QObject::tr("openauddb_r() == 0\n%1"), error));
        return false;
    }
    if (setaudent_r(db.get(), kind) < 0) {
        const int error = errno;
        db.close();
        TaskConventions::fail(task, callFailed(QObject::tr("setaudent_r() < 0\n%1"), error));
        return false;
    }
    const LocalNameDecoder names;
    AudIteration iteration(db.get());
    // An entry lives for one round of the loop, so entryData() has to take its masks and decode
    // its name before it is freed.
    while (AudEntry entry{getaudent_r(db.get())})
        entries->push_back(entryData(*entry, names));
    // The walk works on the handle, so it ends while the handle is still open.
    iteration.end();
    db.close();
    return true;
}

bool readEntry(AbstractTask *task, int kind, AuditElementData *data)
{
    QByteArray name;
    const bool nameFits = encodeName(data->name(), &name);
    AudDb db(openauddb_r());
    if (!db) {
        const int error = errno;
        TaskConventions::fail(task, callFailed(QObject::tr("openauddb_r() == 0\n%1"), error));
        return false;
    }
    // A name the library cannot be given has no entry.
    AudEntry entry(nameFits ? getaudtype_r(db.get(), kind, name.constData()) : nullptr);
    if (entry) {
        data->setSuccessAudit(entry->success_mask);
        data->setFailAudit(entry->failure_mask);
    } else if (kind == AUD_KIND_USER || kind == AUD_KIND_GROUP) {
        data->setValid(false);
    }
    entry.reset();
    db.close();
    return true;
}

CallResult putEntry(int kind, const AuditElementData &data, QString *callText)
{
    CallResult call;
    AudDb db(openauddb_r());
    if (!db) {
        call.error = errno;
        *callText = QObject::tr("openauddb_r() == 0\n%1");
        return call;
    }
    call.opened = true;
    *callText = QObject::tr("putaudent_r() != 0\n%1");
    QByteArray name;
    if (!encodeName(data.name(), &name)) {
        // No put is made: result stays -1, so ok() is false, and EINVAL supplies the error text.
        call.error = EINVAL;
        return call;
    }
    audent entry;
    // Zeroing leaves no stray values in fields that are not set below. The name is a heap copy
    // owned by this function and freed after the put; an empty name goes in as a null pointer.
    std::memset(&entry, 0, sizeof entry);
    entry.kind = kind;
    entry.name = name.isEmpty() ? nullptr : strdup(name.constData());
    if (!name.isEmpty() && !entry.name) {
        call.error = ENOMEM;
        return call;
    }
    // The database keeps 32 bits of each mask.
    entry.success_mask = quint32(data.successAudit());
    // A mask of 0x100000001 is stored as 1, while changeText() logs the full value.
    entry.failure_mask = quint32(data.failAudit());
    call.result = putaudent_r(db.get(), &entry);
    // Taken before the close and the free, which may change errno; it has a meaning only when
    // result is not 0.
    call.error = errno;
    db.close();
    std::free(entry.name);
    return call;
}

CallResult removeEntry(int kind, const QString &name, QString *callText)
{
    CallResult call;
    AudDb db(openauddb_r());
    if (!db) {
        call.error = errno;
        *callText = QObject::tr("openauddb_r() == 0\n%1");
        return call;
    }
    // From here on a caller can tell an ENOENT of the removal from an ENOENT of the open.
    call.opened = true;
    *callText = QObject::tr("rmaudtype_r() != 0\n%1");
    QByteArray encoded;
    if (!encodeName(name, &encoded)) {
        call.error = EINVAL;
        return call;
    }
    call.result = rmaudtype_r(db.get(), kind, encoded.constData());
    call.error = errno;
    db.close();
    return call;
}

} // namespace AuditTaskSupport

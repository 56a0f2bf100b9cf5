#include "audittasksupport.h"

#include "abstracttask.h"
#include "auditelementdata.h"
#include "processaudit.h"
#include "taskconventions.h"

#include <QObject>
#include <QTextCodec>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace AuditTaskSupport {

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
    if (!data)
        TaskConventions::fail(task, TaskConventions::auditInternalError(QObject::tr("undefined target")));
    return data;
}

bool encodeName(const QString &name, QByteArray *encoded)
{
    *encoded = name.toLocal8Bit();
    return !encoded->contains('\0') && QString::fromLocal8Bit(*encoded) == name;
}

namespace {

// QTextCodec's MIB number of UTF-8.
constexpr int utf8Mib = 106;

// The name as QString::fromLocal8Bit() decodes it. An ASCII name under a
// UTF-8 locale is the same in Latin-1, which takes no codec: a list of
// 100,000 users spent a quarter of its read in the codec's set-up.
QString decodeName(const char *name, bool localeIsUtf8)
{
    const int size = int(std::strlen(name));
    if (localeIsUtf8) {
        bool ascii = true;
        for (int i = 0; i < size; ++i)
            ascii &= static_cast<unsigned char>(name[i]) < 0x80;
        if (ascii)
            return QString::fromLatin1(name, size);
    }
    return QString::fromLocal8Bit(name, size);
}

AuditElementData entryData(const audent &entry, bool localeIsUtf8)
{
    AuditElementData data(entry.name ? decodeName(entry.name, localeIsUtf8) : QString());
    data.setSuccessAudit(entry.success_mask);
    data.setFailAudit(entry.failure_mask);
    return data;
}

} // namespace

bool readEntries(AbstractTask *task, int kind, QList<AuditElementData> *entries)
{
    AudDb db(openauddb_r());
    if (!db) {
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
    const QTextCodec *locale = QTextCodec::codecForLocale();
    const bool localeIsUtf8 = locale && locale->mibEnum() == utf8Mib;
    AudIteration iteration(db.get());
    while (AudEntry entry{getaudent_r(db.get())})
        entries->append(entryData(*entry, localeIsUtf8));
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
        call.error = EINVAL;
        return call;
    }
    audent entry;
    std::memset(&entry, 0, sizeof entry);
    entry.kind = kind;
    entry.name = name.isEmpty() ? nullptr : strdup(name.constData());
    if (!name.isEmpty() && !entry.name) {
        call.error = ENOMEM;
        return call;
    }
    // The database keeps 32 bits of each mask.
    entry.success_mask = quint32(data.successAudit());
    entry.failure_mask = quint32(data.failAudit());
    call.result = putaudent_r(db.get(), &entry);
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

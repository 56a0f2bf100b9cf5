#include "capabilitiestasksupport.h"

#include "abstracttask.h"
#include "capabilitieselementdata.h"
#include "element.h"
#include "mlog.h"
#include "taskconventions.h"

#include <QObject>

#include <cerrno>

namespace CapabilitiesTaskSupport {

bool startIteration(AbstractTask *task, CapDb &db)
{
    db.reset(opencapdb_r());
    if (!db) {
        const int error = errno;
        TaskConventions::fail(task, TaskConventions::callFailed(QObject::tr("opencapdb_r() == 0\n%1"), error));
        return false;
    }
    if (setcapent_r(db.get()) < 0) {
        const int error = errno;
        db.reset();
        TaskConventions::fail(task, TaskConventions::callFailed(QObject::tr("setcapent_r() < 0\n%1"), error));
        return false;
    }
    return true;
}

bool encodeName(const QString &name, QByteArray *encoded)
{
    *encoded = name.toLocal8Bit();
    return !encoded->contains('\0');
}

QString decodeName(const char *name)
{
    return name ? QString::fromLocal8Bit(name) : QString();
}

QString writeRecordText(const CapabilitiesElementData &data)
{
    return QStringLiteral("u:l0x%1:v0x%2")
        .arg(QString::number(data.linuxCapabilities(), 16), QString::number(data.velcorCapabilities(), 16));
}

QString removeRecordText()
{
    return QStringLiteral("u:default");
}

void removeEntry(AbstractTask *task, const QString &name)
{
    CapDb db(opencapdb_r());
    if (!db) {
        const int error = errno;
        TaskConventions::fail(task, TaskConventions::callFailed(QObject::tr("opencapdb_r() == 0\n%1"), error));
        return;
    }
    QByteArray encoded;
    int result = -1;
    int error = EINVAL;
    if (encodeName(name, &encoded)) {
        result = rmcapnam_r(db.get(), encoded.isEmpty() ? nullptr : encoded.constData());
        error = errno;
    }
    db.reset();
    // ENOENT: the user had no entry; nothing changed, nothing to log.
    if (result != 0 && error == ENOENT) {
        task->setStatus(TaskStatus::Done);
        return;
    }
    TaskConventions::logAndDecide(task, MLog::Capabilities, result == 0,
                                  TaskConventions::callFailed(QObject::tr("rmcapnam_r() != 0\n%1"), error), name,
                                  removeRecordText());
}

void assignData(Element *element, const CapabilitiesElementData &data)
{
    if (auto *current = dynamic_cast<CapabilitiesElementData *>(element->elementData()))
        *current = data;
    else
        element->setElementData(data.clone());
    element->emitNodeDataChanged();
}

Element *findItem(const Element *list, const QString &name)
{
    for (TreeNode *child : list->childNodes()) {
        auto *item = qobject_cast<Element *>(child);
        if (item && item->title() == name)
            return item;
    }
    return nullptr;
}

} // namespace CapabilitiesTaskSupport

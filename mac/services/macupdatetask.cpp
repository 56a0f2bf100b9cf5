#include "macupdatetask.h"

#include "mackernel.h"
#include "serviceinfo.h"
#include "serviceregistry.h"
#include "taskconventions.h"

#include <QObject>

MacUpdateTask::MacUpdateTask(Element *element, const ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("MAC update"));
}

void MacUpdateTask::appendMessage(const QString &text)
{
    QString current = message();
    if (!current.isEmpty())
        current += QLatin1Char('\n');
    setMessage(current + text);
}

void MacUpdateTask::run()
{
    const ElementData *request = TaskConventions::targetData<ElementData>(this);
    if (!request) {
        UpdateTask::run();
        return;
    }

    bool failed = false;
    const Mac::ServiceInfoList entries = Mac::toServiceInfoList(request->property(QStringLiteral("Services")));
    for (const Mac::ServiceInfo &entry : entries) {
        Mac::Service *service = entry.hasError ? nullptr : Mac::ServiceRegistry::service(entry.name);
        if (!service || service->isMacEnabled() == entry.enabled)
            continue;
        service->setMacEnabled(entry.enabled);
        if (service->hasError()) {
            appendMessage(service->errorString());
            failed = true;
        }
    }

    const QVariantMap &properties = request->properties();
    const auto on = properties.constFind(QStringLiteral("on"));
    if (on != properties.constEnd()) {
        // Direct connections: the kernel emits in this thread.
        Mac::MacKernel *kernel = Mac::MacKernel::instance();
        const QMetaObject::Connection errors
            = QObject::connect(kernel, &Mac::MacKernel::error, [this, &failed](const QString &text) {
                  appendMessage(text);
                  failed = true;
              });
        const QMetaObject::Connection warnings
            = QObject::connect(kernel, &Mac::MacKernel::warning, [this](const QString &text) { appendMessage(text); });
        bool switchFailed = false;
        const QMetaObject::Connection switchErrors = QObject::connect(
            kernel, &Mac::MacKernel::error, [&switchFailed](const QString &) { switchFailed = true; });
        if (on->toBool())
            kernel->enable();
        else
            kernel->disable();
        QObject::disconnect(switchErrors);
        // After a failed switch the state object keeps its error state, which
        // the page shows (a fresh answer to "status" would hide it); the
        // page's next read asks again.
        if (!switchFailed)
            kernel->update();
        QObject::disconnect(errors);
        QObject::disconnect(warnings);
    }

    if (failed)
        setStatus(TaskStatus::Failed);
    else if (!message().isEmpty())
        setStatus(TaskStatus::DoneWithWarning);
    else
        setStatus(TaskStatus::Done);
    UpdateTask::run();
}

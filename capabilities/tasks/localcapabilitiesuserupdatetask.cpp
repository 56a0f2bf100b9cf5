#include "localcapabilitiesuserupdatetask.h"

#include "accountlock.h"
#include "capabilitiestasksupport.h"

#include "capabilitieselementdata.h"
#include "element.h"
#include "mlog.h"
#include "taskconventions.h"

#include <QObject>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace CapabilitiesTaskSupport;

LocalCapabilitiesUserUpdateTask::LocalCapabilitiesUserUpdateTask(Element *element, const ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update user capabilities"));
}

void LocalCapabilitiesUserUpdateTask::run()
{
    writeEntry();
    UpdateTask::run();
}

void LocalCapabilitiesUserUpdateTask::writeEntry()
{
    m_stored = false;
    const auto *user = TaskConventions::targetData<CapabilitiesElementData>(this);
    if (!user)
        return;
    // Held until the put returned: the account cannot go in between.
    const AccountLock account(AccountLock::User, user->name());
    if (!AccountLock::lockOrFail(this, account))
        return;
    CapDb db(opencapdb_r());
    if (!db) {
        const int error = errno;
        TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("opencapdb_r() == 0\n%1"), error));
        return;
    }
    QByteArray name;
    const bool nameFits = encodeName(user->name(), &name);
    capent entry;
    std::memset(&entry, 0, sizeof entry);
    // The database keeps the low 32 bits of the velcor set.
    entry.velcor_set = std::uint32_t(user->velcorCapabilities());
    entry.linux_set = user->linuxCapabilities();
    int result = -1;
    int error = EINVAL;
    if (nameFits) {
        entry.name = name.isEmpty() ? nullptr : strdup(name.constData());
        if (name.isEmpty() || entry.name) {
            result = putcapent_r(db.get(), &entry);
            error = errno;
        } else {
            error = ENOMEM;
        }
    }
    std::free(entry.name);
    // The record is written whatever the put did, with the sets as given.
    const bool recorded = MLog::instance()->writeUserLog(MLog::Capabilities, result == 0, user->name(),
                                                         writeRecordText(*user), QString());
    db.reset();
    m_stored = result == 0;
    // The put's call text stands alone, without "Internal error: %1".
    TaskConventions::decide(this, m_stored,
                            QObject::tr("putcapent_r() != 0\n%1").arg(TaskConventions::errorText(error)), recorded);
}

void LocalCapabilitiesUserUpdateTask::afterRun()
{
    Element *node = element();
    if (!node)
        return;
    const auto *user = dynamic_cast<const CapabilitiesElementData *>(data());
    if (!isParanoid() && status() != TaskStatus::Failed && user)
        assignData(node, *user);
    UpdateTask::afterRun();
}

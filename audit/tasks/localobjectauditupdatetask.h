#pragma once

#include "localauditobjectupdatetask.h"

#include "element.h"

#include <QPointer>

// Stores a user's or group's personal settings through its "Audit" node
// under the console's user or group. The after-run keeps the list of users
// (or groups) with personal settings in step, when it was read: the object's
// item is added, or its row updated, without reading the database again.
class LocalObjectAuditUpdateTask : public LocalAuditObjectUpdateTask
{
public:
    // list: the users or groups list; not owned.
    LocalObjectAuditUpdateTask(Element *element, const ElementData *data, Element *list, int kind,
                               const QString &description);

    void afterRun() override;

private:
    QPointer<Element> m_list;
};

// A user's "Audit" node ("LocalUserAudit"), kind 1, with the users list.
class LocalUserAuditUpdateTask : public LocalObjectAuditUpdateTask
{
public:
    LocalUserAuditUpdateTask(Element *element, const ElementData *data, Element *list);
};

// A group's "Audit" node ("LocalGroupAudit"), kind 2, with the groups list.
class LocalGroupAuditUpdateTask : public LocalObjectAuditUpdateTask
{
public:
    LocalGroupAuditUpdateTask(Element *element, const ElementData *data, Element *list);
};

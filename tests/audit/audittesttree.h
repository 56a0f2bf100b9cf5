#pragma once

#include "containerelement.h"
#include "module.h"
#include "ordinaryelement.h"
#include "testtasks.h"

#include <QList>
#include <QPointer>
#include <QStringList>

// A bare module with the nodes the audit tasks work on: the default
// settings' node, the users and groups lists, and a console user and group
// node with their "Audit" nodes. The module is the framework's own: the
// requests the after-runs send to it start nothing, and are collected.
class AuditTestTree : public QObject, public TestTasks
{
    Q_OBJECT
    // The nodes objectNode() made, deleted with the tree; first, so that it
    // is there when the members below are made.
    QList<QPointer<OrdinaryElement>> m_objectNodes;

public:
    explicit AuditTestTree(bool paranoid = false);
    ~AuditTestTree() override;

    Module module;
    OrdinaryElement *defaultNode;
    ContainerElement *users;
    ContainerElement *groups;
    OrdinaryElement *userNode;  // the console's user "alice"
    Element *userAudit;         // its "Audit" node
    OrdinaryElement *groupNode; // the console's group "auditors"
    Element *groupAudit;

    // The console's node of another user or group (owned by the tree).
    OrdinaryElement *objectNode(const QString &type, const QString &title);
    // A list item as a read makes it, appended to list.
    Element *addItem(ContainerElement *list, const QString &name, quint64 success, quint64 failure);

    // The requests the module's base saw: "<type> <code> <flag>".
    QStringList requests;
};

#pragma once

#include "audit.h"
#include "auditeventnode.h"

#include <QMutex>
#include <QVector>

#include <memory>

// The catalogue of process audit events that the users', groups' and default
// audit settings (libvelcor-aud masks of 32 bits) refer to, in groups for the
// editor's event tree. docs/audit.md lists it.
//
// events() and auditToString() may be called from any thread (tasks use
// them in their run()); auditRootNode() builds the tree on first use and
// belongs to the GUI thread.
class TESK_FRAMEWORK_EXPORT ProcessAudit : public Audit
{
public:
    struct Entry
    {
        int bit;                 // 0 to 31
        const char *name;        // short name, for texts; never translated
        const char *description; // translated in the context "ProcessAudit"
    };
    struct Group
    {
        const char *description; // translated in the context "ProcessAudit"
        QVector<Entry> entries;
    };

    // The process-wide catalogue, made on first use (from any thread).
    static ProcessAudit *instance();
    ~ProcessAudit() override;

    const QVector<Group> &groups() const { return m_groups; }
    // The bits that have an event.
    quint64 knownMask() const { return m_knownMask; }

    // The events in bit order, their texts translated at each call.
    QList<Event> events() const override;

    // The events as a tree for the editor: the top node, one node per group,
    // one node per event. The catalogue owns the nodes.
    AuditEventNode *auditRootNode() const;

private:
    ProcessAudit();

    QVector<Group> m_groups;
    quint64 m_knownMask = 0;
    mutable QMutex m_treeMutex;
    mutable std::unique_ptr<AuditEventNode> m_root;
};

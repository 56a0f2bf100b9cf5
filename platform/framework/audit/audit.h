#pragma once

#include "auditeventnode.h"
#include "framework_export.h"

#include <QMutex>
#include <QString>
#include <QVector>

#include <memory>

// A catalogue of audit events: each event is one bit of an audit mask, with
// a short fixed name (used in texts such as log records, never translated)
// and a description for the pages, grouped for the editor's event tree.
//
// auditToString() may be called from any thread (tasks use it in their
// run()); auditRootNode() builds the editor's tree on first use and belongs
// to the GUI thread.
class TESK_FRAMEWORK_EXPORT Audit
{
public:
    struct Event
    {
        int bit;                 // 0 to 63
        const char *name;        // short name, for texts
        const char *description; // translated in the context "Audit"
    };
    struct Group
    {
        const char *description; // translated in the context "Audit"
        QVector<Event> events;
    };

    // rootDescription: the text of the tree's top node (context "Audit").
    Audit(const char *rootDescription, const QVector<Group> &groups);
    virtual ~Audit();

    Audit(const Audit &) = delete;
    Audit &operator=(const Audit &) = delete;

    const QVector<Group> &groups() const { return m_groups; }
    // The bits that have an event.
    quint64 knownMask() const { return m_knownMask; }
    // The event of bit, null when the bit has none.
    const Event *event(int bit) const;

    // The mask as text: the names of its events in bit order joined by ",",
    // then the bits without an event as one "0x..." number; "none" for 0.
    // For example "open,exec" or "open,0x80000000".
    QString auditToString(unsigned long long mask) const;

    // The events as a tree for the editor: the top node, one node per group,
    // one node per event. The catalogue owns the nodes.
    AuditEventNode *auditRootNode() const;

private:
    const char *m_rootDescription;
    QVector<Group> m_groups;
    quint64 m_knownMask = 0;
    mutable QMutex m_treeMutex;
    mutable std::unique_ptr<AuditEventNode> m_root;
};

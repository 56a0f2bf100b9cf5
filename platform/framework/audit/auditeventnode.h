#pragma once

#include "treenode.h"

// A node of an audit event tree (ProcessAudit::auditRootNode()): an event,
// which is one bit of an audit mask, or a group of events.
class TESK_FRAMEWORK_EXPORT AuditEventNode : public TreeNode
{
    Q_OBJECT
public:
    // A group node (no bit) or, with bit 0 to 63, an event. description is
    // translated in the context "ProcessAudit" when shown.
    explicit AuditEventNode(const char *description, const char *name = nullptr, int bit = -1);
    ~AuditEventNode() override;

    bool isEvent() const { return m_bit >= 0; }
    int bit() const { return m_bit; }
    // The event's short name; empty for a group.
    QString name() const;
    // The translated description.
    QString text() const;
    // The bits of this event, or of every event below this group.
    quint64 mask() const;

    QString nodeName() const override { return name(); }

private:
    const char *m_description;
    const char *m_name;
    int m_bit;
};

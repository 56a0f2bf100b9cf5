/*
 * Turns the bit numbers kept in a tree of events into audit masks, a group's mask being gathered
 * from its children on each call.
 */
#include "auditeventnode.h"

#include <QCoreApplication>

// A bit outside 0 to 63 becomes -1, which keeps the shift in mask() defined.
AuditEventNode::AuditEventNode(const char *description, const char *name, int bit)
    : m_description(description)
    , m_name(name)
    , m_bit(bit >= 0 && bit < 64 ? bit : -1)
{
}

AuditEventNode::~AuditEventNode() = default;

QString AuditEventNode::name() const
{
    return m_name ? QString::fromLatin1(m_name) : QString();
}

QString AuditEventNode::text() const
{
    return QCoreApplication::translate("ProcessAudit", m_description);
}

quint64 AuditEventNode::mask() const
{
    if (isEvent())
        return quint64(1) << m_bit;
    quint64 result = 0;
    for (const TreeNode *child : childNodes()) {
        if (const auto *node = qobject_cast<const AuditEventNode *>(child))
            result |= node->mask();
    }
    return result;
}

/*
 * Turns a fixed catalogue of grouped events into mask texts and an editor tree. The constructor
 * gathers the events' bits in m_knownMask, which auditToString() uses to tell named bits from the
 * rest. The groups stay unchanged afterwards, so only the lazily built tree needs the mutex.
 */
#include "audit.h"

#include "auditeventnode.h"

#include <QStringList>

Audit::Audit(const char *rootDescription, const QVector<Group> &groups)
    : m_rootDescription(rootDescription)
    , m_groups(groups)
{
    for (const Group &group : m_groups) {
        for (const Event &event : group.events) {
            // A shift by 64 or more, or by a negative count, would be undefined.
            Q_ASSERT(event.bit >= 0 && event.bit < 64);
            m_knownMask |= quint64(1) << event.bit;
        }
    }
}

Audit::~Audit() = default;

const Audit::Event *Audit::event(int bit) const
{
    for (const Group &group : m_groups) {
        for (const Event &event : group.events) {
            if (event.bit == bit)
                return &event;
        }
    }
    return nullptr;
}

QString Audit::auditToString(unsigned long long mask) const
{
    if (mask == 0)
        return QStringLiteral("none");
    QStringList parts;
    for (int bit = 0; bit < 64; ++bit) {
        const quint64 value = quint64(1) << bit;
        if (!(mask & value) || !(m_knownMask & value))
            continue;
        if (const Event *named = event(bit))
            parts.append(QLatin1String(named->name));
    }
    // With events on bits 0 and 1 only, mask 0x13 gives their two names above and leaves 0x10
    // here.
    const quint64 unnamed = mask & ~m_knownMask;
    if (unnamed)
        parts.append(QStringLiteral("0x") + QString::number(unnamed, 16));
    return parts.join(QLatin1Char(','));
}

AuditEventNode *Audit::auditRootNode() const
{
    // Held across the test and the build, so that two first calls cannot both build a tree.
    QMutexLocker lock(&m_treeMutex);
    if (!m_root) {
        m_root = std::make_unique<AuditEventNode>(m_rootDescription);
        for (const Group &group : m_groups) {
            // Owned by their parent nodes (no Qt parent).
            auto *groupNode = new AuditEventNode(group.description);
            for (const Event &event : group.events)
                groupNode->append(new AuditEventNode(event.description, event.name, event.bit));
            m_root->append(groupNode);
        }
    }
    return m_root.get();
}

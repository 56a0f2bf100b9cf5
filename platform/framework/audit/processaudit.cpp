/*
 * Holds one fixed table of audit events and gives it out in two forms: a flat list sorted by bit
 * and a tree grouped for display. The constructor stores the table and folds its bits into one
 * mask; neither changes afterwards, so the list can be built without a lock. The tree is built
 * once on demand under a mutex and kept, its texts handed over untranslated, while the list
 * translates its descriptions anew at each call.
 */
#include "processaudit.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

const char rootDescription[] = QT_TRANSLATE_NOOP("ProcessAudit", "Process audit events");

// Bits 0 to 25; 26 to 31 are free for events still to come. A bit keeps its
// meaning for good: the stored settings are masks of these bits.
QVector<ProcessAudit::Group> processEvents()
{
    // The order here is the order of groups and events in the tree. The macro just marks the texts
    // for extraction, so the table holds source texts and does not depend on the language in use
    // when it is built.
    return {
        {QT_TRANSLATE_NOOP("ProcessAudit", "Files"),
         {{0, "open", QT_TRANSLATE_NOOP("ProcessAudit", "Open a file")},
          {1, "create", QT_TRANSLATE_NOOP("ProcessAudit", "Create a file or directory")},
          {2, "delete", QT_TRANSLATE_NOOP("ProcessAudit", "Delete a file or directory")},
          {3, "rename", QT_TRANSLATE_NOOP("ProcessAudit", "Rename or move a file")},
          {4, "chmod", QT_TRANSLATE_NOOP("ProcessAudit", "Change access rights")},
          {5, "chown", QT_TRANSLATE_NOOP("ProcessAudit", "Change the owner")},
          {6, "link", QT_TRANSLATE_NOOP("ProcessAudit", "Create a link")},
          {7, "xattr", QT_TRANSLATE_NOOP("ProcessAudit", "Change extended attributes")}}},
        {QT_TRANSLATE_NOOP("ProcessAudit", "Processes"),
         {{8, "exec", QT_TRANSLATE_NOOP("ProcessAudit", "Run a program")},
          {9, "fork", QT_TRANSLATE_NOOP("ProcessAudit", "Start a process")},
          {10, "exit", QT_TRANSLATE_NOOP("ProcessAudit", "End a process")},
          {11, "kill", QT_TRANSLATE_NOOP("ProcessAudit", "Send a signal")},
          {12, "setid", QT_TRANSLATE_NOOP("ProcessAudit", "Change the user or group identity")},
          {13, "ptrace", QT_TRANSLATE_NOOP("ProcessAudit", "Trace another process")}}},
        {QT_TRANSLATE_NOOP("ProcessAudit", "Privileges"),
         {{14, "cap", QT_TRANSLATE_NOOP("ProcessAudit", "Use a privilege")},
          {15, "maclabel", QT_TRANSLATE_NOOP("ProcessAudit", "Change a mandatory access label")},
          {16, "acl", QT_TRANSLATE_NOOP("ProcessAudit", "Change an access control list")}}},
        {QT_TRANSLATE_NOOP("ProcessAudit", "Network"),
         {{17, "socket", QT_TRANSLATE_NOOP("ProcessAudit", "Create a socket")},
          {18, "bind", QT_TRANSLATE_NOOP("ProcessAudit", "Bind a socket to an address")},
          {19, "connect", QT_TRANSLATE_NOOP("ProcessAudit", "Open a connection")},
          {20, "accept", QT_TRANSLATE_NOOP("ProcessAudit", "Accept a connection")}}},
        {QT_TRANSLATE_NOOP("ProcessAudit", "System"),
         {{21, "mount", QT_TRANSLATE_NOOP("ProcessAudit", "Mount or unmount a file system")},
          {22, "module", QT_TRANSLATE_NOOP("ProcessAudit", "Load or unload a kernel module")},
          {23, "time", QT_TRANSLATE_NOOP("ProcessAudit", "Change the system time")},
          {24, "reboot", QT_TRANSLATE_NOOP("ProcessAudit", "Reboot or halt the system")},
          {25, "ipc", QT_TRANSLATE_NOOP("ProcessAudit", "Use shared memory, semaphores or message queues")}}},
    };
}

} // namespace

ProcessAudit::ProcessAudit()
    : m_groups(processEvents())
{
    // Bits 0 to 25 give the mask 0x3ffffff. The 1 is widened before the shift, so bit 31 would
    // also stay a positive value.
    for (const Group &group : qAsConst(m_groups)) {
        for (const Entry &entry : group.entries)
            m_knownMask |= quint64(1) << entry.bit;
    }
}

ProcessAudit::~ProcessAudit() = default;

ProcessAudit *ProcessAudit::instance()
{
    // C++ constructs a local static once even when several threads arrive together; the others
    // wait until it is complete.
    static ProcessAudit catalogue;
    return &catalogue;
}

QList<Audit::Event> ProcessAudit::events() const
{
    QList<Event> result;
    for (const Group &group : m_groups) {
        for (const Entry &entry : group.entries) {
            // An Event carries its bit as a mask, not as a number: "exec", bit 8, becomes 0x100.
            result.append({quint64(1) << entry.bit, QLatin1String(entry.name),
                           QCoreApplication::translate("ProcessAudit", entry.description)});
        }
    }
    // The table is laid out by subject, so the promised bit order must not rest on that layout.
    std::sort(result.begin(), result.end(), [](const Event &a, const Event &b) { return a.bit < b.bit; });
    return result;
}

AuditEventNode *ProcessAudit::auditRootNode() const
{
    // The lock covers both the check and the build, so two first calls cannot make two trees. It
    // is released on return and does not guard later use of the nodes.
    QMutexLocker lock(&m_treeMutex);
    if (!m_root) {
        m_root = std::make_unique<AuditEventNode>(rootDescription);
        for (const Group &group : m_groups) {
            // Owned by their parent nodes (no Qt parent).
            auto *groupNode = new AuditEventNode(group.description);
            // A node takes the plain bit number, so "exec" passes 8 here, not the mask that
            // events() gives.
            for (const Entry &entry : group.entries)
                groupNode->append(new AuditEventNode(entry.description, entry.name, entry.bit));
            m_root->append(groupNode);
        }
    }
    return m_root.get();
}

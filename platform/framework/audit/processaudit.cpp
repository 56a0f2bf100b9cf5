#include "processaudit.h"

#include <QtGlobal>

namespace {

// Bits 0 to 25; 26 to 31 are free for events still to come. A bit keeps its
// meaning for good: the stored settings are masks of these bits.
QVector<Audit::Group> processEvents()
{
    return {
        {QT_TRANSLATE_NOOP("Audit", "Files"),
         {{0, "open", QT_TRANSLATE_NOOP("Audit", "Open a file")},
          {1, "create", QT_TRANSLATE_NOOP("Audit", "Create a file or directory")},
          {2, "delete", QT_TRANSLATE_NOOP("Audit", "Delete a file or directory")},
          {3, "rename", QT_TRANSLATE_NOOP("Audit", "Rename or move a file")},
          {4, "chmod", QT_TRANSLATE_NOOP("Audit", "Change access rights")},
          {5, "chown", QT_TRANSLATE_NOOP("Audit", "Change the owner")},
          {6, "link", QT_TRANSLATE_NOOP("Audit", "Create a link")},
          {7, "xattr", QT_TRANSLATE_NOOP("Audit", "Change extended attributes")}}},
        {QT_TRANSLATE_NOOP("Audit", "Processes"),
         {{8, "exec", QT_TRANSLATE_NOOP("Audit", "Run a program")},
          {9, "fork", QT_TRANSLATE_NOOP("Audit", "Start a process")},
          {10, "exit", QT_TRANSLATE_NOOP("Audit", "End a process")},
          {11, "kill", QT_TRANSLATE_NOOP("Audit", "Send a signal")},
          {12, "setid", QT_TRANSLATE_NOOP("Audit", "Change the user or group identity")},
          {13, "ptrace", QT_TRANSLATE_NOOP("Audit", "Trace another process")}}},
        {QT_TRANSLATE_NOOP("Audit", "Privileges"),
         {{14, "cap", QT_TRANSLATE_NOOP("Audit", "Use a privilege")},
          {15, "maclabel", QT_TRANSLATE_NOOP("Audit", "Change a mandatory access label")},
          {16, "acl", QT_TRANSLATE_NOOP("Audit", "Change an access control list")}}},
        {QT_TRANSLATE_NOOP("Audit", "Network"),
         {{17, "socket", QT_TRANSLATE_NOOP("Audit", "Create a socket")},
          {18, "bind", QT_TRANSLATE_NOOP("Audit", "Bind a socket to an address")},
          {19, "connect", QT_TRANSLATE_NOOP("Audit", "Open a connection")},
          {20, "accept", QT_TRANSLATE_NOOP("Audit", "Accept a connection")}}},
        {QT_TRANSLATE_NOOP("Audit", "System"),
         {{21, "mount", QT_TRANSLATE_NOOP("Audit", "Mount or unmount a file system")},
          {22, "module", QT_TRANSLATE_NOOP("Audit", "Load or unload a kernel module")},
          {23, "time", QT_TRANSLATE_NOOP("Audit", "Change the system time")},
          {24, "reboot", QT_TRANSLATE_NOOP("Audit", "Reboot or halt the system")},
          {25, "ipc", QT_TRANSLATE_NOOP("Audit", "Use shared memory, semaphores or message queues")}}},
    };
}

} // namespace

ProcessAudit::ProcessAudit()
    : Audit(QT_TRANSLATE_NOOP("Audit", "Process audit events"), processEvents())
{
}

ProcessAudit *ProcessAudit::instance()
{
    static ProcessAudit catalogue;
    return &catalogue;
}

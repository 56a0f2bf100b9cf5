#pragma once

#include "regexphandler.h"
#include "updatetask.h"

#include <QMap>
#include <QPair>
#include <QStringList>

class CleanMemoryElementData;
class DeviceRecord;

// Applies the clean-memory policy (code 64): one run of the secure deletion
// control program per changed file system, then the rewrite of the swap
// wiper's file. A successful update ends with status 3 and the notice that
// the changes take effect after the partitions are mounted again.
class LocalPolicyCleanMemoryUpdateTask : public UpdateTask
{
public:
    // Holds the changed rows in ascending order of their first fstab field
    // (then of their mount point); it is never applied to a file. Two lines
    // may share their first field ("/dev/sdf1 /a", "/dev/sdf1 /b"): each
    // is a row of its own.
    class FstabRewriterRegExpHandler : public RegExpHandler
    {
    public:
        using Key = QPair<QString, QString>; // fsSpec, mountPoint

        explicit FstabRewriterRegExpHandler(CleanMemoryElementData *data);
        bool handleRegExp(QByteArray *line) override;

        const QMap<Key, DeviceRecord *> &rows() const { return m_rows; }
        // A row the data holds twice (two fstab lines alike in both fields).
        const QList<DeviceRecord *> &repeated() const { return m_repeated; }

    private:
        CleanMemoryElementData *m_data;
        QMap<Key, DeviceRecord *> m_rows;
        QList<DeviceRecord *> m_repeated;
    };

    // Replaces the ENABLED and IGNORE lines of /etc/velcor/swap_wiper.conf
    // and appends those the file lacks.
    class SwapwiperRewriterRegExpHandler : public RegExpHandler
    {
    public:
        explicit SwapwiperRewriterRegExpHandler(CleanMemoryElementData *data);
        bool handleRegExp(QByteArray *line) override;
        bool finalHandleRegExp(QByteArray *text) override;

        // Whether the lines seen so far, and the text finalHandleRegExp()
        // gave, change the file.
        bool changesFile() const { return m_changes; }

    private:
        enum Written { EnabledWritten = 1, IgnoreWritten = 2 };
        QByteArray enabledLine() const;
        QByteArray ignoreLine() const;

        CleanMemoryElementData *m_data;
        int m_written = 0;
        bool m_changes = false;
    };

    LocalPolicyCleanMemoryUpdateTask(Element *element, const ElementData *data);
    ~LocalPolicyCleanMemoryUpdateTask() override;

    void run() override;

    // How long one run of the control program may take (30000 ms, or
    // TESK_PROGRAM_WAIT_MS).
    int programWaitMs() const { return m_programWaitMs; }
    void setProgramWaitMs(int ms) { m_programWaitMs = ms; }

    // The control program's system path.
    static QString controlProgram();

private:
    // Runs the control program for every row of the rewriter, in its order;
    // stops at the first run that fails, with its text in *failure.
    bool applySecdelChanges(const FstabRewriterRegExpHandler &rewriter, QString *failure);
    // Why the rows cannot be applied as they stand, before anything runs: a
    // clean type or count the control program does not take, or a mount
    // point that does not name exactly one line of /etc/fstab (the program
    // changes every line of its mount point). Empty when they can.
    static QString refusal(const FstabRewriterRegExpHandler &rewriter);
    // One run (ProgramRun: inside the root, bounded output, its process
    // group ended): true when it finished in time with exit code 0.
    bool runSecdelControl(const QStringList &arguments, QString *failure);

    int m_programWaitMs;
};

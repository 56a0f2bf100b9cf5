#pragma once

#include "readpropertyheavytask.h"
#include "regexphandler.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <memory>

class CleanMemoryElementData;

// Reads the clean-memory policy (code 32): the secure-deletion options of
// /etc/fstab and the swap wiper's settings, resolves the devices that fstab
// names by label or UUID, and lists the swap devices for the page.
class LocalPolicyCleanMemoryReadTask : public ReadPropertyHeavyTask
{
public:
    using DiskLinkMap = QHash<QString, QString>;

    // One DeviceRecord per fstab line of a file system of the types the
    // pattern knows; the first fields of swap lines go to fstabSwaps.
    class FstabReaderRegExpHandler : public RegExpHandler
    {
    public:
        explicit FstabReaderRegExpHandler(CleanMemoryElementData *data);
        bool handleRegExp(QByteArray *line) override;
        QuickMatch quickMatch(const QByteArray &line, Spans *spans) const override;

    private:
        CleanMemoryElementData *m_data;
    };

    // ENABLED and IGNORE of /etc/velcor/swap_wiper.conf.
    class SwapwiperReaderRegExpHandler : public RegExpHandler
    {
    public:
        explicit SwapwiperReaderRegExpHandler(CleanMemoryElementData *data);
        bool handleRegExp(QByteArray *line) override;

    private:
        CleanMemoryElementData *m_data;
    };

    explicit LocalPolicyCleanMemoryReadTask(Element *element);
    ~LocalPolicyCleanMemoryReadTask() override;

    void run() override;

    // The fstab pattern's answer for a line of printable ASCII, blanks and
    // tabs (fields split at blanks, the third one of the pattern's types),
    // as FstabReaderRegExpHandler's quick match; Unknown for a line with
    // any other byte, whose blanks and "." only the pattern knows.
    static RegExpHandler::QuickMatch matchFstabLine(const QByteArray &line, RegExpHandler::Spans *spans);

    // Fills map from the links in the system directory (/dev/disk/by-label
    // or /dev/disk/by-uuid): the whole entry name, so that a label with a
    // dot is found, to the system path of the link's target ("/dev/sda2",
    // also under a system root). A missing directory adds its line to
    // *errorText and leaves the map empty.
    static void readDiskLinks(const QString &directory, DiskLinkMap *map, QString *errorText);

    // The values of the swap wiper's keys as the wiper reads them: ENABLED
    // is on for "Y" or "y" (blanks and a carriage return after it do not
    // count); IGNORE is the names between blanks, double quotes dropped.
    static bool readsEnabled(const QString &value);
    static QSet<QString> readsIgnored(const QString &value);

    static const QString fstabPattern;
    static const QString optionPattern;
    static const QString swapwiperPattern;

private:
    // The device of a LABEL=, UUID=, PARTUUID= or PARTLABEL= form (escapes
    // and quotes as fstab takes them, FstabField), or fsSpec itself; a null
    // string when the link folder has no such name.
    QString resolve(const QString &fsSpec, QString *errorText);

    // Marks the rows whose mount point other lines of fstab have too (of
    // any type): the control program, given the mount point, would change
    // them all.
    static void markSharedMountPoints(CleanMemoryElementData *memory);

    class LinkFolder;
    // By folder: opened at the first name of their kind, closed at the end
    // of run().
    std::map<QString, std::unique_ptr<LinkFolder>> m_folders;
};

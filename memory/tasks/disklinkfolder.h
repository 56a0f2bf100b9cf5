#pragma once

#include "disklinktargets.h"

#include <QHash>
#include <QString>

// A udev link folder as the read looks the names of fstab up in it: each
// name with a readlinkat() of its own, so that the folder is neither listed
// nor held in a map. The names of a folder are decoded as QFile does; where
// that may lose bytes (a name the decoding replaced characters of, a
// leading byte order mark) or the encoding is not UTF-8, the names are
// looked up in the folder's map (readLinks()) instead.
class DiskLinkFolder
{
public:
    // From a link's name (the whole entry name, so that a label with a dot
    // is found) to the system path of its target.
    using Map = QHash<QString, QString>;

    // Opens the system directory (/dev/disk/by-label, by-uuid, by-partuuid
    // or by-partlabel); one that is missing adds its line to *errorText.
    DiskLinkFolder(const QString &directory, QString *errorText);
    ~DiskLinkFolder();
    DiskLinkFolder(const DiskLinkFolder &) = delete;
    DiskLinkFolder &operator=(const DiskLinkFolder &) = delete;

    // The device of the link name; a null string when there is none.
    QString device(const QString &name);

    // Fills map from the links in the system directory: the whole entry
    // name to the system path of the link's target ("/dev/sda2", also
    // under a system root). A missing directory adds its line to
    // *errorText and leaves the map empty.
    static void readLinks(const QString &directory, Map *map, QString *errorText);

private:
    QString m_directory;
    QString m_path;
    DiskLinkTargets m_targets;
    int m_fd;
    bool m_utf8;
    Map m_map;
    bool m_mapRead = false;
};

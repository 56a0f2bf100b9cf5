#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// A field of /etc/fstab as fstab(5) spells it: a blank, a tab, a line feed
// or a backslash written as an octal escape ("\040"), and a source in the
// LABEL=, UUID=, PARTUUID= and PARTLABEL= forms, its value possibly in
// double quotes (as libmount reads them).
//
// The rows keep a field as fstab spells it, so that it goes back to the
// control program byte for byte; a field whose bytes the locale cannot
// decode is spelled with octal escapes for those bytes (which fstab reads
// the same), as text cannot hold them.
class FstabField
{
public:
    // The field's bytes with its octal escapes decoded.
    static QByteArray decoded(const QByteArray &spelled);
    static QByteArray decoded(const QString &spelled);
    // The text of raw field bytes: decoded as the locale does, or, where
    // that would lose bytes, ASCII with every other byte as an escape.
    static QString spelling(const QByteArray &field);
    // The field as the page shows it: escapes decoded, unless the bytes
    // are no text in the locale's encoding (then as spelled).
    static QString shown(const QString &spelled);

    // The fields of an fstab line as mount and the control program split
    // it (at blanks and tabs); a line whose first field starts with "#" has
    // none.
    static QList<QByteArray> fields(const QByteArray &line);
    // How many lines of fstab the control program changes for each mount
    // point (escapes decoded, as the program compares them): the lines of
    // the mount point that are no swap lines, of any file system type.
    static QHash<QByteArray, int> linesPerMountPoint(const QByteArray &fstab);

    // The link folder and the link name under which udev lists the device
    // a source names ("LABEL=my\040disk": /dev/disk/by-label, "my\x20disk"),
    // and the name as it stands without udev's escapes (for links made by
    // hand); false for a source in none of the four forms (a device path).
    static bool linkOf(const QString &source, QString *folder, QString *name, QString *plainName = nullptr);
};

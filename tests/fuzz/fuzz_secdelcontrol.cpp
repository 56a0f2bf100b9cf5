// The secure deletion control program's fstab edit: for any file and any
// of its mount points, switching the option changes the options field of
// that mount point's lines only, leaves every other byte in place, and
// leaves a field that mount reads as options (not empty, no empty option,
// no "secdel" but the one given). The first input byte picks the command
// (its low two bits: disable, secdel, secdelrnd) and the line whose mount
// point is switched (the rest of the byte); the rest is the fstab.

#include "fuzzroot.h"

#include "secdeledit.h"

#include <QList>

#include <algorithm>
#include <cstdint>

namespace {

struct Fields
{
    QList<int> starts;
    QList<int> ends;
};

// The first four fields of line, split at blanks and tabs as the program
// splits them; a comment has none.
Fields fieldsOf(const QByteArray &line)
{
    Fields fields;
    int at = 0;
    while (fields.starts.size() < 4) {
        while (at < line.size() && (line.at(at) == ' ' || line.at(at) == '\t'))
            ++at;
        if (at == line.size() || (fields.starts.isEmpty() && line.at(at) == '#'))
            break;
        fields.starts.append(at);
        while (at < line.size() && line.at(at) != ' ' && line.at(at) != '\t')
            ++at;
        fields.ends.append(at);
    }
    return fields;
}

QByteArray field(const QByteArray &line, const Fields &fields, int n)
{
    return line.mid(fields.starts.at(n), fields.ends.at(n) - fields.starts.at(n));
}

bool isEdited(const QByteArray &line, const QByteArray &mountPoint)
{
    const Fields fields = fieldsOf(line);
    if (fields.starts.size() < 3 || field(line, fields, 2) == "swap")
        return false;
    const QByteArray mount = field(line, fields, 1);
    return secdel_same_mount_point(mount.constData(), size_t(mount.size()), mountPoint.constData());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const QByteArray fstab = input.mid(1);
    const int command = data[0] & 3;
    const QByteArray option = command == 1   ? QByteArray("secdel=3")
                              : command == 2 ? QByteArray("secdelrnd=12")
                                             : QByteArray();
    const QList<QByteArray> lines = fstab.split('\n');

    // A mount point of the file, as the program takes it (no NUL, blank or
    // control byte); else one that no line has.
    QByteArray mountPoint = "/nowhere";
    const QByteArray &picked = lines.at((data[0] >> 2) % lines.size());
    const Fields pickedFields = fieldsOf(picked);
    if (pickedFields.starts.size() >= 2) {
        const QByteArray mount = field(picked, pickedFields, 1);
        if (std::all_of(mount.cbegin(), mount.cend(), [](char c) { return uchar(c) > ' ' && uchar(c) != 0x7f; }))
            mountPoint = mount;
    }

    secdel_buffer out = {};
    int matched = -1;
    if (secdel_edit(fstab.constData(), size_t(fstab.size()), mountPoint.constData(),
                    option.isEmpty() ? nullptr : option.constData(), &out, &matched)
        != 0)
        FuzzRoot::fail("the edit failed", input);
    const QByteArray edited(out.data ? out.data : "", int(out.size));
    secdel_buffer_free(&out);

    const QList<QByteArray> editedLines = edited.split('\n');
    if (editedLines.size() != lines.size())
        FuzzRoot::fail("the edit changed the number of lines", input);
    int changed = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &before = lines.at(i);
        const QByteArray &after = editedLines.at(i);
        if (!isEdited(before, mountPoint)) {
            if (before != after)
                FuzzRoot::fail("a line of another mount point changed", input);
            continue;
        }
        ++changed;
        const Fields was = fieldsOf(before);
        const Fields is = fieldsOf(after);
        if (is.starts.size() < 4)
            FuzzRoot::fail("an edited line has no options field", input);
        // Everything before the options field, and after it, stays.
        const int optionsAt = was.starts.size() == 4 ? was.starts.at(3) : was.ends.at(2);
        const int optionsEnd = was.starts.size() == 4 ? was.ends.at(3) : was.ends.at(2);
        if (after.left(is.starts.at(3)).left(optionsAt) != before.left(optionsAt)
            || after.mid(is.ends.at(3)) != before.mid(optionsEnd))
            FuzzRoot::fail("an edited line changed outside its options", input);
        const QList<QByteArray> options = field(after, is, 3).split(',');
        for (int k = 0; k < options.size(); ++k) {
            const QByteArray &part = options.at(k);
            if (part.isEmpty())
                FuzzRoot::fail("an edited line has an empty option", input);
            const bool last = k == options.size() - 1;
            if (part.contains("secdel") && !(last && !option.isEmpty() && part == option))
                FuzzRoot::fail("an edited line keeps a secdel option", input);
        }
        if (!option.isEmpty() && options.last() != option)
            FuzzRoot::fail("an enabled line lacks its option", input);
    }
    if (changed != matched)
        FuzzRoot::fail("the edit counts other lines than it changed", input);
    return 0;
}

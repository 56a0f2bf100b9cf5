#include "fstabreaderregexphandler.h"

#include "cleanmemoryelementdata.h"
#include "devicerecord.h"
#include "fstabfield.h"
#include "fstablinematcher.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

const QString FstabReaderRegExpHandler::pattern
    = QStringLiteral("\\s*(\\S+)\\s+(\\S+)\\s+(ext[2-4]|xfs|auto|swap)\\s+(\\S+)(.*)");
const QString FstabReaderRegExpHandler::optionPattern = QStringLiteral("(secdel(?:rnd)?)=?(\\d*)");

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

FstabReaderRegExpHandler::FstabReaderRegExpHandler(CleanMemoryElementData *data)
    : RegExpHandler(pattern)
    , m_data(data)
{
}

RegExpHandler::QuickMatch FstabReaderRegExpHandler::quickMatch(const QByteArray &line, Spans *spans) const
{
    return FstabLineMatcher::match(line, spans);
}

bool FstabReaderRegExpHandler::handleRegExp(QByteArray *line)
{
    // A field whose bytes the locale cannot decode keeps them, spelled
    // with escapes (FstabField): the mount point goes back to the control
    // program as fstab has it.
    QString fsSpec = cap(1);
    QString mountPoint = cap(2);
    if (std::any_of(line->cbegin(), line->cend(), [](char c) { return uchar(c) >= 0x80; })) {
        const QList<QByteArray> fields = FstabField::fields(*line);
        if (fields.size() >= 2 && QString::fromLocal8Bit(fields.at(0)) == fsSpec
            && QString::fromLocal8Bit(fields.at(1)) == mountPoint) {
            fsSpec = FstabField::spelling(fields.at(0));
            mountPoint = FstabField::spelling(fields.at(1));
        }
    }
    const QStringView type = capView(3);
    if (type.startsWith(QLatin1String("swap"))) {
        m_data->fstabSwaps.insert(fsSpec);
        return true;
    }
    auto *record = new DeviceRecord;
    record->fsSpec = fsSpec;
    record->mountPoint = mountPoint;
    // One shared text for each of the few types.
    static const QString types[] = {QStringLiteral("ext2"), QStringLiteral("ext3"), QStringLiteral("ext4"),
                                    QStringLiteral("xfs"), QStringLiteral("auto")};
    const auto known
        = std::find_if(std::begin(types), std::end(types), [type](const QString &name) { return type == name; });
    record->fsType = known != std::end(types) ? *known : type.toString();

    // Searched anywhere in each option (QRegExp syntax, as the fstab
    // pattern; matching is reentrant, so reads may share it).
    static const QRegularExpression option(optionPattern, QRegularExpression::UseUnicodePropertiesOption);
    const QStringView options = capView(4);
    // The pattern needs the word; most lines have none.
    int from = options.indexOf(QLatin1String("secdel"));
    while (from >= 0) {
        // The option holding the word: from the comma before it to the next.
        const int begin = options.lastIndexOf(QLatin1Char(','), from) + 1;
        int end = options.indexOf(QLatin1Char(','), from);
        if (end < 0)
            end = options.size();
        const QStringView text = options.mid(begin, end - begin);
        bool random = false;
        // No digits, "0" or a number too large for an int all read as 0.
        int count = 0;
        if (isAscii(text)) {
            // What the pattern takes from the word on, where \d is 0 to 9.
            int at = from - begin + 6;
            random = text.mid(at, 3) == QLatin1String("rnd");
            at += random ? 3 : 0;
            at += at < text.size() && text.at(at) == QLatin1Char('=') ? 1 : 0;
            int last = at;
            while (last < text.size() && text.at(last).unicode() >= '0' && text.at(last).unicode() <= '9')
                ++last;
            count = text.mid(at, last - at).toInt();
        } else {
            const QRegularExpressionMatch found = option.match(text.toString());
            if (!found.hasMatch()) {
                from = options.indexOf(QLatin1String("secdel"), end);
                continue;
            }
            random = found.capturedView(1) != QLatin1String("secdel");
            count = found.capturedView(2).toInt();
        }
        record->cleanType = random ? DeviceRecord::CleanRandom : DeviceRecord::CleanSignature;
        // A cleaned file system is cleaned at least once.
        record->cleanCount = count > 0 ? count : 1;
        break;
    }
    m_data->records.append(record);
    return true;
}

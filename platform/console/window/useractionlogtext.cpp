/*
 * Translates the compact setting texts of the log into sentences. describe() picks a reader by
 * record type; each reader first compares the text with its removal marker, then matches it
 * against a pattern for the whole text, and last turns the captured parts into words with shared
 * helpers for masks, events and expressions. An empty result means the text could not be read, and
 * the caller falls back to the stored text. Nothing is kept between calls but the patterns, each
 * built at its first use.
 */
#include "useractionlogtext.h"

#include "capabilitynames.h"
#include "fileaudit.h"
#include "mlog.h"
#include "processaudit.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// "0x..." (lower or upper case hex digits) as a number.
bool hexNumber(const QString &text, quint64 *value)
{
    // At least one digit must follow the prefix. The conversion also fails for a value over 64
    // bits, so callers have to check the result even after a pattern has accepted the digits.
    if (!text.startsWith(QLatin1String("0x")) || text.size() < 3)
        return false;
    bool ok = false;
    *value = text.mid(2).toULongLong(&ok, 16);
    return ok;
}

QList<int> bitsOf(quint64 mask)
{
    QList<int> bits;
    for (int bit = 0; bit < 64; ++bit) {
        // The 1 is widened first, because shifting an int by 32 or more is undefined. 0x5 gives
        // bits 0 and 2, lowest first.
        if (mask & (quint64(1) << bit))
            bits.append(bit);
    }
    return bits;
}

QString joined(const QStringList &items)
{
    return items.isEmpty() ? UserActionLogText::tr("none") : items.join(QStringLiteral(", "));
}

// "open,create,0x400" (Audit::auditToString) as the events' texts; false
// for a name the catalogue does not have.
bool eventTexts(const Audit &audit, const QString &names, QString *texts)
{
    const QList<Audit::Event> events = audit.events();
    QStringList result;
    for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        quint64 bits = 0;
        const auto event
            = std::find_if(events.cbegin(), events.cend(), [&name](const Audit::Event &e) { return e.name == name; });
        // The catalogue is tried first; only a name it lacks is read as a number. 0x400 has bit 10
        // set and becomes "event bit 10".
        if (event != events.cend()) {
            result.append(event->text);
        } else if (hexNumber(name, &bits)) {
            for (const int bit : bitsOf(bits))
                result.append(UserActionLogText::tr("event bit %1").arg(bit));
        } else {
            // One unknown name rejects the whole list, and *texts stays as it was.
            return false;
        }
    }
    *texts = joined(result);
    return true;
}

QString categoriesText(quint64 mask)
{
    if (!mask)
        return UserActionLogText::tr("no categories");
    QStringList digits;
    for (const int bit : bitsOf(mask))
        digits.append(QString::number(bit));
    return UserActionLogText::tr("categories %1").arg(digits.join(QStringLiteral(", ")));
}

QString stateText(const QString &token)
{
    return token == QLatin1String("on") ? UserActionLogText::tr("Enabled") : UserActionLogText::tr("Disabled");
}

// Expressions joined with ";" by the device tasks. Each ends with a quoted
// value, so a ";" after a quote is the separator.
QString expressionsText(const QString &joinedExpressions)
{
    if (joinedExpressions.isEmpty())
        return UserActionLogText::tr("no expressions");
    // The look-behind checks the quote without consuming it: a="x;y";b="z" splits into a="x;y" and
    // b="z", as the first ";" follows a y.
    static const QRegularExpression separator(QStringLiteral("(?<=\");"));
    return UserActionLogText::tr("expressions: %1")
        .arg(joinedExpressions.split(separator, Qt::SkipEmptyParts).join(QStringLiteral("; ")));
}

// A pattern that must match the whole text.
QRegularExpression whole(const char *pattern)
{
    // Without the anchors a form found inside a longer text would match and the rest be dropped
    // silently. A pattern with alternatives has to group them, or each anchor would bind to one
    // alternative only.
    return QRegularExpression(QLatin1Char('^') + QLatin1String(pattern) + QLatin1Char('$'));
}

bool matches(const QRegularExpression &expression, const QString &text, QStringList *captures)
{
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch())
        return false;
    *captures = match.capturedTexts();
    return true;
}

// "minLevel:maxLevel:0xminCategories:0xmaxCategories"; "-:-:-:-" removed.
QString macLabel(const QString &stored)
{
    if (stored == QLatin1String("-:-:-:-"))
        return UserActionLogText::tr("Personal label removed");
    static const QRegularExpression form = whole("(\\d+):(\\d+):(0x[0-9a-fA-F]+):(0x[0-9a-fA-F]+)");
    QStringList part;
    if (!matches(form, stored, &part))
        return QString();
    quint64 minimum = 0;
    quint64 maximum = 0;
    if (!hexNumber(part.at(3), &minimum) || !hexNumber(part.at(4), &maximum))
        return QString();
    // "0:3:0x0:0x5" reads as minimum level 0 with no categories and maximum level 3 with
    // categories 0, 2, the bits set in 0x5.
    return UserActionLogText::tr("Minimum: level %1, %2; maximum: level %3, %4")
        .arg(part.at(1), categoriesText(minimum), part.at(2), categoriesText(maximum));
}

// "0:level"; "-:-" removed.
QString integrityLevel(const QString &stored)
{
    if (stored == QLatin1String("-:-"))
        return UserActionLogText::tr("Personal integrity level removed");
    static const QRegularExpression form = whole("0:(\\d+)");
    QStringList part;
    if (!matches(form, stored, &part))
        return QString();
    return UserActionLogText::tr("Maximum integrity level %1").arg(part.at(1));
}

QString auditKind(const QString &letter)
{
    if (letter == QLatin1String("u"))
        return UserActionLogText::tr("User's personal settings");
    if (letter == QLatin1String("g"))
        return UserActionLogText::tr("Group's personal settings");
    // Only "o" gets here, since the patterns in auditSettings() admit no letters but u, g and o.
    return UserActionLogText::tr("Default settings");
}

// "kind:successEvents:failureEvents"; "kind:default" dropped.
QString auditSettings(const QString &stored)
{
    static const QRegularExpression dropped = whole("([ugo]):default");
    static const QRegularExpression changed = whole("([ugo]):([^:]*):([^:]*)");
    QStringList part;
    if (matches(dropped, stored, &part)) {
        // Dropping the defaults themselves must not claim that the defaults now apply, so "o" has
        // a sentence of its own.
        return part.at(1) == QLatin1String("o")
                   ? UserActionLogText::tr("Default settings removed")
                   : UserActionLogText::tr("%1 removed; the default settings apply").arg(auditKind(part.at(1)));
    }
    // This form has two colons and the one above only one, so no text fits both. Either event list
    // may be empty: "u::" reads as none for success and for failure.
    if (!matches(changed, stored, &part))
        return QString();
    const ProcessAudit *audit = ProcessAudit::instance();
    QString success;
    QString failure;
    if (!eventTexts(*audit, part.at(2), &success) || !eventTexts(*audit, part.at(3), &failure))
        return QString();
    return UserActionLogText::tr("%1 \u2014 success: %2; failure: %3").arg(auditKind(part.at(1)), success, failure);
}

QString capabilityNames(const QList<CapabilityNames::Capability> &known, quint64 mask)
{
    QStringList names;
    for (const int bit : bitsOf(mask)) {
        const auto capability = std::find_if(known.cbegin(), known.cend(),
                                             [bit](const CapabilityNames::Capability &c) { return c.bit == bit; });
        // A bit without a known name is listed by its number, so no set bit goes unmentioned.
        names.append(capability != known.cend() ? capability->name : UserActionLogText::tr("bit %1").arg(bit));
    }
    return joined(names);
}

// "u:l0xLINUX:v0xVELCOR"; "u:default" removed.
QString capabilities(const QString &stored)
{
    if (stored == QLatin1String("u:default"))
        return UserActionLogText::tr("Personal capabilities removed");
    // Two zero masks are a setting, not a removal: "u:l0x0:v0x0" lists none for both sets.
    static const QRegularExpression form = whole("u:l(0x[0-9a-fA-F]+):v(0x[0-9a-fA-F]+)");
    QStringList part;
    if (!matches(form, stored, &part))
        return QString();
    quint64 linuxSet = 0;
    quint64 velcorSet = 0;
    if (!hexNumber(part.at(1), &linuxSet) || !hexNumber(part.at(2), &velcorSet))
        return QString();
    return UserActionLogText::tr("Linux: %1; velcor: %2")
        .arg(capabilityNames(CapabilityNames::linuxCapabilities(), linuxSet),
             capabilityNames(CapabilityNames::velcorCapabilities(), velcorSet));
}

// "on|off [expressions]"; "off []" is also what a removal writes.
QString deviceRule(const QString &stored)
{
    // Tested first because the pattern below fits this text as well and would give "Disabled; no
    // expressions".
    if (stored == QLatin1String("off []"))
        return UserActionLogText::tr("Removed, or disabled with no expressions");
    static const QRegularExpression form = whole("(on|off) \\[(.*)\\]");
    QStringList part;
    if (!matches(form, stored, &part))
        return QString();
    return stateText(part.at(1)) + QStringLiteral("; ") + expressionsText(part.at(2));
}

// "on|off level:0xcategories user:group:mode [expressions] success:failure
// [rules]", the audit masks by file event name.
QString deviceRecord(const QString &stored)
{
    // The mode is empty here, while the pattern below wants at least one octal digit, so this text
    // has to be compared on its own.
    if (stored == QLatin1String("off 0:0x0 :: [] : []"))
        return UserActionLogText::tr("Removed");
    // User and group may be empty but hold no colon or space, which keeps the fields apart. The
    // audit lists admit digits, so a mask such as 0x400 fits too.
    static const QRegularExpression form = whole("(on|off) (\\d+):(0x[0-9a-fA-F]+) ([^: ]*):([^: ]*):([0-7]+) "
                                                 "\\[(.*)\\] ([a-z0-9,]*):([a-z0-9,]*) \\[(.*)\\]");
    QStringList part;
    if (!matches(form, stored, &part))
        return QString();
    quint64 categories = 0;
    QString success;
    QString failure;
    const Audit &audit = *FileAudit::instance();
    if (!hexNumber(part.at(3), &categories) || !eventTexts(audit, part.at(8), &success)
        || !eventTexts(audit, part.at(9), &failure))
        return QString();
    const QStringList rules = part.at(10).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList texts{
        stateText(part.at(1)),
        part.at(4).isEmpty() ? UserActionLogText::tr("no user") : UserActionLogText::tr("user %1").arg(part.at(4)),
        part.at(5).isEmpty() ? UserActionLogText::tr("no group") : UserActionLogText::tr("group %1").arg(part.at(5)),
        // As the record page shows it.
        UserActionLogText::tr("access mode %1").arg(QLatin1Char('0') + part.at(6)),
        UserActionLogText::tr("level %1, %2").arg(part.at(2), categoriesText(categories)),
        expressionsText(part.at(7)),
        UserActionLogText::tr("audit of success: %1").arg(success),
        UserActionLogText::tr("audit of failure: %1").arg(failure),
        rules.isEmpty() ? UserActionLogText::tr("no rules")
                        : UserActionLogText::tr("rules: %1").arg(rules.join(QStringLiteral(", "))),
    };
    // "on 2:0x1 u1::640 [] : []" gives Enabled, user u1, no group, access mode 0640, level 2 with
    // categories 0, no expressions, none for both audits and no rules. The log table's tool tip
    // breaks its lines at this "; ".
    return texts.join(QStringLiteral("; "));
}

} // namespace

QString UserActionLogText::describe(int type, const QString &stored)
{
    switch (type) {
    case MLog::UserMacLabel:
        return macLabel(stored);
    case MLog::UserIntegrityLevel:
        return integrityLevel(stored);
    case MLog::AuditSettings:
        return auditSettings(stored);
    case MLog::Capabilities:
        return capabilities(stored);
    case MLog::DeviceAccessRules:
        return deviceRule(stored);
    case MLog::DeviceAccessRecords:
        return deviceRecord(stored);
    case MLog::LocalUserAccount:
    case MLog::LocalGroupAccount:
        // For accounts only the removal marker is translated; other texts are shown as stored.
        return stored == QLatin1String("-") ? tr("Removed") : QString();
    default:
        return QString();
    }
}

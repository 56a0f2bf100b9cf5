/*
 * Turns audit masks into text and JSON values into masks, using whatever catalogue the subclass
 * returns from events(). Both text methods collect the entries whose bit is set and append the
 * remaining bits as one hexadecimal number, so no set bit is dropped from the text.
 */
#include "audit.h"

#include "elementdatajson.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

Audit::~Audit() = default;

QString Audit::auditToString(quint64 mask) const
{
    QStringList names;
    quint64 rest = mask;
    for (const Event &event : events()) {
        if (mask & event.bit) {
            names.append(event.name);
            rest &= ~event.bit;
        }
    }
    // With open as 0x1 and read as 0x4, the mask 0x1005 leaves 0x1000 here and gives
    // "open,read,0x1000".
    if (rest)
        names.append(QStringLiteral("0x") + QString::number(rest, 16));
    return names.join(QLatin1Char(','));
}

bool Audit::maskFromJson(const QJsonValue &value, quint64 *mask, QString *unknown) const
{
    if (!value.isArray())
        return ElementDataJson::toUInt64(value, mask);
    const QList<Event> known = events();
    // Gathered aside, so a refused item leaves *mask unchanged; an empty list gives 0, and a
    // repeated name changes nothing.
    quint64 result = 0;
    for (const QJsonValue &item : value.toArray()) {
        quint64 bits = 0;
        const QString name = item.toString();
        const auto event
            = std::find_if(known.cbegin(), known.cend(), [&name](const Event &e) { return e.name == name; });
        if (event != known.cend()) {
            bits = event->bit;
        } else if (!item.isString() || !ElementDataJson::toUInt64(item, &bits)) {
            // Bits no event has are written as one "0x..." text.
            if (unknown)
                *unknown = item.isString() ? name : QJsonDocument(QJsonArray{item}).toJson(QJsonDocument::Compact);
            return false;
        }
        result |= bits;
    }
    *mask = result;
    return true;
}

QString Audit::auditToText(quint64 mask) const
{
    QStringList texts;
    quint64 rest = mask;
    for (const Event &event : events()) {
        if (mask & event.bit) {
            texts.append(event.text);
            rest &= ~event.bit;
        }
    }
    if (rest)
        texts.append(QStringLiteral("0x") + QString::number(rest, 16));
    return texts.join(QStringLiteral(", "));
}

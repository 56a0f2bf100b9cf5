#pragma once

#include "framework_export.h"

#include <QJsonValue>
#include <QList>
#include <QString>

// A catalogue of audit events: which bit of an audit mask stands for which
// event. Kinds of objects (files and devices, processes) have catalogues of
// their own.
class TESK_FRAMEWORK_EXPORT Audit
{
public:
    struct Event
    {
        quint64 bit;  // the event's one bit in a mask
        QString name; // its short, untranslated name, used in log texts
        QString text; // what the page shows, translated
    };

    virtual ~Audit();

    // The events, in bit order.
    virtual QList<Event> events() const = 0;

    // The mask as text: the names of its events in bit order joined by ",",
    // then the bits no event has as one "0x..." number; "" for 0.
    QString auditToString(quint64 mask) const;
    // A mask in the scripting interface's JSON: a "0x..." text, a whole
    // number, or a list of event names as the pages show them (["open",
    // "create"]), with "0x..." texts for bits no event has. False when it
    // is none of these; *unknown then holds the list's item that is no
    // event.
    bool maskFromJson(const QJsonValue &value, quint64 *mask, QString *unknown = nullptr) const;
    // The same for a reader: the events' translated texts, comma-separated.
    QString auditToText(quint64 mask) const;
};

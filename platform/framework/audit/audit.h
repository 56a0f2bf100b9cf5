#pragma once

#include "framework_export.h"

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
};

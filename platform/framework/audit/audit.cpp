#include "audit.h"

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
    if (rest)
        names.append(QStringLiteral("0x") + QString::number(rest, 16));
    return names.join(QLatin1Char(','));
}

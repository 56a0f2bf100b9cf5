#pragma once

#include "dbhandle.h"

#include <velcor/mic.h>

#include <QByteArray>
#include <QString>

#include <cstdint>

class AbstractTask;
class Element;
class MacElementData;

// Small pieces shared by the MAC tasks: names handed to the label database
// and texts coming back from it.
namespace MacTaskSupport {

// The bit mask of a category: 1 shifted left by (value modulo 64), taken as
// a non-negative remainder so that no value shifts out of range.
std::uint64_t categoryMask(int value);

// "Internal error: %1" around a library call's text, whose own %1 is filled
// with the C library's text for error.
QString internalError(const QString &callText, int error);
// "Internal error: %1" with "undefined target": the task has no data of
// the kind it needs.
QString undefinedTarget();
// A failure message with the line saying that the log record was not
// stored.
QString withUnloggedLine(const QString &message);
QString unloggedMessage();

// Ends the task's work with a status and a message.
void finish(AbstractTask *task, int status, const QString &message = QString());

// Runs "/usr/sbin/qim-init-fs" (inside the system root) after the set of
// levels changed. The change is made and the status is 2 already: a run
// that fails only turns it into 3 with the program's message.
void runLabelsInit(AbstractTask *task);

// The task's data as MacElementData, or null when it has none of that kind.
MacElementData *macData(const AbstractTask *task);

// Puts data into the element's MacElementData (a copy of it when the
// element has none yet) and tells the views.
void assignMacData(Element *element, const MacElementData &data);

// The level as the database stores it (8 bits).
std::uint8_t levelByte(int value);

// A name in the local 8-bit encoding for the C library. False when the name
// holds a NUL: the library would see only the part before it, another name,
// so callers refuse it the way the library refuses a name it cannot store
// (EINVAL).
bool encodeName(const QString &name, QByteArray *encoded);

// A text of the library decoded from the local 8-bit encoding; a null text
// gives an empty string.
QString decodeText(const char *text);

// Entries for a put, as the library wants them: a malloc()ed block with a
// strdup() copy of the name, released with the family's free function right
// after the put. Null, with errno ENOMEM, when memory ran out.
DbEntry<catent, freecatent_r> newCatEntry(const QByteArray &name, std::uint64_t mask);
DbEntry<levent, freelevent_r> newLevEntry(const QByteArray &name, std::uint8_t level);

} // namespace MacTaskSupport

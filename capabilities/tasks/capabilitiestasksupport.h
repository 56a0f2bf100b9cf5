#pragma once

#include <velcor/cap.h>

#include <QByteArray>
#include <QString>

#include <memory>

class AbstractTask;
class CapabilitiesElementData;
class Element;

// What the capabilities tasks share: the capability database handle owned
// by a scope, the names handed to the library, the log texts, the removal of
// a user's entry and the patches of the users list.
namespace CapabilitiesTaskSupport {

// Closes the database handle on every path out of the scope that opened it.
struct CapDbClose
{
    void operator()(capdb_t *handle) const { closecapdb_r(handle); }
};
using CapDb = std::unique_ptr<capdb_t, CapDbClose>;

struct CapEntryFree
{
    void operator()(capent *entry) const { freecapent_r(entry); }
};
using CapEntry = std::unique_ptr<capent, CapEntryFree>;

// Ends an iteration (setcapent_r) when it goes out of scope, before the
// handle's own guard closes the handle.
class CapIteration
{
public:
    explicit CapIteration(capdb_t *handle)
        : m_handle(handle)
    {
    }
    ~CapIteration() { endcapent_r(m_handle); }
    CapIteration(const CapIteration &) = delete;
    CapIteration &operator=(const CapIteration &) = delete;

private:
    capdb_t *m_handle;
};

// Opens the database and starts an iteration into db. When the open or the
// start fails, the task ends with the call's text (the error number of the
// failing call), db is closed and false is returned.
bool startIteration(AbstractTask *task, CapDb &db);

// A name in the local 8-bit encoding for the library. False when the name
// holds a NUL: the library would see only the part before it, another name,
// so the tasks refuse it the way the library refuses a name it cannot store
// (EINVAL).
bool encodeName(const QString &name, QByteArray *encoded);
QString decodeName(const char *name);

// The write record's text: "u:l0x<Linux set>:v0x<velcor set>", the full
// 64-bit values in lower-case hexadecimal.
QString writeRecordText(const CapabilitiesElementData &data);
// The remove record's text, "u:default".
QString removeRecordText();

// Removes the entry of the user name from the database and ends the task:
// done without a record when the user had no entry; otherwise the remove
// record is written and the task decided by the change and the record.
void removeEntry(AbstractTask *task, const QString &name);

// The CapabilitiesElementData of element takes data (a copy of it when the
// element has none yet) and the views are told.
void assignData(Element *element, const CapabilitiesElementData &data);

// The first item of the users list titled name, else null.
Element *findItem(const Element *list, const QString &name);

} // namespace CapabilitiesTaskSupport

#pragma once

#include "elementdatajson.h"

// Registers a deliverable's JSON forms with the console's scripting
// interface where the console has one. The stand-in console exports its
// registration table under a C name; the operating system's console has no
// scripting interface, and there these calls do nothing, so a deliverable
// never needs a symbol that only the stand-in provides.
class ScriptingForms
{
public:
    // Each returns whether the console took the form.
    static bool registerKind(const QString &kind, const ElementDataJson::Writer &writer,
                             const ElementDataJson::Reader &reader);
    static bool registerRows(const QString &kind, const QString &member, const ElementDataJson::RowsWriter &rowsWriter);
    static bool registerPropertyType(int metaTypeId, const QString &typeName,
                                     const ElementDataJson::PropertyWriter &writer,
                                     const ElementDataJson::PropertyReader &reader);

private:
    // The console's table, null without a scripting interface.
    static const ElementDataJsonRegistration *registration();
};

/*
 * Hands a deliverable's JSON forms to a table found by symbol name at run time; the three register
 * calls share one cached lookup and return false when it gave no table.
 */
#include "scriptingforms.h"

#include <dlfcn.h>

// A null result is cached too, so a library loaded after the first call is never noticed.
const ElementDataJsonRegistration *ScriptingForms::registration()
{
    using Entry = const ElementDataJsonRegistration *(*)();
    // Looked up once: the console's libraries are loaded before any plug-in.
    static const ElementDataJsonRegistration *const table = []() -> const ElementDataJsonRegistration * {
        // The C name carries no type the linker could check, so Entry must match the exported
        // function's signature.
        const auto entry = reinterpret_cast<Entry>(dlsym(RTLD_DEFAULT, "tesk_element_data_json_registration"));
        return entry ? entry() : nullptr;
    }();
    return table;
}

bool ScriptingForms::registerKind(const QString &kind, const ElementDataJson::Writer &writer,
                                  const ElementDataJson::Reader &reader)
{
    const ElementDataJsonRegistration *const table = registration();
    if (!table)
        return false;
    table->registerKind(kind, writer, reader);
    // True means only that the form was handed over.
    return true;
}

bool ScriptingForms::registerRows(const QString &kind, const QString &member,
                                  const ElementDataJson::RowsWriter &rowsWriter)
{
    const ElementDataJsonRegistration *const table = registration();
    if (!table)
        return false;
    table->registerRows(kind, member, rowsWriter);
    return true;
}

bool ScriptingForms::registerPropertyType(int metaTypeId, const QString &typeName,
                                          const ElementDataJson::PropertyWriter &writer,
                                          const ElementDataJson::PropertyReader &reader)
{
    // Neither the type id nor the name is checked before it is passed on.
    const ElementDataJsonRegistration *const table = registration();
    if (!table)
        return false;
    table->registerPropertyType(metaTypeId, typeName, writer, reader);
    return true;
}

#pragma once

#include "containerelement.h"
#include "contextoperation.h"
#include "macelementdata.h"
#include "module.h"
#include "testtasks.h"

#include <QStringList>

class Element;

// Access predicates for the lists and pages under test.
bool mayEdit(const Module &);
bool mayNotEdit(const Module &);

// The MAC lists as the plug-in's module holds them, built by hand: a module
// "LocalMacModule" with the containers "LocalMacCategories",
// "LocalMacLevels" and "LocalMacILevels" and the items the test adds. The
// module is the framework's own: requests the base after-runs send to it
// start nothing.
class MacTestTree : public TestTasks
{
public:
    enum Lists {
        // None: they come from addList() or fillSample().
        NoLists,
        // The three, empty, which an administrator may change (as the
        // plug-in makes them): what the tasks run on.
        AdministeredLists,
    };

    explicit MacTestTree(Lists lists = NoLists, bool paranoid = false);
    ~MacTestTree();
    MacTestTree(const MacTestTree &) = delete;
    MacTestTree &operator=(const MacTestTree &) = delete;

    Module *module() { return &m_module; }

    // A container of that operation type, appended to the module when
    // appendToModule is true.
    ContainerElement *addList(const QString &type, bool appendToModule = true, AccessPredicate access = mayEdit);
    // An item of the list, carrying item(value, synonym, users); the list
    // owns it.
    Element *addItem(Element *list, int value, const QString &synonym, const QStringList &users = {});

    // Categories 0 "Personnel", 1 "Finance", 5 "Research"; levels 0
    // "Public", 1 "Internal", 3 "Secret"; integrity levels 0 "Low", 63
    // "High".
    void fillSample();
    ContainerElement *categories() const { return m_categories; }
    ContainerElement *levels() const { return m_levels; }
    ContainerElement *iLevels() const { return m_iLevels; }

    // A MAC item's data.
    static MacElementData item(int value, const QString &synonym, const QStringList &users = {});

private:
    Module m_module;
    ContainerElement *m_categories = nullptr;
    ContainerElement *m_levels = nullptr;
    ContainerElement *m_iLevels = nullptr;
};

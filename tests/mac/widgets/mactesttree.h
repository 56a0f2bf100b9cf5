#pragma once

#include "module.h"

#include <QStringList>

class Element;

// The MAC lists as the plug-in's module holds them, built by hand: a module
// with the containers "LocalMacCategories", "LocalMacLevels" and
// "LocalMacILevels" and the items the test adds.
class MacTestTree
{
public:
    MacTestTree();
    ~MacTestTree();

    Module *module() { return &m_module; }

    // A container of that operation type, appended to the module when
    // appendToModule is true.
    Element *addList(const QString &type, bool appendToModule = true);
    // An item of the list, carrying MacElementData; the list owns it.
    Element *addItem(Element *list, int value, const QString &synonym, const QStringList &users = {});

    // Categories 0 "Personnel", 1 "Finance", 5 "Research"; levels 0
    // "Public", 1 "Internal", 3 "Secret"; integrity levels 0 "Low", 63
    // "High".
    void fillSample();
    Element *categories() const { return m_categories; }
    Element *levels() const { return m_levels; }
    Element *iLevels() const { return m_iLevels; }

private:
    Module m_module;
    Element *m_categories = nullptr;
    Element *m_levels = nullptr;
    Element *m_iLevels = nullptr;
};

// Access predicates for the pages under test.
bool mayEdit(const Module &);
bool mayNotEdit(const Module &);

#pragma once

#include "module.h"

class Plugin;

// The mandatory access tree of the local computer: the "LocalMac" node with
// the lists of categories, levels and integrity levels, hung under the
// console's local computer module. It turns requests on them into the
// category, level and integrity level tasks.
class LocalMacModule : public Module
{
    Q_OBJECT
public:
    // The plug-in owns the module (Qt parent).
    explicit LocalMacModule(Plugin *plugin);
    ~LocalMacModule() override;

    // The lists, by their place in the element list.
    Element *categories() const;
    Element *levels() const;
    Element *iLevels() const;

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;
};

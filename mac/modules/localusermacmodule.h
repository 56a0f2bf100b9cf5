#pragma once

#include "module.h"

#include <QPointer>

class LocalMacModule;
class Plugin;

// A supplement of the console's local user module: it hangs a MAC label node
// under every user node and turns requests on it into the user label tasks.
// The label page shows the MAC module's lists, so they are refreshed before a
// label is read.
class LocalUserMacModule : public Module
{
    Q_OBJECT
public:
    // macModule: the MAC module of the same plug-in, holding the lists; not
    // owned. The plug-in owns this module (Qt parent).
    LocalUserMacModule(LocalMacModule *macModule, Plugin *plugin);
    ~LocalUserMacModule() override;

    LocalMacModule *macModule() const { return m_macModule; }

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;

private:
    // Looks up the lists not found yet and, for a request of the console
    // itself (flag 0), asks each list found to read its items (code 8, flag 1)
    // when it was never read or the module is "paranoid".
    void refreshLists(int flag);
    void attachLabel(Element *userNode);
    void dropLabel(Element *label);

    LocalMacModule *m_macModule;
    // Looked up on first need; one not found is looked up again next time.
    QPointer<Element> m_categories;
    QPointer<Element> m_iLevels;
    QPointer<Element> m_levels;
};

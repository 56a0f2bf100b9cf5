#pragma once

#include "element.h"
#include "module.h"

#include <QPointer>

class Plugin;

// A supplement of the console's local user module: it hangs a
// "Capabilities" node under every user node, turns requests on it into the
// capabilities tasks, and drops a user's entry when the console removes the
// user. The users list of LocalCapabilitiesModule is kept in step.
class LocalUserCapabilitiesModule : public Module
{
    Q_OBJECT
public:
    // usersList: "Users with personal capabilities"; not owned. The plug-in
    // owns this module (Qt parent).
    LocalUserCapabilitiesModule(Element *usersList, Plugin *plugin);
    ~LocalUserCapabilitiesModule() override;

    Element *usersList() const { return m_usersList.data(); }

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;

private:
    void attachNode(Element *userNode);
    void dropNode(Element *node);

    QPointer<Element> m_usersList;
};

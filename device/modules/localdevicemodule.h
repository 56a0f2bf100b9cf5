#pragma once

#include "element.h"
#include "module.h"

#include <QPointer>

class AcceptorModule;
class Plugin;

// The device access branch of the local computer: "Devices and rules" with
// the records and rules lists, hung under the console's local computer
// module. It turns requests on them into the record, rule and commit tasks.
// Before the records are read it makes sure the lists the record page
// offers (users, groups, MAC categories and levels of other modules,
// reached through the acceptors) are read too.
class LocalDeviceModule : public Module
{
    Q_OBJECT
public:
    // The acceptors belong to the plug-in, like this module.
    LocalDeviceModule(AcceptorModule *userAcceptor, AcceptorModule *groupAcceptor, AcceptorModule *macAcceptor,
                      Plugin *plugin);
    ~LocalDeviceModule() override;

    // The lists, by their place in the element list.
    Element *rules() const;
    Element *devices() const;

    // The donors' lists as far as they were found.
    Element *usersElement() const { return m_users.data(); }
    Element *groupsElement() const { return m_groups.data(); }
    Element *categoriesElement() const { return m_categories.data(); }
    Element *levelsElement() const { return m_levels.data(); }

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;

private:
    // Looks up the donors' lists still missing and, with flag 0, has those
    // that were never read (or all, with "paranoid") read with flag 1; the
    // module's own rules list likewise.
    void refreshDonors(int flag);

    AcceptorModule *m_userAcceptor;
    QPointer<Element> m_users;
    AcceptorModule *m_groupAcceptor;
    QPointer<Element> m_groups;
    AcceptorModule *m_macAcceptor;
    QPointer<Element> m_categories;
    QPointer<Element> m_levels;
};

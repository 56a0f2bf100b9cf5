#pragma once

#include "localcapabilitiesuserupdatetask.h"

#include <QPointer>

// Writes a user's capabilities from the "Capabilities" node under the user
// (code 64 with valid data), as LocalCapabilitiesUserUpdateTask does, and
// keeps the users list in step: the user's item takes the new sets, or one
// is added for a user not listed yet, without reading the database again.
class LocalUserCapabilitiesUpdateTask : public LocalCapabilitiesUserUpdateTask
{
public:
    // usersList: "Users with personal capabilities"; not owned.
    LocalUserCapabilitiesUpdateTask(Element *element, const ElementData *data, Element *usersList);

    void afterRun() override;

private:
    QPointer<Element> m_usersList;
};

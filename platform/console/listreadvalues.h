#pragma once

#include <QString>

#include <memory>

class Element;
class ElementData;
class NodeIndex;
class TreeNode;

// The data that a read of one element (code 32) would deliver, taken from a
// list read of the same entries that the command has made already.
//
// A user's capabilities and the personal audit settings of a user or a
// group are one entry each of one database, and the lists "Users with
// personal capabilities" and the audit users and groups hold every entry of
// their kind. The read of one user's capabilities walks the database until
// the user's entry (every entry for a user without one), so reading them
// user by user made an export of a large system grow with the square of its
// users; the lists give the same entries in one walk.
//
// The reads covered, and what each gives (as the plug-ins' read tasks do):
//  - capabilities of a user's "Capabilities" node or of an item of the
//    users list: the sets of the list's first item titled like the node,
//    else not valid;
//  - personal audit settings of a user's or group's audit node or of an
//    item of the audit users or groups list: the masks of the list's item
//    titled like the node, else not valid.
// A name other than plain ASCII is left to the read itself: the databases
// compare bytes where the lists show decoded names.
class ListReadValues
{
public:
    explicit ListReadValues(NodeIndex &index);

    enum ListRead {
        ReadListsOnly, // only lists read before
        ReadUnreadList // the list is read first when it was not (apply's plan)
    };
    // The data the read of element would deliver, or null when no list that
    // this command read holds it (the list was not read, or its read failed).
    std::unique_ptr<ElementData> readData(Element *element, ListRead mode = ReadListsOnly) const;

private:
    Element *listOf(Element *element, const char *listType, const char *const *pathFromComputer, ListRead mode) const;

    NodeIndex &m_index;
};

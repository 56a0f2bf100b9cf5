/*
 * Answers the read of one entry from a list node in the tree that holds the same entries. readData
 * picks the row of the sources table for the element's type, listOf turns that row into the list
 * node, and the item titled like the element supplies the sets or masks for a fresh data object.
 * Null means that the list cannot answer, while data set not valid means that the list was read
 * and has no such entry.
 */
#include "listreadvalues.h"

#include "auditelementdata.h"
#include "capabilitieselementdata.h"
#include "element.h"
#include "nodeindex.h"
#include "nodepath.h"

#include <cstring>

namespace {

enum class Family { Capabilities, Audit };

struct Source
{
    const char *type;     // the element read
    const char *listType; // the list that holds the same entries
    const char *path[3];  // the list's path from the local computer; empty: the element's parent
    Family family;
};

// Slots of path left out are null: {"LocalAudit", "LocalAuditUsers"} leaves path[2] null, which
// ends the descent, and {} leaves path[0] null, which selects the parent.
const Source sources[] = {
    {"LocalUserCapabilities", "LocalCapabilitiesUsers", {"LocalCapabilitiesUsers"}, Family::Capabilities},
    {"LocalCapabilitiesUser", "LocalCapabilitiesUsers", {}, Family::Capabilities},
    {"LocalUserAudit", "LocalAuditUsers", {"LocalAudit", "LocalAuditUsers"}, Family::Audit},
    {"LocalAuditUser", "LocalAuditUsers", {}, Family::Audit},
    {"LocalGroupAudit", "LocalAuditGroups", {"LocalAudit", "LocalAuditGroups"}, Family::Audit},
    {"LocalAuditGroup", "LocalAuditGroups", {}, Family::Audit},
};

bool isPlainAscii(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() == 0 || c.unicode() >= 0x80)
            return false;
    }
    return !name.isEmpty();
}

// False for a null node too, as qobject_cast passes null through; listOf relies on this when its
// search ends in nothing.
bool hasType(const TreeNode *node, const char *type)
{
    const auto *element = qobject_cast<const Element *>(node);
    return element && element->operationType() == QLatin1String(type);
}

} // namespace

ListReadValues::ListReadValues(NodeIndex &index)
    : m_index(index)
{
}

Element *ListReadValues::listOf(Element *element, const char *listType, const char *const *pathFromComputer,
                                ListRead mode) const
{
    TreeNode *list = nullptr;
    if (!pathFromComputer[0]) {
        list = element->parentNode();
    } else {
        TreeNode *computer = element;
        // The walk starts at the element itself and ends at null when no ancestor is the computer;
        // the descent below is then skipped.
        while (computer && computer->nodeName() != QLatin1String("LocalComputer"))
            computer = computer->parentNode();
        list = computer;
        for (int i = 0; list && i < 3 && pathFromComputer[i]; ++i)
            list = m_index.pick(list, QLatin1String(pathFromComputer[i]));
    }
    if (!hasType(list, listType))
        return nullptr;
    // An unread list has no items that a caller may hold.
    if (mode == ReadUnreadList)
        NodePath::readIfUnread(list);
    // Read by this command and read whole: a list whose read failed can
    // still fetch.
    if (list->canFetchMore())
        return nullptr;
    return static_cast<Element *>(list);
}

std::unique_ptr<ElementData> ListReadValues::readData(Element *element, ListRead mode) const
{
    if (!element || !isPlainAscii(element->title()))
        return nullptr;
    const QString type = element->operationType();
    for (const Source &source : sources) {
        if (type != QLatin1String(source.type))
            continue;
        Element *list = listOf(element, source.listType, source.path, mode);
        if (!list)
            return nullptr;
        const QString name = element->title();
        const ElementData *entry = nullptr;
        // The entry stays null when no item has this title. As listOf returns only a list read
        // whole, that is an answer: the data becomes not valid.
        if (auto *item = qobject_cast<Element *>(m_index.firstTitled(list, name)))
            entry = item->elementData();
        if (source.family == Family::Capabilities) {
            auto data = std::make_unique<CapabilitiesElementData>(name);
            if (const auto *held = dynamic_cast<const CapabilitiesElementData *>(entry)) {
                data->setLinuxCapabilities(held->linuxCapabilities());
                data->setVelcorCapabilities(held->velcorCapabilities());
            } else if (entry) {
                // An entry of another data class exists but cannot be copied, so the result is
                // null instead of a false "no entry".
                return nullptr;
            } else {
                data->setValid(false);
            }
            return data;
        }
        auto data = std::make_unique<AuditElementData>(name);
        if (const auto *held = dynamic_cast<const AuditElementData *>(entry)) {
            data->setSuccessAudit(held->successAudit());
            data->setFailAudit(held->failAudit());
        } else if (entry) {
            return nullptr;
        } else {
            data->setValid(false);
        }
        return data;
    }
    return nullptr;
}

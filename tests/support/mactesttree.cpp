/*
 * Builds the MAC lists by hand, as elements below a module that is a member of the tree. The
 * constructor makes either no lists or the three empty ones, and addList() and addItem() fill in
 * the rest. The module owns the lists and each list its items, so they live no longer than the
 * tree.
 */
#include "mactesttree.h"

#include "ordinaryelement.h"

bool mayEdit(const Module &)
{
    return true;
}

bool mayNotEdit(const Module &)
{
    return false;
}

MacTestTree::MacTestTree(Lists lists, bool paranoid)
    : m_module(QStringLiteral("LocalMacModule"), nullptr)
{
    // Set before any list is added, so the lists join a module that already has the value.
    m_module.setData(QStringLiteral("paranoid"), paranoid);
    if (lists == AdministeredLists) {
        for (const char *type : {"LocalMacCategories", "LocalMacLevels", "LocalMacILevels"})
            addList(QLatin1String(type), true, &Module::isAdministrator);
    }
}

MacTestTree::~MacTestTree() = default;

ContainerElement *MacTestTree::addList(const QString &type, bool appendToModule, AccessPredicate access)
{
    auto *list = new ContainerElement(&m_module, access);
    list->setElementName(type);
    list->setOperationType(type);
    list->setTitle(type);
    if (appendToModule)
        m_module.appendElement(list);
    else
        list->setParent(&m_module);
    // The type decides which accessor returns the list. A second list of the same type takes the
    // place of the first there, and any other type is reachable only through the returned pointer.
    if (type == QLatin1String("LocalMacCategories"))
        m_categories = list;
    else if (type == QLatin1String("LocalMacLevels"))
        m_levels = list;
    else if (type == QLatin1String("LocalMacILevels"))
        m_iLevels = list;
    return list;
}

Element *MacTestTree::addItem(Element *list, int value, const QString &synonym, const QStringList &users)
{
    auto *item = new OrdinaryElement(&m_module, mayEdit);
    item->setTitle(QString::number(value));
    item->setElementData(MacTestTree::item(value, synonym, users).clone());
    list->append(item);
    return item;
}

// Adds its own lists, so it is meant for a tree made with NoLists. The values have gaps (0, 1, 5),
// so a value cannot pass for a position in the list.
void MacTestTree::fillSample()
{
    Element *categories = addList(QStringLiteral("LocalMacCategories"));
    addItem(categories, 0, QStringLiteral("Personnel"), {QStringLiteral("alice")});
    addItem(categories, 1, QStringLiteral("Finance"), {QStringLiteral("alice"), QStringLiteral("bob")});
    addItem(categories, 5, QStringLiteral("Research"));
    Element *levels = addList(QStringLiteral("LocalMacLevels"));
    addItem(levels, 0, QStringLiteral("Public"));
    addItem(levels, 1, QStringLiteral("Internal"));
    addItem(levels, 3, QStringLiteral("Secret"));
    Element *iLevels = addList(QStringLiteral("LocalMacILevels"));
    addItem(iLevels, 0, QStringLiteral("Low"));
    addItem(iLevels, 63, QStringLiteral("High"));
}

MacElementData MacTestTree::item(int value, const QString &synonym, const QStringList &users)
{
    MacElementData data;
    data.setValue(value);
    data.setSynonym(synonym);
    data.setName(QString::number(value));
    data.setUsers(users);
    return data;
}

#pragma once

#include "contextoperation.h"
#include "elementdata.h"
#include "treenode.h"

#include <QVariant>

class ElementWidget;

// A node of the console tree that belongs to a module: its identity (element
// name, parent element name, level, operation type), title, caption and icon,
// its data and the operations it offers. Requests on it go to its module.
class TESK_FRAMEWORK_EXPORT Element : public TreeNode, public ContextOperation
{
    Q_OBJECT
public:
    enum Kind {
        PlainKind, // a node that only groups others: offers nothing
        OrdinaryKind,
        ContainerKind,
        SupplementKind
    };

    Element(Module *module, AccessPredicate access, Kind kind = PlainKind);
    ~Element() override;

    Kind kind() const { return Kind(m_kind); }

    QString elementName() const { return m_elementName; }
    void setElementName(const QString &name) { m_elementName = name; }
    QString parentElementName() const { return m_parentElementName; }
    void setParentElementName(const QString &name) { m_parentElementName = name; }
    int level() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    // References, as ElementData::name(): copy them to keep them past a
    // change or the deletion of the element.
    const QString &operationType() const { return m_operationType; }
    void setOperationType(const QString &type) { m_operationType = type; }
    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // The longer text for the node, shown above its page.
    virtual QString caption() const;
    // Column 0 shows the title, column 1 the caption; the tool tip is the
    // caption. Icons come from the element classes.
    QVariant data(int column, int role) const override;
    // The editor page for role: by default the module's page of this
    // element's type for the view role, none for other roles.
    virtual ElementWidget *elementWidget(ElementWidgetRole role) const;
    // Whether elementWidget(role) gives a page, without making one where
    // the module can tell (Module::hasElementWidget): the operations of a
    // container ask it.
    virtual bool hasElementWidget(ElementWidgetRole role) const;
    virtual QString questionForRemove() const;
    // Ordinary and supplement elements: 32, plus 64 when editable.
    // Containers: 8, plus 4 when editable and there is a page for new items.
    // A plain element: nothing.
    virtual OperationType availableOperations() const;

    // The element's data; the element owns it.
    ElementData *elementData() const { return m_data.get(); }
    void setElementData(ElementData *data) { m_data.reset(data); }

    // Containers: true until their children were read once.
    bool canFetchMore() const override;
    void setFetched(bool fetched) { m_fetched = fetched; }

    // ContextOperation
    int contextType() const override { return ElementContextType; }
    Element *elementContext() override { return this; }
    QString elementType() const override { return m_operationType; }

    // TreeNode
    QString nodeName() const override { return m_elementName; }
    QString parentNodeName() const override { return m_parentElementName; }

private:
    // The kind and the flag in one word with the level: a list's item of
    // 120 bytes takes a 128-byte block, one of a few bytes more the next
    // larger (see TreeNode).
    quint8 m_kind;
    bool m_fetched = false;
    int m_level = 0;
    QString m_elementName;
    QString m_parentElementName;
    QString m_operationType;
    QString m_title;
    ElementDataPtr m_data;
};

#pragma once

#include "contextoperation.h"
#include "element.h"

#include <QPointer>
#include <QWidget>

// An editor page of a module. The console shows it for the current element;
// its type names the page for Module::elementWidget() and for dispatch.
class TESK_FRAMEWORK_EXPORT ElementWidget : public QWidget, public ContextOperation
{
    Q_OBJECT
public:
    ElementWidget(Module *module, AccessPredicate access, QWidget *parent = nullptr);
    ~ElementWidget() override;

    void setElementType(const QString &type) { m_elementType = type; }
    // A second type the page is found by (for example the node it edits
    // things of), empty if none.
    QString secondElementType() const { return m_secondElementType; }
    void setSecondElementType(const QString &type) { m_secondElementType = type; }

    // The element the page shows: the item for the view role, the container
    // for the create role.
    Element *currentElement() const { return m_currentElement.data(); }
    virtual void setCurrentElement(Element *element);

    ElementWidgetRole role() const { return m_role; }
    void setRole(ElementWidgetRole role) { m_role = role; }

    // Looks up elements of other modules the page shows. True when all were
    // found; the console calls it before it shows the page.
    virtual bool linkExternalElements();

    // Why the page cannot be changed now, for the line the window shows at
    // its top; empty when it can. The base names the missing administrator
    // rights; pages that lock for other reasons (a subsystem that is off)
    // add theirs and emit readOnlyReasonChanged() when it changes.
    virtual QString readOnlyReason() const;

    // ContextOperation
    int contextType() const override { return ElementWidgetContextType; }
    ElementWidget *elementWidgetContext() override { return this; }
    QString elementType() const override { return m_elementType; }

signals:
    void changed(bool changed);
    void readOnlyReasonChanged();

private:
    QString m_elementType;
    QString m_secondElementType;
    QPointer<Element> m_currentElement;
    ElementWidgetRole m_role = ViewEditRole;
};

#pragma once

#include "element.h"
#include "module.h"

#include <QPointer>

class Plugin;

namespace Dispatch {
struct Row;
}

// The common base of the user and group audit modules, supplements of the
// console's user and group modules: they hang an "Audit" node under every
// user (or group) node, turn requests on it into the audit tasks, and drop
// the object's personal settings when the console removes it.
class LocalObjectAuditModule : public Module
{
    Q_OBJECT
public:
    // defaultElement: the default settings' node; list: the users (or
    // groups) list of the audit module. Neither is owned.
    LocalObjectAuditModule(const QString &name, Plugin *plugin, Element *defaultElement, Element *list);
    ~LocalObjectAuditModule() override;

    Element *defaultElement() const { return m_defaultElement.data(); }
    Element *list() const { return m_list.data(); }

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;

protected:
    // The module's rows (user or group), fixed by the subclass.
    virtual const Dispatch::Row *findRow(const ContextOperation *context, OperationType code) const = 0;
    // A new "Audit" node of the module's kind.
    virtual Element *newAuditNode() = 0;

private:
    void attachNode(Element *objectNode);
    void dropNode(Element *node);

    QPointer<Element> m_defaultElement;
    QPointer<Element> m_list;
};

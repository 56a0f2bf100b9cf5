#pragma once

#include "onechecktreenodemodel.h"

class AuditEventNode;

// The one-check model of an audit event tree (ProcessAudit::auditRootNode()):
// one check box per event, set when the event's bit is in the checked mask. A
// group's check is on when all its events are, partly on when some are, and
// toggles all of them. Bits without an event in the tree are kept as they
// are, so a mask read from the system is never cut down by the page.
class TESK_FRAMEWORK_EXPORT AuditEventTreeModel : public OneCheckTreeNodeModel
{
    Q_OBJECT
public:
    explicit AuditEventTreeModel(QObject *parent = nullptr);
    ~AuditEventTreeModel() override;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    const AuditEventNode *eventNode(const QModelIndex &index) const;
};

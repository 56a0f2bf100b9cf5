#pragma once

#include "ordinaryelement.h"

#include <QIcon>

// A fixed node of the console that only groups other nodes ("LocalComputer",
// "LocalSecurity", "LocalPolicyAccount"). It has no data of its own and
// offers no operation.
class ConsoleFolderElement : public OrdinaryElement
{
    Q_OBJECT
public:
    ConsoleFolderElement(Module *module, const QString &name, const QString &parentName, int level,
                         const QString &title, const QString &caption, const QString &iconName);

    QString caption() const override { return m_caption; }
    QVariant data(int column, int role) const override;
    OperationType availableOperations() const override { return 0; }

private:
    QString m_caption;
    QIcon m_icon;
};

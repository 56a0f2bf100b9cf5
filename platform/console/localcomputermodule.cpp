/*
 * Builds the fixed frame of the console's tree at construction: a level 1 node and two level 2
 * nodes, each appended to the module as a ConsoleFolderElement.
 */
#include "localcomputermodule.h"

#include "consolefolderelement.h"

LocalComputerModule::LocalComputerModule(QObject *parent)
    : Module(QStringLiteral("LocalComputerModule"), parent, true)
{
    setLevel(1);
    setData(QStringLiteral("description"), tr("The local computer"));

    // Kept in a member because computerElement() hands it out.
    m_computer
        = new ConsoleFolderElement(this, QStringLiteral("LocalComputer"), QString(), 1, tr("Local computer"),
                                   tr("Security settings of the local computer"), QStringLiteral("tesk-computer"));
    appendElement(m_computer);
    // The parent is given by name, so "LocalComputer" must stay equal to the top node's name
    // above.
    appendElement(new ConsoleFolderElement(this, QStringLiteral("LocalSecurity"), QStringLiteral("LocalComputer"), 2,
                                           tr("Security"), tr("Security policy of the local computer"),
                                           QStringLiteral("tesk-security")));
    appendElement(new ConsoleFolderElement(this, QStringLiteral("LocalPolicyAccount"), QStringLiteral("LocalComputer"),
                                           2, tr("Account policy"), tr("Account policy of the local computer"),
                                           QStringLiteral("tesk-policy")));
}

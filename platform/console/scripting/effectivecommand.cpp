#include "console.h"
#include "element.h"
#include "localaccountselement.h"
#include "localaccountsmodule.h"
#include "scriptcommand.h"
#include "scriptsession.h"
#include "usersecuritysummary.h"

#include <QCoreApplication>

// effective USER: everything that applies to one user, from the reads the
// plug-ins make (UserSecuritySummary), as one document.
int runEffectiveCommand(ScriptSession &session, const QStringList &arguments)
{
    const QString name = arguments.first();
    session.openTree();
    Console &console = session.console();
    Element *user = nullptr;
    if (LocalAccountsModule *users = console.userModule()) {
        for (TreeNode *node : users->listElement()->childNodes()) {
            auto *element = qobject_cast<Element *>(node);
            if (element && element->title() == name) {
                user = element;
                break;
            }
        }
    }
    if (!user) {
        return session.fail(ScriptSession::UsageError,
                            QCoreApplication::translate("ScriptSession", "unknown user \"%1\": no such account in %2")
                                .arg(name, QStringLiteral("LocalComputer/LocalUsers")));
    }
    UserSecuritySummary summary(console.localComputer(), user);
    summary.start();
    // Each round's end starts the next in the after-run of its last task,
    // so waiting for the tasks waits for the whole summary.
    while (summary.isRunning())
        session.waitForTasks();
    return session.finish(summary.document());
}

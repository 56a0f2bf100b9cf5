#include "console.h"
#include "consolesettings.h"
#include "scriptcommand.h"
#include "scriptsession.h"

#include <QCoreApplication>

// export [PATH]: the settings of every element under PATH (default: every
// top node) as one document that apply takes (ConsoleSettings).
int runExportCommand(ScriptSession &session, const QStringList &arguments)
{
    session.openTree();
    QList<TreeNode *> roots;
    QString path;
    if (!arguments.isEmpty()) {
        path = arguments.first();
        TreeNode *node = session.resolve(path, NodePath::ReadAlongAndLast);
        if (!node)
            return ScriptSession::UsageError;
        roots.append(node);
    } else {
        roots = session.console().topNodes();
    }
    const QJsonObject document = ConsoleSettings::exportDocument(session, roots, path);
    if (document.value(QStringLiteral("settings")).toObject().isEmpty()) {
        session.fail(ScriptSession::Success,
                     QCoreApplication::translate("ScriptSession",
                                                 "nothing to export: no element there offers a change to this user"));
    }
    return session.finish(document);
}

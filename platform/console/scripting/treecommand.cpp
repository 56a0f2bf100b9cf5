#include "console.h"
#include "scriptcommand.h"
#include "scriptsession.h"
#include "treenode.h"

#include <QJsonArray>

// tree [PATH]: every top node, or the node at PATH, with its subtree. The
// containers along PATH, and the node at PATH itself, are read first.
int runTreeCommand(ScriptSession &session, const QStringList &arguments)
{
    session.openTree();
    QJsonObject result;
    if (arguments.isEmpty()) {
        QJsonArray nodes;
        for (TreeNode *node : session.console().topNodes())
            nodes.append(session.nodeJson(node));
        result.insert(QStringLiteral("nodes"), nodes);
        return session.finish(result);
    }
    TreeNode *node = session.resolve(arguments.first(), NodePath::ReadAlongAndLast);
    if (!node)
        return ScriptSession::UsageError;
    result.insert(QStringLiteral("node"), session.nodeJson(node));
    return session.finish(result);
}

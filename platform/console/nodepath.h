#pragma once

#include <QList>
#include <QString>

class NodeIndex;
class TreeNode;

// Paths of the scripting interface: segments joined by "/", starting at a
// top node. A segment picks the first node whose element name equals it,
// else the first whose operation type equals it, else the first whose title
// equals it.
class NodePath
{
public:
    enum ReadMode {
        ReadAlongPath,   // read the unread containers above the last node
        ReadAlongAndLast // and the last node too, when it is one
    };

    // The node that segment picks among nodes, else null.
    static TreeNode *pick(const QList<TreeNode *> &nodes, const QString &segment);

    // The deepest node of path that is in the tree now, without reading
    // anything; null when its first segment names no top node.
    static TreeNode *reach(const QList<TreeNode *> &topNodes, const QString &path);
    // Resolves path from the top nodes, reading (code 8) each unread
    // container it passes through and waiting for the reads to end. Null
    // with *error set when a segment names no node. With an index, the
    // children are picked through it (the same node, in one probe).
    static TreeNode *resolve(const QList<TreeNode *> &topNodes, const QString &path, ReadMode mode,
                             QString *error = nullptr, NodeIndex *index = nullptr);

    // The path of node, by the segments that pick it.
    static QString pathOf(TreeNode *node);

    // Sends code 8 to node when it is a container not yet read that offers
    // it, and waits until every task has ended.
    static void readIfUnread(TreeNode *node);
};

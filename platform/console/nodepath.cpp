/*
 * Translates between slash-separated paths and tree nodes, in both directions. pick() holds the
 * matching rule: resolve() and reach() apply it to go down segment by segment, and pathOf() tries
 * its candidate segments against it on the way up. resolve() may read containers as it descends
 * and so can run tasks, while reach() and pathOf() only look at the nodes present now.
 */
#include "nodepath.h"

#include "element.h"
#include "nodeindex.h"
#include "taskobserver.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>

namespace {

QString elementNameOf(const TreeNode *node)
{
    return node->nodeName();
}

QString operationTypeOf(const TreeNode *node)
{
    const auto *element = qobject_cast<const Element *>(node);
    return element ? element->operationType() : QString();
}

QString titleOf(const TreeNode *node)
{
    const auto *element = qobject_cast<const Element *>(node);
    return element ? element->title() : QString();
}

// The order in which a segment is compared with a node.
const std::function<QString(const TreeNode *)> segmentKeys[] = {elementNameOf, operationTypeOf, titleOf};

QString tr(const char *text)
{
    return QCoreApplication::translate("NodePath", text);
}

} // namespace

TreeNode *NodePath::pick(const QList<TreeNode *> &nodes, const QString &segment)
{
    // Nodes that are no Element give an empty operation type and title, so an empty segment would
    // match the first of them.
    if (segment.isEmpty())
        return nullptr;
    // The key is the outer loop, so a better key beats an earlier position: if the first node has
    // the title "log" and the third has the element name "log", the segment "log" picks the third.
    for (const auto &key : segmentKeys) {
        for (TreeNode *node : nodes) {
            if (key(node) == segment)
                return node;
        }
    }
    return nullptr;
}

void NodePath::readIfUnread(TreeNode *node)
{
    auto *element = qobject_cast<Element *>(node);
    if (!element || !element->canFetchMore() || !(element->availableOperations() & Operation::ReadChildren))
        return;
    element->performOperation(Operation::ReadChildren, nullptr, 0);
    // Callers look at childNodes() right after this returns, so the read must have ended by then.
    TaskObserver::instance(nullptr)->waitForIdle();
}

TreeNode *NodePath::reach(const QList<TreeNode *> &topNodes, const QString &path)
{
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    TreeNode *node = segments.isEmpty() ? nullptr : pick(topNodes, segments.first());
    // Stops at the last node that matched: for "a/b/c" with no "b" under "a", the result is "a".
    for (int i = 1; node && i < segments.size(); ++i) {
        TreeNode *child = pick(node->childNodes(), segments.at(i));
        if (!child)
            break;
        node = child;
    }
    return node;
}

TreeNode *NodePath::resolve(const QList<TreeNode *> &topNodes, const QString &path, ReadMode mode, QString *error,
                            NodeIndex *index)
{
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty()) {
        if (error)
            *error = tr("empty path");
        return nullptr;
    }
    TreeNode *node = pick(topNodes, segments.first());
    if (!node) {
        if (error)
            *error = tr("no top node \"%1\"").arg(segments.first());
        return nullptr;
    }
    for (int i = 1; i < segments.size(); ++i) {
        // The read comes before the pick, as an unread container may not have its children yet.
        readIfUnread(node);
        TreeNode *child = index ? index->pick(node, segments.at(i)) : pick(node->childNodes(), segments.at(i));
        if (!child) {
            // If the node can still fetch after readIfUnread(), its children were not all read, so
            // the message does not claim that the segment is missing.
            if (error) {
                *error = node->canFetchMore() ? tr("\"%1\" could not be read, so \"%2\" was not found in it")
                                                    .arg(pathOf(node), segments.at(i))
                                              : tr("no node \"%1\" under \"%2\"").arg(segments.at(i), pathOf(node));
            }
            return nullptr;
        }
        node = child;
    }
    // The loop reads only the nodes it looks into: for "a/b" that is "a", and "b" is read here.
    if (mode == ReadAlongAndLast)
        readIfUnread(node);
    return node;
}

QString NodePath::pathOf(TreeNode *node)
{
    QStringList segments;
    for (TreeNode *n = node; n; n = n->parentNode()) {
        // The most readable segment that still picks this node: its element
        // name, else its title, else its operation type.
        const QList<TreeNode *> siblings = n->parentNode() ? n->parentNode()->childNodes() : QList<TreeNode *>{n};
        QString segment;
        for (const QString &candidate : {elementNameOf(n), titleOf(n), operationTypeOf(n)}) {
            // A candidate counts only if it leads back to this node: the second of two siblings
            // titled "Log" cannot use its title, and its operation type is tried next.
            if (!candidate.isEmpty() && pick(siblings, candidate) == n) {
                segment = candidate;
                break;
            }
        }
        segments.prepend(segment.isEmpty() ? titleOf(n) : segment);
    }
    return segments.join(QLatin1Char('/'));
}

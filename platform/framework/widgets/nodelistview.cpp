/*
 * Configures a tree view as a flat list over a node model and wires up column fitting and double
 * clicks.
 */
#include "nodelistview.h"

#include "namecolumnfitter.h"
#include "treenode.h"
#include "treenodemodel.h"

#include <QHeaderView>
#include <QTreeView>

void setUpNodeListView(QTreeView *view, TreeNodeModel *model)
{
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->header()->setStretchLastSection(true);
    view->setModel(model);
    // Fits the rows already present; the fitter reacts only to later changes.
    view->resizeColumnToContents(0);
    new NameColumnFitter(view, model);
    QObject::connect(view, &QTreeView::doubleClicked, model, [model](const QModelIndex &index) {
        if (TreeNode *node = model->node(index))
            node->emitSetCurrentNode();
    });
}

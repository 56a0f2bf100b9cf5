#pragma once

class QTreeView;
class TreeNodeModel;

// Sets up view as the list of a list page: one row per node, the last column
// stretched, the first one following its texts as the list fills (a read
// adds the items after the page is shown), and a double click making the
// node current.
void setUpNodeListView(QTreeView *view, TreeNodeModel *model);

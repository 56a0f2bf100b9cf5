#pragma once

#include <QObject>

class QAbstractItemModel;
class QTimer;
class QTreeView;

// Keeps the first column of a list view as wide as its texts while the list
// fills: the names are short and the captions beside them long. It fits the
// column once for a batch of changes, when the event loop next runs, so a
// read that appends thousands of items one by one measures it once, not
// once per item. Owned by (a child of) the view.
class NameColumnFitter : public QObject
{
    Q_OBJECT
public:
    NameColumnFitter(QTreeView *view, QAbstractItemModel *model);

private:
    QTimer *m_timer;
};

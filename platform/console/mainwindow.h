#pragma once

#include "element.h"
#include "elementwidget.h"

#include <QMainWindow>
#include <QPointer>

class Console;
class QAction;
class QLabel;
class QModelIndex;
class QStackedWidget;
class QTreeView;
class QTreeWidget;
class TaskDescription;
class TreeNode;
class TreeNodeModel;

// The console window: the tree on the left, the current element's page on
// the right with its caption above it, the actions on the current element
// and page, and the tasks' statuses and messages in the status bar and the
// task log.
//
// The pages belong to their modules; the window only shows them and hands
// them back (takes them out of its stack) before it goes.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    enum ActionId {
        ApplyAction,
        ResetAction,
        RefreshAction,
        CreateAction,
        RemoveAction,
        CommitAction
    };

    explicit MainWindow(Console &console, QWidget *parent = nullptr);
    ~MainWindow() override;

    Element *currentElement() const { return m_current.data(); }
    ElementWidget *currentPage() const { return m_page.data(); }
    bool isCreating() const { return m_creating; }
    QAction *action(ActionId id) const;
    QTreeWidget *taskLog() const { return m_taskLog; }

    // Selects node in the tree, which makes it current.
    void setCurrentNode(TreeNode *node);
    // Shows a start-up problem (no plug-ins, ...) in the task log and the
    // status bar.
    void addNotice(const QString &text);

private:
    void createActions();
    void currentChanged(const QModelIndex &current);
    void showElement(Element *element);
    void showPage(ElementWidget *page, const QString &caption);
    void updateActions();

    void apply();
    void reset();
    void refresh();
    void create();
    void remove();
    void commit();

    void taskStarted(const TaskDescription &task);
    void taskFinished(const TaskDescription &task);
    void addLogRow(const QString &description, const QString &status, const QString &message);
    void releasePages();

    Console &m_console;
    TreeNodeModel *m_model;
    QTreeView *m_tree;
    QLabel *m_caption;
    QStackedWidget *m_stack;
    QWidget *m_emptyPage;
    QTreeWidget *m_taskLog;
    QList<QAction *> m_actions;
    QPointer<Element> m_current;
    QPointer<ElementWidget> m_page;
    bool m_creating = false;
};

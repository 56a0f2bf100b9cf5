#pragma once

#include "element.h"
#include "elementwidget.h"

#include <QMainWindow>
#include <QPointer>

class QCloseEvent;
class QTimer;

class Console;
class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTreeView;
class QTreeWidget;
class TaskDescription;
class TreeFilterModel;
class TreeNode;
class TreeNodeModel;
class UserActionLogWidget;

// The console window: the tree on the left, the current element's page on
// the right with its caption above it, the actions on the current element
// and page, and the tasks' statuses and messages in the status bar and the
// task log.
//
// The pages belong to their modules; the window only shows them and hands
// them back (takes them out of its stack) before it goes.
//
// A page with changes that were not applied is never left without a word:
// selecting another node, refreshing, starting a new item or closing the
// window asks to apply, discard or stay, once. Filtering the tree asks
// nothing: the page stays shown while the filter hides its node. A read-only page says why in a line
// above it. The window keeps its size, splitter and column widths (QSettings)
// from one start to the next.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    enum ActionId { ApplyAction, ResetAction, RefreshAction, CreateAction, RemoveAction, CommitAction };

    explicit MainWindow(Console &console, QWidget *parent = nullptr);
    ~MainWindow() override;

    Element *currentElement() const { return m_current.data(); }
    ElementWidget *currentPage() const { return m_page.data(); }
    bool isCreating() const { return m_creating; }
    QAction *action(ActionId id) const;
    QTreeWidget *taskLog() const { return m_taskLog; }
    UserActionLogWidget *userActionLog() const { return m_userActions; }
    QTreeView *treeView() const { return m_tree; }
    QLineEdit *filterEdit() const { return m_filter; }
    // The line above the page that says why it is read-only.
    QLabel *lockLine() const { return m_lockLine; }
    // Beside the lock line of a page locked for want of rights.
    QPushButton *restartButton() const { return m_restartButton; }
    QLabel *captionLabel() const { return m_caption; }
    QProgressBar *busyIndicator() const { return m_busy; }

    // Asks about the changes of the current page that were not applied;
    // false when the user chose to stay on the page.
    bool maySwitchPage();

    // Selects node in the tree, which makes it current.
    void setCurrentNode(TreeNode *node);
    // The handbook the Help menu and F1 open (docs/handbook.md, installed
    // beside the catalogs).
    static QString handbookFile();
    // The launcher that runs the console through pkexec, or empty.
    static QString administratorLauncher();
    // Shows a start-up problem (no plug-ins, ...) in the task log and the
    // status bar.
    void addNotice(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The steps of the constructor.
    void setUpTree();
    void setUpFilter();
    void setUpPageHeader();
    void layOutPanes();
    // The task and user-action docks with the menus; returns the task dock.
    QDockWidget *addDocksAndMenus();
    void setUpStatusBar(const QString &root);
    void followTasks();

    void createActions();
    void createHelpMenu();
    void currentChanged(const QModelIndex &current, const QModelIndex &previous);
    void filterChanged();
    // Filters the tree by the filter's text, in steps of their own.
    void applyFilter();
    // The filter's step for the turn generation started, unless a newer
    // filter came since.
    void filterNow(int generation);
    void expandTopNodes();
    // Makes the page's node current again, its parents open, if the tree
    // shows it.
    void followPageNode();
    // Shows the page of the tree's current node, once the tree's models are
    // done with the change that moved it.
    void followCurrent();
    void updateCaption();
    void updateLockLine();
    void updateBusy();
    void about();
    void showHandbook();
    void restartAsAdministrator();
    void restoreSettings();
    void saveSettings() const;
    void showElement(Element *element);
    void showPage(ElementWidget *page, const QString &caption);
    void updateActions();

    void apply();
    void reset();
    void refresh();
    void create();
    void remove();
    void commit();

    void changeRefused(const QString &reason);
    void taskStarted(const TaskDescription &task);
    void taskFinished(const TaskDescription &task);
    void addLogRow(const QString &description, const QString &status, const QString &message);
    void releasePages();
    // The scrolling frame the page is shown in, made on its first showing.
    QScrollArea *pageFrame(ElementWidget *page);

    Console &m_console;
    TreeNodeModel *m_model;
    TreeFilterModel *m_view;
    QLineEdit *m_filter;
    QTreeView *m_tree;
    QSplitter *m_splitter;
    QLabel *m_caption;
    QLabel *m_lockLine;
    QPushButton *m_restartButton;
    QProgressBar *m_busy;
    QTimer *m_busyDelay;
    QTimer *m_filterDelay;
    QStackedWidget *m_stack;
    QWidget *m_emptyPage;
    QTreeWidget *m_taskLog;
    UserActionLogWidget *m_userActions;
    QList<QAction *> m_actions;
    QPointer<Element> m_current;
    QPointer<ElementWidget> m_page;
    QPointer<QWidget> m_handbook;
    bool m_creating = false;
    bool m_restoringCurrent = false;
    // While the filter changes the tree: the page stays, whatever the tree's
    // current index does.
    bool m_filtering = false;
    int m_filterGeneration = 0;
    // Rows of the tree being inserted or removed (a removal moves the current
    // index before the model is done).
    int m_treeChanging = 0;
    bool m_settingsRestored = false;
};

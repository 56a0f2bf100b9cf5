/*
 * Turns a selection in the tree into a shown page and a read of the element. The tree's current
 * index leads through currentChanged() to showElement(), which binds the element to its page,
 * shows it with showPage() and starts the read. Page edits, model changes and finished tasks all
 * come back to updateActions(), which works out the actions afresh from m_current, m_page and
 * m_creating. The first two are guarded pointers that turn null when their object is deleted, so
 * slots test them before use.
 */
#include "mainwindow.h"

#include "console.h"
#include "element.h"
#include "elementwidget.h"
#include "pluginloader.h"
#include "taskobserver.h"
#include "treenodemodel.h"
#include "vieweditelementwidget.h"

#include <QAction>
#include <QDateTime>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A value other than the three named ones reads as "No status".
QString statusText(int status)
{
    switch (status) {
    case TaskStatus::Failed:
        return MainWindow::tr("Failed");
    case TaskStatus::Done:
        return MainWindow::tr("Done");
    case TaskStatus::DoneWithWarning:
        return MainWindow::tr("Done with a warning");
    default:
        return MainWindow::tr("No status");
    }
}

// Each bit of code must be offered, not just one: for code 6, available operations of 2 give 2,
// which is not 6, so the answer is false. A null element offers nothing, which spares callers
// their own test.
bool offers(const Element *element, OperationType code)
{
    return element && (element->availableOperations() & code) == code;
}

} // namespace

MainWindow::MainWindow(Console &console, QWidget *parent)
    : QMainWindow(parent)
    , m_console(console)
    , m_model(new TreeNodeModel(this))
    , m_tree(new QTreeView)
    , m_caption(new QLabel)
    , m_stack(new QStackedWidget)
    , m_emptyPage(new QWidget)
    , m_taskLog(new QTreeWidget)
{
    setWindowTitle(tr("Security administration console"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("tesk-security")));

    m_model->setRootNodes(console.topNodes());
    m_tree->setModel(m_model);
    // Lets the view measure one row for all of them, which matters for long lists; it holds only
    // while the rows are equally high.
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setStretchLastSection(true);
    // The selection model comes into being with setModel(), so this connection has to follow it;
    // setting another model later would replace the selection model and lose the connection.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentChanged(current); });
    connect(m_model, &TreeNodeModel::currentNodeRequested, this, &MainWindow::setCurrentNode);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &MainWindow::updateActions);

    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.2);
    m_caption->setFont(captionFont);
    m_caption->setWordWrap(true);
    // Stays in the stack for the window's whole life, so that showPage() has something to show for
    // an element without a page.
    m_stack->addWidget(m_emptyPage);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(m_caption);
    rightLayout->addWidget(m_stack, 1);

    auto *splitter = new QSplitter;
    splitter->addWidget(m_tree);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({320, 640});
    setCentralWidget(splitter);

    m_taskLog->setColumnCount(4);
    m_taskLog->setHeaderLabels({tr("Time"), tr("Task"), tr("Status"), tr("Message")});
    m_taskLog->setRootIsDecorated(false);
    auto *dock = new QDockWidget(tr("Tasks"), this);
    dock->setObjectName(QStringLiteral("taskDock"));
    dock->setWidget(m_taskLog);
    addDockWidget(Qt::BottomDockWidgetArea, dock);

    // Has to run before showPage() below: that ends in updateActions(), which uses the actions
    // without testing for null.
    createActions();
    auto *view = menuBar()->addMenu(tr("&View"));
    view->addAction(dock->toggleViewAction());

    TaskObserver *observer = TaskObserver::instance(nullptr);
    connect(observer, &TaskObserver::taskStarted, this, &MainWindow::taskStarted);
    connect(observer, &TaskObserver::taskFinished, this, &MainWindow::taskFinished);

    // Plug-ins are loaded before the window exists, so their refusals are fetched here rather than
    // received by a signal.
    for (const PluginLoader::RefusedFile &file : console.pluginLoader().refusedFiles())
        addLogRow(tr("Load plug-in %1").arg(file.fileName), tr("Refused"), file.reason);

    m_taskLog->setColumnWidth(0, 80);
    m_taskLog->setColumnWidth(1, 280);
    m_taskLog->setColumnWidth(2, 140);

    resize(1000, 700);
    statusBar()->showMessage(tr("Ready"));
    // With no element and no page, this also disables the six actions until a node becomes
    // current.
    showPage(nullptr, QString());
    m_tree->setColumnWidth(0, 220);
    // The top nodes open, the first one current, once the window shows: the
    // view drops expansions made before it is laid out.
    QTimer::singleShot(0, this, [this]() {
        for (int row = 0; row < m_model->rowCount(); ++row)
            m_tree->expand(m_model->index(row, 0));
        // A node already made current, as main() does for a path given on the command line, is not
        // replaced by the first one.
        if (!m_tree->currentIndex().isValid() && m_model->rowCount() > 0)
            m_tree->setCurrentIndex(m_model->index(0, 0));
    });
}

MainWindow::~MainWindow()
{
    // Must happen here, while the stack still exists: the base class destructor deletes the child
    // widgets, and pages left in the stack would go with them.
    releasePages();
}

void MainWindow::createActions()
{
    struct ActionRow {
        ActionId id;
        const char *text;
        const char *icon;
        QKeySequence shortcut;
        void (MainWindow::*slot)();
    };
    // The rows must stand in the order of ActionId, because action() uses the id as a position in
    // m_actions: RefreshAction is 2 and finds the third row. QT_TR_NOOP only marks the texts for
    // translation; tr() looks them up in the loop below.
    const ActionRow rows[] = {
        {ApplyAction, QT_TR_NOOP("&Apply"), "tesk-apply", QKeySequence::Save, &MainWindow::apply},
        {ResetAction, QT_TR_NOOP("Re&set"), "tesk-reset", QKeySequence::Undo, &MainWindow::reset},
        {RefreshAction, QT_TR_NOOP("Re&fresh"), "tesk-refresh", QKeySequence::Refresh, &MainWindow::refresh},
        {CreateAction, QT_TR_NOOP("&New"), "tesk-create", QKeySequence::New, &MainWindow::create},
        {RemoveAction, QT_TR_NOOP("&Remove"), "tesk-remove", QKeySequence::Delete, &MainWindow::remove},
        {CommitAction, QT_TR_NOOP("&Commit"), "tesk-commit", QKeySequence(), &MainWindow::commit},
    };
    QMenu *menu = menuBar()->addMenu(tr("&Action"));
    QToolBar *toolBar = addToolBar(tr("Actions"));
    toolBar->setObjectName(QStringLiteral("actionBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const ActionRow &row : rows) {
        auto *action = new QAction(QIcon::fromTheme(QLatin1String(row.icon)), tr(row.text), this);
        action->setShortcut(row.shortcut);
        connect(action, &QAction::triggered, this, row.slot);
        menu->addAction(action);
        toolBar->addAction(action);
        m_actions.append(action);
    }
    menu->addSeparator();
    menu->addAction(tr("&Quit"), this, &QWidget::close, QKeySequence::Quit);
}

// Gives null for an id without an entry, which is the case for each id until createActions() has
// run.
QAction *MainWindow::action(ActionId id) const
{
    return m_actions.value(id);
}

// A node the model does not know leaves the selection as it is. Otherwise the page follows through
// the selection model's currentChanged signal, not by a direct call.
void MainWindow::setCurrentNode(TreeNode *node)
{
    const QModelIndex index = m_model->indexOf(node);
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_tree->expand(parent);
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

// A node that is not an Element casts to null and brings up the empty page.
void MainWindow::currentChanged(const QModelIndex &current)
{
    showElement(qobject_cast<Element *>(m_model->node(current)));
}

// Also ends a creation in progress. m_current and m_creating are set before showPage(), since
// updateActions() reads them there. An element without a page still gets its caption and its read.
// Reading the element itself goes before reading its children, and the children are read only
// while canFetchMore() says some are outstanding.
void MainWindow::showElement(Element *element)
{
    m_current = element;
    m_creating = false;
    if (!element) {
        showPage(nullptr, QString());
        return;
    }
    ElementWidget *page = element->elementWidget(ViewEditRole);
    if (page) {
        page->setCurrentElement(element);
        page->setRole(ViewEditRole);
        page->linkExternalElements();
    }
    showPage(page, element->caption());
    // The read fills the page; a list is read the first time it is shown.
    if (offers(element, Operation::ReadElement))
        element->performOperation(Operation::ReadElement, nullptr, 0);
    else if (element->canFetchMore() && offers(element, Operation::ReadChildren))
        element->performOperation(Operation::ReadChildren, nullptr, 0);
}

void MainWindow::showPage(ElementWidget *page, const QString &caption)
{
    // Without this, showing the same page again would add a second connection, and each change
    // would run updateActions() twice.
    if (m_page)
        disconnect(m_page, &ElementWidget::changed, this, &MainWindow::updateActions);
    m_page = page;
    m_caption->setText(caption);
    if (page) {
        // A page stays in the stack once added, so coming back to it only switches the current
        // widget.
        if (m_stack->indexOf(page) < 0)
            m_stack->addWidget(page);
        m_stack->setCurrentWidget(page);
        connect(page, &ElementWidget::changed, this, &MainWindow::updateActions);
    } else {
        m_stack->setCurrentWidget(m_emptyPage);
    }
    updateActions();
}

void MainWindow::updateActions()
{
    const Element *element = m_current.data();
    // Null for a page of another class, which leaves Apply disabled, and Reset too unless an item
    // is being created.
    auto *page = qobject_cast<ViewEditElementWidget *>(m_page.data());
    const bool pageEditable = page && page->isEditable();
    bool canApply = false;
    // A new item can be applied without a change on the page; an existing one needs isChanged() as
    // well.
    if (m_creating)
        canApply = pageEditable && offers(element, Operation::Create);
    else
        canApply = pageEditable && page->isChanged() && offers(element, Operation::Update);
    action(ApplyAction)->setEnabled(canApply);
    // During a creation Reset is the way back to the container's own page, so it needs no offered
    // operation then.
    action(ResetAction)->setEnabled(m_creating || (page && offers(element, Operation::ReadElement)));
    action(RefreshAction)->setEnabled(offers(element, Operation::ReadChildren) || offers(element, Operation::ReadElement));
    ElementWidget *createPage = element ? element->elementWidget(CreateRole) : nullptr;
    action(CreateAction)->setEnabled(!m_creating && createPage && createPage->isEditable()
                                     && offers(element, Operation::Create));
    action(RemoveAction)->setEnabled(!m_creating && element && element->isEditable() && offers(element, Operation::Remove));
    action(CommitAction)->setEnabled(!m_creating && element && element->isEditable() && offers(element, Operation::Commit));
}

void MainWindow::apply()
{
    if (auto *page = qobject_cast<ViewEditElementWidget *>(m_page.data()))
        page->applyContentChanges();
}

void MainWindow::reset()
{
    // m_current is still the container here, so this leaves the creation page; if the container
    // has been deleted, the empty page appears.
    if (m_creating) {
        showElement(m_current);
        return;
    }
    if (auto *page = qobject_cast<ViewEditElementWidget *>(m_page.data()))
        page->reset();
}

void MainWindow::refresh()
{
    if (!m_current)
        return;
    // The children go first, the reverse of showElement(): for a list, refreshing means reading
    // its entries again, even when they were fetched before.
    if (offers(m_current, Operation::ReadChildren))
        m_current->performOperation(Operation::ReadChildren, nullptr, 0);
    else if (offers(m_current, Operation::ReadElement))
        m_current->performOperation(Operation::ReadElement, nullptr, 0);
}

// Shows the container's creation page while m_current stays the container, which reset() relies
// on. The conditions are tested again here and not left to the action's state.
void MainWindow::create()
{
    Element *container = m_current.data();
    ElementWidget *page = container ? container->elementWidget(CreateRole) : nullptr;
    if (!page || !offers(container, Operation::Create))
        return;
    page->setRole(CreateRole);
    page->setCurrentElement(container);
    page->linkExternalElements();
    if (auto *editor = qobject_cast<ViewEditElementWidget *>(page))
        editor->blockEditWidget(!editor->isEditable());
    // Set before showPage(), whose updateActions() then offers Apply for Create instead of Update.
    m_creating = true;
    showPage(page, tr("New item in: %1").arg(container->caption()));
}

void MainWindow::remove()
{
    Element *element = m_current.data();
    if (!element || !offers(element, Operation::Remove))
        return;
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, tr("Remove"), element->questionForRemove(), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No);
    // The question runs its own event loop, during which tasks can finish and the element can be
    // deleted. The local pointer is therefore not used after it.
    if (answer == QMessageBox::Yes && m_current)
        m_current->performOperation(Operation::Remove, nullptr, 0);
}

void MainWindow::commit()
{
    if (offers(m_current, Operation::Commit))
        m_current->performOperation(Operation::Commit, nullptr, 0);
}

void MainWindow::taskStarted(const TaskDescription &task)
{
    statusBar()->showMessage(tr("Running: %1").arg(task.description));
}

void MainWindow::taskFinished(const TaskDescription &task)
{
    const QString status = statusText(task.status);
    addLogRow(task.description, status, task.message);
    // Passing the texts in one arg() call keeps a "%1" inside a description or message from being
    // taken for a placeholder. The status bar shows the line for 15 seconds; the log keeps it.
    statusBar()->showMessage(task.message.isEmpty() ? tr("%1: %2").arg(task.description, status)
                                                    : tr("%1: %2 (%3)").arg(task.description, status, task.message),
                             15000);
    if (task.status == TaskStatus::Failed) {
        // Not modal: the console goes on while the message is read.
        auto *box = new QMessageBox(QMessageBox::Warning, tr("Task failed"),
                                    tr("%1 failed.").arg(task.description), QMessageBox::Close, this);
        box->setInformativeText(task.message);
        box->setModal(false);
        // Nothing keeps a pointer to the box, so it has to delete itself when closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    }
    // A finished task may have changed what the current element offers or whether the page counts
    // as changed.
    updateActions();
}

void MainWindow::addNotice(const QString &text)
{
    addLogRow(tr("Start"), tr("Warning"), text);
    statusBar()->showMessage(text);
}

void MainWindow::addLogRow(const QString &description, const QString &status, const QString &message)
{
    // Constructing the item with the tree as parent appends it and gives the tree ownership.
    auto *item = new QTreeWidgetItem(m_taskLog);
    item->setText(0, QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")));
    item->setText(1, description);
    item->setText(2, status);
    item->setText(3, message);
    item->setToolTip(3, message);
    m_taskLog->scrollToItem(item);
}

void MainWindow::releasePages()
{
    // The modules own the pages and delete them; the stack must not.
    for (int i = m_stack->count() - 1; i >= 0; --i) {
        QWidget *page = m_stack->widget(i);
        if (page == m_emptyPage)
            continue;
        // removeWidget() leaves the page a child of the stack, so only the setParent(nullptr)
        // below keeps the stack from deleting it.
        m_stack->removeWidget(page);
        page->hide();
        page->setParent(nullptr);
    }
}

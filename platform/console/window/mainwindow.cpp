/*
 * Drives the console's window: a filtered tree picks an element, its page fills the right side,
 * and the actions and docks follow. A move of the current row goes through currentChanged(), which
 * may ask about unapplied changes, to showElement(), which shows the page and starts a read. Task
 * signals come back into the log, the status bar and updateActions(), where the enabling of the
 * actions is decided. Three guards (m_treeChanging, m_filtering, m_restoringCurrent) tell the
 * user's moves in the tree from those made by models, filter or window. The pages belong to the
 * modules, so the window takes them out of its stack before it dies.
 */
#include "mainwindow.h"

#include "console.h"
#include "element.h"
#include "elementwidget.h"
#include "plugin.h"
#include "pluginloader.h"
#include "systemroot.h"
#include "taskobserver.h"
#include "treefiltermodel.h"
#include "treenodemodel.h"
#include "useractionlogwidget.h"
#include "vieweditelementwidget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A value other than the three named ones gives "No status", so a task that ended without a status
// still gets a readable log row.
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

// True only when every bit of code is on offer: with 32 and 64 offered (96), 96 & 64 is 64 and
// code 64 passes; with 32 alone the result is 0 and it fails. A null element offers nothing, so
// callers pass m_current unchecked.
bool offers(const Element *element, OperationType code)
{
    return element && (element->availableOperations() & code) == code;
}

// A task shorter than this shows no busy indicator, so quick reads do not
// make the status bar flicker.
constexpr int busyDelayMs = 300;
// The pause in typing after which the tree is filtered.
constexpr int filterDelayMs = 150;

// Saving and restoring both open this group; with different names the stored layout would not be
// found again.
const QString settingsGroup = QStringLiteral("MainWindow");

} // namespace

// The set-up steps depend on their order. Widgets made here without a parent get one when
// layOutPanes(), addDocksAndMenus() and setUpStatusBar() place them. showPage() ends in
// updateActions(), which uses the actions without a null check, so createActions() must have run
// before. restoreSettings() comes last because it restores docks and tool bar that must exist by
// then, and because a stored geometry has to win over the default size.
MainWindow::MainWindow(Console &console, QWidget *parent)
    : QMainWindow(parent)
    , m_console(console)
    , m_model(new TreeNodeModel(this))
    , m_view(new TreeFilterModel(m_model, this))
    , m_filter(new QLineEdit)
    , m_tree(new QTreeView)
    , m_splitter(new QSplitter)
    , m_caption(new QLabel)
    , m_lockLine(new QLabel)
    , m_restartButton(new QPushButton(tr("Restart as administrator")))
    , m_busy(new QProgressBar)
    , m_busyDelay(new QTimer(this))
    , m_filterDelay(new QTimer(this))
    , m_stack(new QStackedWidget)
    , m_emptyPage(new QWidget)
    , m_taskLog(new QTreeWidget)
    , m_userActions(new UserActionLogWidget)
{
    // Which system is edited: a rehearsal on a copy must not look like the
    // real system.
    const QString root = SystemRoot::root();
    setWindowTitle(root.isEmpty() ? tr("Security administration console")
                                  : tr("Security administration console \u2013 %1").arg(root));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("tesk-security")));

    setUpTree();
    setUpFilter();
    setUpPageHeader();
    layOutPanes();
    QDockWidget *taskDock = addDocksAndMenus();
    setUpStatusBar(root);
    followTasks();

    resize(1100, 720);
    // The page has the larger part of the height; the log is a few lines.
    resizeDocks({taskDock}, {170}, Qt::Vertical);
    statusBar()->showMessage(tr("Ready"));
    showPage(nullptr, QString());
    restoreSettings();
    // The top nodes open, the first one current, once the window shows: the
    // view drops expansions made before it is laid out.
    QTimer::singleShot(0, this, [this]() {
        // The first node is made current only when no node is yet, so a choice made before this
        // turn is kept. Setting the index runs currentChanged(), which shows that node's page and
        // starts its read.
        expandTopNodes();
        if (!m_tree->currentIndex().isValid() && m_view->rowCount() > 0)
            m_tree->setCurrentIndex(m_view->index(0, 0));
    });
}

// Connects the tree to its two models: m_model holds the nodes and m_view is the filtered model
// the tree shows. An index of the tree therefore belongs to m_view and has to be looked up there.
void MainWindow::setUpTree()
{
    m_model->setRootNodes(m_console.topNodes());
    // Counted before the view's selection hears of a change, which moves the
    // current index from within it.
    for (const auto begin : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
        connect(m_view, begin, this, [this]() { ++m_treeChanging; });
    // Each insertion or removal has one signal before it and one after it, so the count is above
    // zero exactly while rows change and returns to zero afterwards.
    for (const auto end : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_view, end, this, [this]() { --m_treeChanging; });
    // Must stay below the connections above: slots run in the order they were connected, and
    // setModel() connects the view and its selection to the same signals. Placed earlier, the
    // current index would move before m_treeChanging is raised.
    m_tree->setModel(m_view);
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->setUniformRowHeights(true);
    m_tree->setHeaderHidden(true);
    // Column 0 shows the title with the short name; the caption is above the
    // page and in the tool tip.
    m_tree->setColumnHidden(1, true);
    m_tree->header()->setStretchLastSection(true);
    // setModel() gives the tree a new selection model, so this connection can only be made after
    // it; another setModel() call would need it again.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &MainWindow::currentChanged);
    connect(m_model, &TreeNodeModel::currentNodeRequested, this, &MainWindow::setCurrentNode);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &MainWindow::updateActions);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &MainWindow::updateCaption);
}

void MainWindow::setUpFilter()
{
    m_filter->setObjectName(QStringLiteral("treeFilter"));
    m_filter->setPlaceholderText(tr("Filter"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setToolTip(tr("Shows only the nodes whose name holds this text, with their parents"));
    connect(m_filter, &QLineEdit::textChanged, this, &MainWindow::filterChanged);
    // Typing filters once the typist pauses, not at every letter.
    m_filterDelay->setSingleShot(true);
    // Each change of the text starts the single-shot timer again. Letters typed at 0, 100 and 200
    // ms filter the tree once, at about 350 ms.
    m_filterDelay->setInterval(filterDelayMs);
    connect(m_filterDelay, &QTimer::timeout, this, &MainWindow::applyFilter);
}

// The lock line and the restart button start hidden; from then on updateLockLine() decides about
// both, from the page's read-only reason.
void MainWindow::setUpPageHeader()
{
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.2);
    m_caption->setFont(captionFont);
    m_caption->setWordWrap(true);
    m_lockLine->setObjectName(QStringLiteral("lockLine"));
    m_lockLine->setWordWrap(true);
    m_lockLine->setFrameShape(QFrame::StyledPanel);
    m_lockLine->setMargin(6);
    m_lockLine->setAutoFillBackground(true);
    m_lockLine->setBackgroundRole(QPalette::ToolTipBase);
    m_lockLine->setForegroundRole(QPalette::ToolTipText);
    m_lockLine->hide();
    m_restartButton->setObjectName(QStringLiteral("restartAsAdministrator"));
    m_restartButton->setToolTip(tr("Starts the console again with the administrator's rights, after the system "
                                   "asks for the password"));
    m_restartButton->hide();
    connect(m_restartButton, &QPushButton::clicked, this, &MainWindow::restartAsAdministrator);
    // The empty page goes into the stack without a scroll area. pageFrame() and releasePages()
    // cast each stack entry to QScrollArea, and this one is passed over by that.
    m_stack->addWidget(m_emptyPage);
}

void MainWindow::layOutPanes()
{
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_filter);
    leftLayout->addWidget(m_tree, 1);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(m_caption);
    auto *lockLayout = new QHBoxLayout;
    lockLayout->addWidget(m_lockLine, 1);
    lockLayout->addWidget(m_restartButton);
    rightLayout->addLayout(lockLayout);
    rightLayout->addWidget(m_stack, 1);

    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->addWidget(left);
    m_splitter->addWidget(right);
    // Only the right pane has a stretch factor, so a wider window gives its extra width to the
    // page and the tree keeps its own.
    m_splitter->setStretchFactor(1, 1);
    // Neither pane can be dragged down to nothing, so the tree cannot vanish and be stored that
    // way in the splitter's state.
    m_splitter->setChildrenCollapsible(false);
    // Wide enough for "Clean memory policy" and the users' names.
    m_splitter->setSizes({380, 720});
    setCentralWidget(m_splitter);
}

// Returns the task dock because the constructor sets its height. The object names are needed:
// saveState() and restoreState() recognise docks and tool bars by them, so a renamed dock loses
// its stored place.
QDockWidget *MainWindow::addDocksAndMenus()
{
    m_taskLog->setColumnCount(4);
    m_taskLog->setHeaderLabels({tr("Time"), tr("Task"), tr("Status"), tr("Message")});
    m_taskLog->setRootIsDecorated(false);
    auto *dock = new QDockWidget(tr("Tasks"), this);
    dock->setObjectName(QStringLiteral("taskDock"));
    dock->setWidget(m_taskLog);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    // The user-action log beside the task log, refreshed after every task.
    auto *userActions = new QDockWidget(tr("User actions"), this);
    userActions->setObjectName(QStringLiteral("userActionDock"));
    userActions->setWidget(m_userActions);
    addDockWidget(Qt::BottomDockWidgetArea, userActions);
    // Both docks share one place as tabs. raise() then puts the task log in front, as the dock
    // tabbed last would otherwise cover it.
    tabifyDockWidget(dock, userActions);
    dock->raise();

    // Called before the View menu is made, so that the menu bar reads Action, View, Help.
    createActions();
    auto *view = menuBar()->addMenu(tr("&View"));
    view->addAction(dock->toggleViewAction());
    view->addAction(userActions->toggleViewAction());
    createHelpMenu();
    return dock;
}

void MainWindow::setUpStatusBar(const QString &root)
{
    m_busy->setObjectName(QStringLiteral("busyIndicator"));
    // Equal limits of 0 turn the bar into a moving indicator without a percentage, as the length
    // of a task is not known.
    m_busy->setRange(0, 0);
    m_busy->setMaximumWidth(120);
    m_busy->setTextVisible(false);
    m_busy->hide();
    statusBar()->addPermanentWidget(m_busy);
    auto *system = new QLabel(root.isEmpty() ? tr("System: this computer") : tr("System: copy at %1").arg(root));
    system->setObjectName(QStringLiteral("systemLabel"));
    system->setToolTip(root.isEmpty() ? tr("The settings of the running system are shown and changed")
                                      : tr("Only the files under %1 are read and changed").arg(root));
    statusBar()->addPermanentWidget(system);
    m_busyDelay->setSingleShot(true);
    m_busyDelay->setInterval(busyDelayMs);
    // The timer only prompts a look at the tasks still pending: one that began and ended within
    // the 300 ms leaves none, and the indicator stays hidden.
    connect(m_busyDelay, &QTimer::timeout, this, &MainWindow::updateBusy);
}

// Connects the window to the tasks, whoever started them, and logs the plug-ins that the loader
// had refused by now.
void MainWindow::followTasks()
{
    TaskObserver *observer = TaskObserver::instance(nullptr);
    connect(observer, &TaskObserver::taskStarted, this, &MainWindow::taskStarted);
    connect(observer, &TaskObserver::taskFinished, this, &MainWindow::taskFinished);

    for (const PluginLoader::RefusedFile &file : m_console.pluginLoader().refusedFiles())
        addLogRow(tr("Load plug-in %1").arg(file.fileName), tr("Refused"), file.reason);

    // Default widths; restoreSettings() runs later and replaces them when it finds stored columns.
    m_taskLog->setColumnWidth(0, 80);
    // Room for the longer task descriptions ("Read device access control
    // records", and the Russian ones).
    m_taskLog->setColumnWidth(1, 380);
    m_taskLog->setColumnWidth(2, 140);
}

// The pages have to leave the stack here, while it still exists: the base class destructor deletes
// the child widgets, and pages left in their frames would go with them. The settings are saved
// first, for a window destroyed without a close event.
MainWindow::~MainWindow()
{
    saveSettings();
    releasePages();
}

void MainWindow::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(settingsGroup);
    if (settings.contains(QStringLiteral("geometry")))
        restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    // A value that was never stored reads as an empty array. restoreState() refuses that and
    // leaves the layout as it was built, so a first start needs no test here or below.
    restoreState(settings.value(QStringLiteral("state")).toByteArray());
    m_splitter->restoreState(settings.value(QStringLiteral("splitter")).toByteArray());
    m_taskLog->header()->restoreState(settings.value(QStringLiteral("taskColumns")).toByteArray());
    // Set last: until then saveSettings() writes nothing, so a window that ends early cannot
    // replace the stored layout with its defaults.
    m_settingsRestored = true;
}

void MainWindow::saveSettings() const
{
    if (!m_settingsRestored)
        return;
    QSettings settings;
    settings.beginGroup(settingsGroup);
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("state"), saveState());
    settings.setValue(QStringLiteral("splitter"), m_splitter->saveState());
    settings.setValue(QStringLiteral("taskColumns"), m_taskLog->header()->saveState());
}

namespace {

// The widgets Tab stops at inside area, in the focus chain's order.
QList<QWidget *> tabStops(QWidget *area)
{
    QList<QWidget *> stops;
    // A missing or hidden area has no stops, so the caller may pass a null page.
    if (!area || !area->isVisible())
        return stops;
    // Tests the TabFocus bit alone: StrongFocus contains it and counts, ClickFocus does not.
    // Hidden and disabled widgets cannot take the focus and are left out.
    const auto takesTab
        = [](const QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled(); };
    if (takesTab(area))
        stops.append(area);
    // The focus chain is a ring through the whole window. The walk starts behind area, skips the
    // widgets that are not inside it and ends when it comes round to area again.
    for (QWidget *w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
        if (!area->isAncestorOf(w))
            continue;
        if (takesTab(w))
            stops.append(w);
    }
    return stops;
}

} // namespace

// Steps in only at the borders: from the tree into the page, from the page's last stop into the
// docks, and the same ways back. Elsewhere target stays null and Qt's own step is taken.
bool MainWindow::focusNextPrevChild(bool next)
{
    // The page's frames join the focus chain when first shown, after the
    // docks; Tab goes tree, page, docks all the same, and never into a
    // dock tab that is not raised.
    QWidget *focus = QApplication::focusWidget();
    const QList<QWidget *> page = tabStops(m_page);
    QList<QWidget *> docks;
    for (QDockWidget *dock : findChildren<QDockWidget *>()) {
        // The visible region is empty for a closed dock and for a tab behind another one, while
        // isVisible() alone says less about what is really on the screen.
        if (!dock->visibleRegion().isEmpty())
            docks += tabStops(dock->widget());
    }
    QWidget *target = nullptr;
    if (next) {
        // The first stop of the page; without one, the first stop of the docks; without either,
        // null, which leaves the step to Qt.
        if (focus == m_tree)
            target = page.value(0, docks.value(0));
        else if (!page.isEmpty() && focus == page.last())
            target = docks.value(0);
    } else {
        if (!page.isEmpty() && focus == page.first())
            target = m_tree;
        else if (!docks.isEmpty() && focus == docks.first())
            target = page.isEmpty() ? m_tree : page.last();
    }
    if (!target) {
        // Qt's step may land in a dock tab that cannot be seen. The function then calls itself and
        // goes on from that widget, in the same direction, until the focus rests outside such
        // tabs.
        const bool moved = QMainWindow::focusNextPrevChild(next);
        // A stop in a dock tab that is not raised is passed over.
        QWidget *now = QApplication::focusWidget();
        for (QDockWidget *dock : findChildren<QDockWidget *>()) {
            if (now && dock->isAncestorOf(now) && dock->visibleRegion().isEmpty())
                return focusNextPrevChild(next);
        }
        return moved;
    }
    // The reason is passed on because widgets react to it: a line edit entered by Tab selects its
    // text.
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Closing by the title bar, by Quit and after a restart as administrator all pass here, so Cancel
// in the question keeps the window open in each case.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!maySwitchPage()) {
        event->ignore();
        return;
    }
    saveSettings();
    event->accept();
}

// True when the page may be left. Callers ask this before they show another page, read again or
// close, and stop on false. The question runs an event loop of its own, so tasks may end and the
// tree may change before it returns.
bool MainWindow::maySwitchPage()
{
    auto *page = qobject_cast<ViewEditElementWidget *>(m_page.data());
    // Nothing needs asking without an editor page, without changes, or where the page could not
    // apply them because it is blocked or read-only.
    if (!page || !page->isChanged() || page->isEditBlocked() || !page->isEditable())
        return true;
    QMessageBox box(QMessageBox::Question, tr("Changes not applied"),
                    tr("The changes on \"%1\" were not applied.").arg(m_caption->text()),
                    QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setInformativeText(tr("Apply them, discard them, or stay on the page?"));
    box.setDefaultButton(QMessageBox::Apply);
    // Escape, like closing the box, counts as Cancel and ends in the default branch: the user
    // stays on the page and nothing is lost.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Apply:
        apply();
        return true;
    case QMessageBox::Discard:
        // Clears the page's changed state, so that the next call does not ask again about edits
        // already given up.
        page->setUnchanged();
        return true;
    default:
        return false;
    }
}

void MainWindow::createHelpMenu()
{
    QMenu *help = menuBar()->addMenu(tr("&Help"));
    QAction *handbook = help->addAction(tr("&Handbook"), this, &MainWindow::showHandbook);
    handbook->setObjectName(QStringLiteral("handbookAction"));
    handbook->setShortcut(QKeySequence::HelpContents);
    help->addSeparator();
    help->addAction(tr("&About the console"), this, &MainWindow::about);
    help->addAction(tr("About &Qt"), qApp, &QApplication::aboutQt);
}

// The first candidate that is an executable file wins. Relative candidates are taken from the
// directory of the running program, not from the working directory, while an absolute one is used
// as it stands. An empty result hides the restart button.
QString MainWindow::administratorLauncher()
{
    const QDir programs(QCoreApplication::applicationDirPath());
    for (const QString &candidate :
         {QStringLiteral(TESK_ADMIN_LAUNCHER_FROM_BINDIR), QStringLiteral("tesk-console-admin")}) {
        const QFileInfo launcher(programs.absoluteFilePath(candidate));
        if (launcher.isFile() && launcher.isExecutable())
            return launcher.absoluteFilePath();
    }
    return QString();
}

void MainWindow::restartAsAdministrator()
{
    // The new console gets the same root. Without it, a user working on a copy would find the
    // running system open after the restart.
    QStringList arguments;
    if (!SystemRoot::root().isEmpty())
        arguments << QStringLiteral("--root") << SystemRoot::root();
    const QString launcher = administratorLauncher();
    // With an empty launcher the second half is not evaluated, so no start is tried. A detached
    // process lives on when this window closes.
    if (launcher.isEmpty() || !QProcess::startDetached(launcher, arguments)) {
        QMessageBox::warning(this, tr("Restart as administrator"),
                             tr("The console could not be started with the administrator's rights (%1).")
                                 .arg(launcher.isEmpty() ? tr("no launcher found") : launcher));
        return;
    }
    close();
}

// Found relative to the program: one in /usr/bin reads /usr/bin/../share/tesk-console/handbook.md,
// so an installation under another prefix finds its own handbook.
QString MainWindow::handbookFile()
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../share/tesk-console/handbook.md"));
}

void MainWindow::showHandbook()
{
    // One handbook at a time: a further call brings the open one to the front and does not read
    // the file again.
    if (m_handbook) {
        m_handbook->raise();
        m_handbook->activateWindow();
        return;
    }
    QFile file(handbookFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QMessageBox::warning(this, tr("Handbook"),
                             tr("The handbook cannot be read from %1: %2").arg(file.fileName(), file.errorString()));
        return;
    }
    // Not modal: the handbook stays open beside the window.
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("handbook"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Handbook"));
    auto *text = new QTextBrowser(dialog);
    text->setOpenExternalLinks(true);
    text->setMarkdown(QString::fromUtf8(file.readAll()));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // The Close button has the reject role, so its click arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->resize(720, 640);
    m_handbook = dialog;
    dialog->show();
}

// The text is shown as HTML, so names from plug-ins are escaped; a "<" in one would otherwise
// start a tag. The arg() calls with two values fill both places in one pass, so a "%1" inside a
// name stays as it is.
void MainWindow::about()
{
    QStringList plugins;
    for (const PluginLoader::LoadedPlugin &loaded : m_console.pluginLoader().loadedPlugins()) {
        // An entry without a plug-in object is still listed, with an empty name and its file.
        const QString name = loaded.plugin ? loaded.plugin->name() : QString();
        plugins
            << tr("<li>%1 (%2)</li>").arg(name.toHtmlEscaped(), QFileInfo(loaded.fileName).fileName().toHtmlEscaped());
    }
    const QString list = plugins.isEmpty() ? tr("<p>No plug-in is loaded.</p>")
                                           : tr("<p>Loaded plug-ins:</p><ul>%1</ul>").arg(plugins.join(QString()));
    QMessageBox::about(this, tr("About the console"),
                       tr("<h3>Security administration console</h3><p>Version %1</p>%2")
                           .arg(QCoreApplication::applicationVersion().toHtmlEscaped(), list));
}

void MainWindow::filterChanged()
{
    m_filterDelay->start();
}

void MainWindow::applyFilter()
{
    m_filterDelay->stop();
    // Numbers the filter runs. A queued turn carries its number and ends without effect when a
    // newer run has begun: if run 5 starts while a turn of run 4 waits, that turn finds 4 != 5 and
    // returns.
    const int generation = ++m_filterGeneration;
    // A tree opened wide by the last filter is closed in a turn of its own
    // first: with thousands of rows open, closing them and the reset each
    // cost as much as the window may stall.
    if (m_view->filterText().isEmpty()) {
        // No filter was set before, so the tree was not opened wide by one and needs no closing
        // turn.
        filterNow(generation);
        return;
    }
    // While this is set, currentChanged() ignores moves of the current index, so closing the
    // branches neither switches the page nor asks about changes.
    m_filtering = true;
    m_tree->collapseAll();
    m_filtering = false;
    QTimer::singleShot(0, this, [this, generation]() { filterNow(generation); });
}

void MainWindow::filterNow(int generation)
{
    if (generation != m_filterGeneration)
        return;
    m_filtering = true;
    // Setting the text resets the model and the tree loses its current index; followPageNode()
    // sets it again. Both happen under m_filtering, so the page shown stays untouched.
    m_view->setFilterText(m_filter->text());
    followPageNode();
    m_filtering = false;
    // The nodes open in a turn of their own as well; a newer filter makes
    // this one's turns void.
    QTimer::singleShot(0, this, [this, generation]() {
        if (generation != m_filterGeneration)
            return;
        // Without a filter the tree goes back to its opening state; with one, all levels open so
        // that deep matches are in sight. The open rows change the positions, hence the second
        // followPageNode() to scroll to the node.
        if (m_view->filterText().isEmpty())
            expandTopNodes();
        else
            m_tree->expandAll();
        followPageNode();
    });
}

void MainWindow::followPageNode()
{
    // The node of the page shown is current again when the filter shows it;
    // when it hides it, the page stays and no node is current.
    const QModelIndex index = m_current ? m_view->indexOf(m_current) : QModelIndex();
    if (!index.isValid())
        return;
    // The old value is put back at the end, not simply false: filterNow() calls this once with the
    // flag set, which must stay set, and once with it clear.
    const bool filtering = m_filtering;
    m_filtering = true;
    // Opens the ancestors from the inside out, so the row can be seen and scrolled to.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_tree->expand(parent);
    if (m_tree->currentIndex() != index)
        m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_tree->scrollTo(index);
    m_filtering = filtering;
}

void MainWindow::expandTopNodes()
{
    for (int row = 0; row < m_view->rowCount(); ++row)
        m_tree->expand(m_view->index(row, 0));
}

void MainWindow::createActions()
{
    struct ActionRow
    {
        ActionId id;
        const char *text;
        const char *icon;
        QKeySequence shortcut;
        void (MainWindow::*slot)();
    };
    // The rows must stand in the order of the ActionId values, because action() finds an action by
    // its position in m_actions. A row put in the wrong place makes updateActions() switch the
    // wrong button.
    const ActionRow rows[] = {
        {ApplyAction, QT_TR_NOOP("&Apply"), "tesk-apply", QKeySequence::Save, &MainWindow::apply},
        // Not on Ctrl+Z: a text field takes that as its own undo.
        {ResetAction, QT_TR_NOOP("Re&set"), "tesk-reset", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
         &MainWindow::reset},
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
        // The table holds the texts only marked for translation; tr() translates them here, when
        // the action is made.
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

QAction *MainWindow::action(ActionId id) const
{
    // Null for an id without an action, as before createActions() has run; the callers use the
    // result unchecked.
    return m_actions.value(id);
}

// Makes node current as a click would: currentChanged() follows and may ask about unapplied
// changes. A node that neither model knows changes nothing.
void MainWindow::setCurrentNode(TreeNode *node)
{
    QModelIndex index = m_view->indexOf(node);
    if (!index.isValid() && m_model->indexOf(node).isValid()) {
        // Hidden by the filter: show the whole tree again, at once.
        m_filter->clear();
        // Clearing the text has just started the delay timer; without the stop the same empty
        // filter would run a second time.
        m_filterDelay->stop();
        // The new number also makes void the turns an earlier filter still has queued, which could
        // otherwise act on the tree after this.
        filterNow(++m_filterGeneration);
        index = m_view->indexOf(node);
    }
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_tree->expand(parent);
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

void MainWindow::currentChanged(const QModelIndex &current, const QModelIndex &)
{
    // Both flags mark moves the window makes itself. Reacting to them would ask the same question
    // again or reload the page already shown.
    if (m_restoringCurrent || m_filtering)
        return;
    if (m_treeChanging > 0) {
        // The current row was removed, or moved by an insertion: the page
        // follows once the models are done, so that nothing (a question
        // with its own event loop, a read) runs inside their change.
        QMetaObject::invokeMethod(this, &MainWindow::followCurrent, Qt::QueuedConnection);
        return;
    }
    // Null for no row and for a node that is not an Element; both end in showElement(nullptr) and
    // the empty page.
    auto *element = qobject_cast<Element *>(m_view->node(current));
    if (element && element == m_current)
        return;
    if (!maySwitchPage()) {
        // Stay on the page: its node becomes current again, or none when
        // the filter hides it.
        m_restoringCurrent = true;
        // The tree has already moved when this signal comes, so staying means moving it back.
        // m_restoringCurrent keeps that move from asking once more.
        const QModelIndex back = m_current ? m_view->indexOf(m_current) : QModelIndex();
        if (back.isValid())
            m_tree->selectionModel()->setCurrentIndex(back, QItemSelectionModel::ClearAndSelect);
        else
            m_tree->selectionModel()->clear();
        m_restoringCurrent = false;
        return;
    }
    showElement(element);
}

// Runs from the event loop and takes the index that is current now, not the one signalled, since
// more rows may have changed meanwhile. When one change queued several calls, the later ones find
// the element already shown and do nothing.
void MainWindow::followCurrent()
{
    const QModelIndex current = m_tree->currentIndex();
    auto *element = qobject_cast<Element *>(m_view->node(current));
    // The test for null is needed besides the comparison: when the removed element is deleted,
    // m_current is null too, the two are equal, and the page would stay although its element is
    // gone.
    if (element != m_current || !element)
        currentChanged(current, QModelIndex());
}

// Shows the page of element and starts its read, without asking about changes: callers do that
// first. It also ends the create mode, which reset() relies on. An element without a page keeps
// its caption above the empty page.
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
    // Comes before the read, so the page's signals are already connected when the result changes
    // it.
    showPage(page, element->caption());
    // The read fills the page; a list is read the first time it is shown.
    if (offers(element, Operation::ReadElement))
        element->performOperation(Operation::ReadElement, nullptr, 0);
    else if (element->canFetchMore() && offers(element, Operation::ReadChildren))
        element->performOperation(Operation::ReadChildren, nullptr, 0);
}

void MainWindow::showPage(ElementWidget *page, const QString &caption)
{
    // The old page is disconnected even when page is the same one, as happens when elements share
    // a page; each further connect would otherwise add one more call of the slot per signal.
    if (m_page) {
        disconnect(m_page, &ElementWidget::changed, this, &MainWindow::updateActions);
        if (auto *editor = qobject_cast<ViewEditElementWidget *>(m_page.data()))
            disconnect(editor, &ViewEditElementWidget::changeRunningChanged, this, &MainWindow::updateActions);
        if (auto *editor = qobject_cast<ViewEditElementWidget *>(m_page.data()))
            disconnect(editor, &ViewEditElementWidget::changeRefused, this, &MainWindow::changeRefused);
        disconnect(m_page, &ElementWidget::readOnlyReasonChanged, this, &MainWindow::updateLockLine);
    }
    // Has to be set before updateActions() below, which judges the page by m_page and not by the
    // argument.
    m_page = page;
    m_caption->setText(caption);
    if (page) {
        m_stack->setCurrentWidget(pageFrame(page));
        connect(page, &ElementWidget::changed, this, &MainWindow::updateActions);
        if (auto *editor = qobject_cast<ViewEditElementWidget *>(page))
            connect(editor, &ViewEditElementWidget::changeRunningChanged, this, &MainWindow::updateActions);
        if (auto *editor = qobject_cast<ViewEditElementWidget *>(page))
            connect(editor, &ViewEditElementWidget::changeRefused, this, &MainWindow::changeRefused);
        connect(page, &ElementWidget::readOnlyReasonChanged, this, &MainWindow::updateLockLine);
    } else {
        m_stack->setCurrentWidget(m_emptyPage);
    }
    updateActions();
}

// In create mode the caption names the container of the new item, so a change of the node's data
// must not replace it.
void MainWindow::updateCaption()
{
    // A rename changes the caption of the node shown.
    if (m_current && !m_creating)
        m_caption->setText(m_current->caption());
}

// An empty reason hides both the line and the button. The search for the launcher stands last in
// its condition, so the file system is asked only when the other tests have passed.
void MainWindow::updateLockLine()
{
    const QString reason = m_page ? m_page->readOnlyReason() : QString();
    m_lockLine->setText(reason);
    m_lockLine->setVisible(!reason.isEmpty());
    // Offered where the rights are what is missing, not where the page is
    // read-only for a reason of its own.
    m_restartButton->setVisible(!reason.isEmpty() && m_page && !m_page->isEditable()
                                && !administratorLauncher().isEmpty());
}

// Called when the delay ends and after every finished task. It goes by the number of pending
// tasks, so with overlapping ones the indicator goes only when the last has ended. The busy cursor
// covers the page area alone.
void MainWindow::updateBusy()
{
    const bool busy = TaskObserver::instance(nullptr)->pendingTasks() > 0;
    if (busy == m_busy->isVisible())
        return;
    m_busy->setVisible(busy);
    if (busy)
        m_stack->setCursor(Qt::BusyCursor);
    else
        m_stack->unsetCursor();
}

// Sets every action from the present state and keeps nothing of its own, so it may be called at
// any time and has to be called after each change of m_current, m_page or m_creating. A null
// element disables all that depends on offers().
void MainWindow::updateActions()
{
    const Element *element = m_current.data();
    auto *page = qobject_cast<ViewEditElementWidget *>(m_page.data());
    // A page whose change still runs starts no other.
    const bool pageEditable = page && page->isEditable() && !page->isChangeRunning();
    // A new item may be applied as soon as its page is editable; an existing element also needs a
    // change on the page. page is not null where isChanged() is called, because pageEditable is
    // tested first.
    bool canApply = false;
    if (m_creating)
        canApply = pageEditable && offers(element, Operation::Create);
    else
        canApply = pageEditable && page->isChanged() && offers(element, Operation::Update);
    action(ApplyAction)->setEnabled(canApply);
    // In create mode Reset is always possible, since it leaves the form. Otherwise it needs a page
    // and an element that can be read.
    action(ResetAction)->setEnabled(m_creating || (page && offers(element, Operation::ReadElement)));
    action(RefreshAction)
        ->setEnabled(offers(element, Operation::ReadChildren) || offers(element, Operation::ReadElement));
    // New depends on the create page of the container, not on the page shown, which may be
    // read-only for reasons of its own.
    ElementWidget *createPage = element ? element->elementWidget(CreateRole) : nullptr;
    action(CreateAction)
        ->setEnabled(!m_creating && createPage && createPage->isEditable() && offers(element, Operation::Create));
    action(RemoveAction)
        ->setEnabled(!m_creating && element && element->isEditable() && offers(element, Operation::Remove));
    action(CommitAction)
        ->setEnabled(!m_creating && element && element->isEditable() && offers(element, Operation::Commit));
    updateLockLine();
}

// Serves the Apply action and the Apply answer in maySwitchPage(), for changes and new items
// alike.
void MainWindow::apply()
{
    auto *page = qobject_cast<ViewEditElementWidget *>(m_page.data());
    if (!page)
        return;
    page->applyContentChanges();
    // A new item's page is not read back: once sent, its text is no longer
    // a pending change (the new node becomes current when it is made).
    if (m_creating)
        page->setUnchanged();
}

void MainWindow::reset()
{
    // Resetting a new item drops the form unasked and goes back to the container's own page, which
    // is read again.
    if (m_creating) {
        showElement(m_current);
        return;
    }
    if (auto *page = qobject_cast<ViewEditElementWidget *>(m_page.data()))
        page->reset();
}

// Reads the children where that is offered and the element only otherwise, the reverse of
// showElement(): for a node offering both, selecting it reads the element and Refresh reads its
// list. The question comes first because a read may replace what was typed.
void MainWindow::refresh()
{
    if (!m_current || !maySwitchPage())
        return;
    if (offers(m_current, Operation::ReadChildren))
        m_current->performOperation(Operation::ReadChildren, nullptr, 0);
    else if (offers(m_current, Operation::ReadElement))
        m_current->performOperation(Operation::ReadElement, nullptr, 0);
}

void MainWindow::create()
{
    Element *container = m_current.data();
    ElementWidget *page = container ? container->elementWidget(CreateRole) : nullptr;
    // maySwitchPage() stands last, so the user is asked about changes only when a new item can
    // really be started.
    if (!page || !offers(container, Operation::Create) || !maySwitchPage())
        return;
    page->setRole(CreateRole);
    page->setCurrentElement(container);
    page->linkExternalElements();
    if (auto *editor = qobject_cast<ViewEditElementWidget *>(page))
        editor->blockEditWidget(!editor->isEditable());
    // Must be set before showPage(), whose updateActions() then offers Apply for Create and turns
    // New and Remove off. m_current stays the container, the element that offers Create.
    m_creating = true;
    showPage(page, tr("New item in: %1").arg(container->caption()));
}

void MainWindow::remove()
{
    Element *element = m_current.data();
    if (!element || !offers(element, Operation::Remove))
        return;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Remove"), element->questionForRemove(), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // m_current is tested again after the answer: the box runs an event loop, and a task ending
    // meanwhile may have taken the element away. No is the default answer, so Enter alone removes
    // nothing.
    if (answer == QMessageBox::Yes && m_current)
        m_current->performOperation(Operation::Remove, nullptr, 0);
}

void MainWindow::commit()
{
    if (offers(m_current, Operation::Commit))
        m_current->performOperation(Operation::Commit, nullptr, 0);
}

void MainWindow::changeRefused(const QString &reason)
{
    // The page shows its own hint; the status bar says that nothing was sent.
    statusBar()->showMessage(tr("Not applied: %1").arg(reason), 15000);
}

void MainWindow::taskStarted(const TaskDescription &task)
{
    statusBar()->showMessage(tr("Running: %1").arg(task.description));
    // A delay already running is not started again: with tasks beginning at 0 and 200 ms the look
    // at the pending ones still comes at 300 ms, not at 500.
    if (!m_busy->isVisible() && !m_busyDelay->isActive())
        m_busyDelay->start();
}

// Reports a finished task in the log, the status bar and, on failure, a box. The actions are
// updated last, because the result may have changed what the element offers or ended the change
// that blocked Apply.
void MainWindow::taskFinished(const TaskDescription &task)
{
    const QString status = statusText(task.status);
    addLogRow(task.description, status, task.message);
    m_userActions->refresh();
    statusBar()->showMessage(task.message.isEmpty() ? tr("%1: %2").arg(task.description, status)
                                                    : tr("%1: %2 (%3)").arg(task.description, status, task.message),
                             15000);
    if (task.status == TaskStatus::Failed) {
        // Not modal: the console goes on while the message is read.
        auto *box = new QMessageBox(QMessageBox::Warning, tr("Task failed"), tr("%1 failed.").arg(task.description),
                                    QMessageBox::Close, this);
        box->setInformativeText(task.message);
        box->setModal(false);
        // Nothing keeps a pointer to the box, so it deletes itself when closed; several failures
        // may have their boxes open together.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    }
    updateBusy();
    updateActions();
}

void MainWindow::addNotice(const QString &text)
{
    addLogRow(tr("Start"), tr("Warning"), text);
    // Shown without a time limit, so it stays until another message, such as that of the next
    // task, replaces it.
    statusBar()->showMessage(text);
}

void MainWindow::addLogRow(const QString &description, const QString &status, const QString &message)
{
    auto *item = new QTreeWidgetItem(m_taskLog);
    item->setText(0, QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")));
    item->setText(1, description);
    item->setText(2, status);
    item->setText(3, message);
    // The message column may cut a long text; the tool tip holds the whole of it.
    item->setToolTip(3, message);
    m_taskLog->scrollToItem(item);
}

void MainWindow::releasePages()
{
    // The modules own the pages and delete them; the stack must not.
    for (int i = m_stack->count() - 1; i >= 0; --i) {
        // The loop runs from the end because removeWidget() moves the later entries down; counting
        // upwards would skip the one after each removed frame.
        auto *frame = qobject_cast<QScrollArea *>(m_stack->widget(i));
        if (!frame)
            continue;
        m_stack->removeWidget(frame);
        // takeWidget() gives up the frame's ownership, so deleting the frame below leaves the page
        // alive. It returns null when the page is gone already, and then only the frame is
        // deleted.
        if (QWidget *page = frame->takeWidget()) {
            page->hide();
            page->setParent(nullptr);
        }
        delete frame;
    }
}

// Each page keeps one frame for the life of the stack. Looking for it first matters: putting the
// page into a second frame would pull it out of the first and leave an empty one behind.
QScrollArea *MainWindow::pageFrame(ElementWidget *page)
{
    for (int i = 0; i < m_stack->count(); ++i) {
        auto *frame = qobject_cast<QScrollArea *>(m_stack->widget(i));
        if (frame && frame->widget() == page)
            return frame;
    }
    // Each page scrolls in a frame of its own: a page taller or wider than
    // the screen (the device record page with all its tabs) would otherwise
    // grow the window past the screen's edge, and through the stack give
    // every other page its size.
    auto *frame = new QScrollArea;
    frame->setFrameShape(QFrame::NoFrame);
    // Tab goes from the tree into the page's controls, not onto the frame
    // (which shows no focus) nor past the page to the docks.
    frame->setFocusPolicy(Qt::NoFocus);
    // The page grows with the frame, and scroll bars come only when the frame is smaller than the
    // page's minimum size.
    frame->setWidgetResizable(true);
    // The frame becomes the page's parent here, which is what releasePages() has to undo.
    frame->setWidget(page);
    m_stack->addWidget(frame);
    return frame;
}

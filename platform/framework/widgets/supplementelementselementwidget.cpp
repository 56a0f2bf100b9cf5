/*
 * Shows the children of the current element under a bold title, through a TreeNodeModel that
 * exists from the start and a tree view that is made later. Settings that arrive before the view
 * exists are kept in the model and in m_hiddenColumns, and setUpView() applies them once it is
 * made.
 */
#include "supplementelementselementwidget.h"

#include "element.h"
#include "lazytreeview.h"
#include "nodelistview.h"
#include "treenodemodel.h"

#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

SupplementElementsElementWidget::SupplementElementsElementWidget(Module *module, AccessPredicate access,
                                                                 const QString &elementType, const QString &title,
                                                                 QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_title(title)
    , m_titleLabel(new QLabel(title, this))
    , m_model(new TreeNodeModel(this))
    , m_viewPlace(new LazyTreeView([this](QTreeView *view) { setUpView(view); }, this))
{
    setElementType(elementType);
    setObjectName(elementType + QStringLiteral("ListWidget"));
    QFont font = m_titleLabel->font();
    font.setBold(true);
    m_titleLabel->setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_viewPlace);
}

SupplementElementsElementWidget::~SupplementElementsElementWidget() = default;

void SupplementElementsElementWidget::setCurrentElement(Element *element)
{
    ViewEditElementWidget::setCurrentElement(element);
    // The element is the root but gets no row itself; its children are the top rows. Null empties
    // the list.
    m_model->setRootNodes(element ? QList<TreeNode *>{element} : QList<TreeNode *>(), true);
    // Asks for the view only if it exists already, so that changing the element does not make it.
    if (QTreeView *view = m_viewPlace->madeView())
        view->resizeColumnToContents(0);
}

// The view is made when the page is first shown (LazyTreeView).
void SupplementElementsElementWidget::setUpView(QTreeView *view)
{
    setUpNodeListView(view, m_model);
    // Comes after the model is handed over, because a tree view ignores hiding a column it does
    // not have yet.
    applyHiddenColumns();
}

QTreeView *SupplementElementsElementWidget::view() const
{
    return m_viewPlace->view();
}

void SupplementElementsElementWidget::setColumnHidden(int column, bool hide)
{
    // Removing first keeps a column in the list at most once, so one call to show it undoes any
    // number of calls to hide it.
    m_hiddenColumns.removeAll(column);
    if (hide)
        m_hiddenColumns.append(column);
    if (QTreeView *view = m_viewPlace->madeView())
        view->setColumnHidden(column, hide);
}

// Called from setUpView() only, and relies on madeView() already returning the view being set up:
// the pointer is not tested.
void SupplementElementsElementWidget::applyHiddenColumns()
{
    for (int column : qAsConst(m_hiddenColumns))
        m_viewPlace->madeView()->setColumnHidden(column, true);
}

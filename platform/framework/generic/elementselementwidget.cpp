/*
 * Shows an element in a tree view under a bold heading with its caption. The view gets its model
 * through DeferredViewModel, so column sizing has two paths: the callback given at construction
 * and setCurrentElement once the view no longer waits. A double click passes the request to the
 * node, which emits the signal that asks for it to become current.
 */
#include "elementselementwidget.h"

#include "deferredviewmodel.h"
#include "element.h"
#include "namecolumnfitter.h"
#include "treenodemodel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

ElementsElementWidget::ElementsElementWidget(Module *module, AccessPredicate access, const QString &elementType,
                                             QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_heading(new QLabel(this))
    , m_view(new QTreeView(this))
    , m_model(new TreeNodeModel(this))
{
    setElementType(elementType);
    setObjectName(elementType + QStringLiteral("ListWidget"));
    QFont font = m_heading->font();
    font.setBold(true);
    m_heading->setFont(font);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->header()->setStretchLastSection(true);
    DeferredViewModel::setModel(m_view, m_model, [this]() {
        m_view->resizeColumnToContents(0);
        // The first column follows its texts as the list fills (a read adds
        // the items after the page is shown).
        new NameColumnFitter(m_view, m_model);
    });
    connect(m_view, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        // An index that maps to no node is ignored.
        if (TreeNode *node = m_model->node(index))
            node->emitSetCurrentNode();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_view);
}

ElementsElementWidget::~ElementsElementWidget() = default;

void ElementsElementWidget::setCurrentElement(Element *element)
{
    ViewEditElementWidget::setCurrentElement(element);
    // The element itself is the root given to the model; without an element the list becomes
    // empty.
    m_model->setRootNodes(element ? QList<TreeNode *>{element} : QList<TreeNode *>(), true);
    // While the view still waits for its model there are no columns to size, and the callback from
    // the constructor does it later.
    if (!DeferredViewModel::isWaiting(m_view))
        m_view->resizeColumnToContents(0);
    // Must follow the base call, since updateHeading reads currentElement().
    updateHeading();
}

QString ElementsElementWidget::heading() const
{
    return m_heading->text();
}

void ElementsElementWidget::updateHeading()
{
    const Element *element = currentElement();
    m_heading->setText(element ? element->caption() : QString());
}

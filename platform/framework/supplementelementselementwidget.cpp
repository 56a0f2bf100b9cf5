#include "supplementelementselementwidget.h"

#include "deferredviewmodel.h"
#include "element.h"
#include "namecolumnfitter.h"
#include "treenodemodel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

SupplementElementsElementWidget::SupplementElementsElementWidget(Module *module, AccessPredicate access,
                                                                 const QString &elementType,
                                                                 const QString &title, QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_title(title)
    , m_titleLabel(new QLabel(title, this))
    , m_view(new QTreeView(this))
    , m_model(new TreeNodeModel(this))
{
    setElementType(elementType);
    setObjectName(elementType + QStringLiteral("ListWidget"));
    QFont font = m_titleLabel->font();
    font.setBold(true);
    m_titleLabel->setFont(font);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->header()->setStretchLastSection(true);
    DeferredViewModel::setModel(m_view, m_model, [this]() {
        applyHiddenColumns();
        m_view->resizeColumnToContents(0);
        // The first column follows its texts as the list fills (a read adds
        // the items after the page is shown).
        new NameColumnFitter(m_view, m_model);
    });
    connect(m_view, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (TreeNode *node = m_model->node(index))
            node->emitSetCurrentNode();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_view);
}

SupplementElementsElementWidget::~SupplementElementsElementWidget() = default;

void SupplementElementsElementWidget::setCurrentElement(Element *element)
{
    ViewEditElementWidget::setCurrentElement(element);
    m_model->setRootNodes(element ? QList<TreeNode *>{element} : QList<TreeNode *>(), true);
    if (!DeferredViewModel::isWaiting(m_view))
        m_view->resizeColumnToContents(0);
}

void SupplementElementsElementWidget::setColumnHidden(int column, bool hide)
{
    m_hiddenColumns.removeAll(column);
    if (hide)
        m_hiddenColumns.append(column);
    if (!DeferredViewModel::isWaiting(m_view))
        m_view->setColumnHidden(column, hide);
}

void SupplementElementsElementWidget::applyHiddenColumns()
{
    for (int column : qAsConst(m_hiddenColumns))
        m_view->setColumnHidden(column, true);
}

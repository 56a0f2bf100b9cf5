#include "supplementelementselementwidget.h"

#include "element.h"
#include "treenodemodel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTimer>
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
    m_view->setModel(m_model);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->header()->setStretchLastSection(true);
    // The names are short and the captions long: the first column follows its
    // texts as the list fills (a read adds the items after the page is shown).
    // Once for a batch of changes, when the event loop next runs: a read
    // that appends its items one by one would otherwise measure the column
    // anew for each of thousands of items.
    auto *fitTimer = new QTimer(this);
    fitTimer->setSingleShot(true);
    fitTimer->setInterval(0);
    connect(fitTimer, &QTimer::timeout, this, [this] { m_view->resizeColumnToContents(0); });
    const auto fitNames = [fitTimer] { fitTimer->start(); };
    connect(m_model, &QAbstractItemModel::rowsInserted, this, fitNames);
    connect(m_model, &QAbstractItemModel::modelReset, this, fitNames);
    connect(m_model, &QAbstractItemModel::dataChanged, this, fitNames);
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
    m_view->resizeColumnToContents(0);
}

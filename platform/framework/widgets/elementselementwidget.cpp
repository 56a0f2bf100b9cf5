#include "elementselementwidget.h"

#include "element.h"
#include "lazytreeview.h"
#include "nodelistview.h"
#include "treenodemodel.h"

#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

ElementsElementWidget::ElementsElementWidget(Module *module, AccessPredicate access, const QString &elementType,
                                             QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_heading(new QLabel(this))
    , m_model(new TreeNodeModel(this))
    // The view is made when the page is first shown (LazyTreeView).
    , m_viewPlace(new LazyTreeView(
          [this](QTreeView *view) {
              view->setSelectionBehavior(QAbstractItemView::SelectRows);
              setUpNodeListView(view, m_model);
          },
          this))
{
    setElementType(elementType);
    setObjectName(elementType + QStringLiteral("ListWidget"));
    QFont font = m_heading->font();
    font.setBold(true);
    m_heading->setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_viewPlace);
}

ElementsElementWidget::~ElementsElementWidget() = default;

void ElementsElementWidget::setCurrentElement(Element *element)
{
    ViewEditElementWidget::setCurrentElement(element);
    m_model->setRootNodes(element ? QList<TreeNode *>{element} : QList<TreeNode *>(), true);
    if (QTreeView *view = m_viewPlace->madeView())
        view->resizeColumnToContents(0);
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

QTreeView *ElementsElementWidget::view() const
{
    return m_viewPlace->view();
}

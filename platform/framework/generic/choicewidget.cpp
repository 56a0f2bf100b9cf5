/*
 * Shows a choice model in a tree view inside a group box. The enabled state is kept in the widget
 * as well as passed on, so setModel and setChoiceEnabled may be called in either order.
 */
#include "choicewidget.h"

#include "choicetreenodeproxymodel.h"
#include "deferredviewmodel.h"

#include <QTreeView>
#include <QVBoxLayout>

ChoiceWidget::ChoiceWidget(QWidget *parent)
    : ChoiceWidget(QString(), parent)
{
}

ChoiceWidget::ChoiceWidget(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
    , m_view(new QTreeView(this))
{
    m_view->setObjectName(QStringLiteral("choiceTreeView"));
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
}

ChoiceWidget::~ChoiceWidget() = default;

void ChoiceWidget::setModel(ChoiceTreeNodeProxyModel *model)
{
    m_model = model;
    DeferredViewModel::setModel(m_view, model);
    // A model set after setChoiceEnabled(false) must still take that state. A null model detaches
    // the view and is skipped here.
    if (model)
        model->setCheckable(m_choiceEnabled);
}

void ChoiceWidget::setChoiceEnabled(bool enabled)
{
    m_choiceEnabled = enabled;
    m_view->setEnabled(enabled);
    if (m_model)
        m_model->setCheckable(enabled);
}

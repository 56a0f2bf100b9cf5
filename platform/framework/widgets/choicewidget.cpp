#include "choicewidget.h"

#include "choicetreenodeproxymodel.h"
#include "deferredviewmodel.h"
#include "lazytreeview.h"

#include <QTreeView>
#include <QVBoxLayout>

ChoiceWidget::ChoiceWidget(QWidget *parent)
    : ChoiceWidget(QString(), parent)
{
}

ChoiceWidget::ChoiceWidget(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
    , m_place(new LazyTreeView([this](QTreeView *view) { viewMade(view); }, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_place);
}

ChoiceWidget::~ChoiceWidget() = default;

QTreeView *ChoiceWidget::view() const
{
    return m_place->view();
}

void ChoiceWidget::setUpView(std::function<void(QTreeView *)> setUp)
{
    if (QTreeView *view = m_place->madeView())
        setUp(view);
    else
        m_setUps.push_back(std::move(setUp));
}

void ChoiceWidget::viewMade(QTreeView *view)
{
    view->setObjectName(QStringLiteral("choiceTreeView"));
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setEnabled(m_choiceEnabled);
    DeferredViewModel::setModel(view, m_model.data());
    // Moved out first: a set-up may add another.
    const std::vector<std::function<void(QTreeView *)>> setUps = std::move(m_setUps);
    m_setUps.clear();
    for (const auto &setUp : setUps)
        setUp(view);
}

void ChoiceWidget::setModel(ChoiceTreeNodeProxyModel *model)
{
    m_model = model;
    if (QTreeView *view = m_place->madeView())
        DeferredViewModel::setModel(view, model);
    if (model)
        model->setCheckable(m_choiceEnabled);
}

void ChoiceWidget::setChoiceEnabled(bool enabled)
{
    m_choiceEnabled = enabled;
    if (QTreeView *view = m_place->madeView())
        view->setEnabled(enabled);
    if (m_model)
        m_model->setCheckable(enabled);
}

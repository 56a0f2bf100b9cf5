/*
 * Puts the log table together: the model feeds the filter, the filter feeds the view, and the line
 * edit and type box set the filter's two criteria through their signals. Records come in only
 * through refresh(), which runs once at the end of construction and has to be called again for
 * later ones; filter and view follow the model's reset by themselves.
 */
#include "useractionlogwidget.h"

#include "useractionlogfilter.h"
#include "useractionlogmodel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

UserActionLogWidget::UserActionLogWidget(QWidget *parent)
    : QWidget(parent)
    , m_model(new UserActionLogModel(this))
    , m_filter(new UserActionLogFilter(this))
    , m_filterEdit(new QLineEdit)
    , m_typeBox(new QComboBox)
    , m_view(new QTableView)
{
    setObjectName(QStringLiteral("userActionLog"));
    m_filter->setSourceModel(m_model);

    m_filterEdit->setObjectName(QStringLiteral("userActionFilter"));
    m_filterEdit->setPlaceholderText(tr("Filter by user, setting, type or time"));
    m_filterEdit->setClearButtonEnabled(true);
    m_typeBox->setObjectName(QStringLiteral("userActionType"));
    // -1 is the filter's value for every type and also its initial one, so box and filter agree
    // before a choice is made.
    m_typeBox->addItem(tr("All types"), -1);
    for (const int type : UserActionLogModel::knownTypes())
        m_typeBox->addItem(UserActionLogModel::typeName(type), type);

    m_view->setObjectName(QStringLiteral("userActionTable"));
    // Set before the header calls below: the header has no sections to configure until it has a
    // model.
    m_view->setModel(m_filter);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(false);
    m_view->horizontalHeader()->setSectionResizeMode(UserActionLogModel::SettingColumn, QHeaderView::Stretch);
    // The whole time, in any font; the view measures the rows it shows.
    m_view->horizontalHeader()->setSectionResizeMode(UserActionLogModel::TimeColumn, QHeaderView::ResizeToContents);
    m_view->setColumnWidth(UserActionLogModel::TypeColumn, 170);
    m_view->setColumnWidth(UserActionLogModel::ObjectColumn, 140);

    auto *filters = new QHBoxLayout;
    filters->addWidget(m_filterEdit, 1);
    filters->addWidget(m_typeBox);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(filters);
    layout->addWidget(m_view, 1);

    connect(m_filterEdit, &QLineEdit::textChanged, m_filter, &UserActionLogFilter::setText);
    // Connected after the box is filled, because adding the first item already changes the current
    // index.
    connect(m_typeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this]() { m_filter->setType(m_typeBox->currentData().toInt()); });
    refresh();
}

UserActionLogWidget::~UserActionLogWidget() = default;

void UserActionLogWidget::refresh()
{
    m_model->refresh();
}

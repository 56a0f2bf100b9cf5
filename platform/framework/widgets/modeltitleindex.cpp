/*
 * Caches the column 0 texts of a model's top rows, both as a list in row order and as a hash from
 * text to first row. The model's signals only drop the cache. The next query calls make(), which
 * reads the top rows again, so a burst of changes costs one rebuild.
 */
#include "modeltitleindex.h"

#include <QAbstractItemModel>

ModelTitleIndex::ModelTitleIndex(const QAbstractItemModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    // Rows below the top ones (the supplements of accounts, which come and
    // go with every read) change no title.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                              &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(model, signal, this, &ModelTitleIndex::forgetTop);
    // A move can take rows to or from the top level, so it clears the cache whatever its parents
    // are.
    for (const auto signal : {&QAbstractItemModel::rowsMoved, &QAbstractItemModel::columnsMoved})
        connect(model, signal, this, &ModelTitleIndex::forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ModelTitleIndex::forget);
    connect(model, &QAbstractItemModel::modelReset, this, &ModelTitleIndex::forget);
    // An invalid first index counts as a change of everything. Otherwise the range must be at the
    // top level and include column 0: a change of columns 1 to 2 keeps the cache.
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &first, const QModelIndex &last) {
        if (!first.isValid() || (!first.parent().isValid() && first.column() <= 0 && last.column() >= 0))
            forget();
    });
}

ModelTitleIndex::~ModelTitleIndex() = default;

// The reference is to the cached list itself, which a later model change empties.
const QStringList &ModelTitleIndex::titles()
{
    make();
    return m_titles;
}

bool ModelTitleIndex::contains(const QString &title)
{
    make();
    return m_firstRows.contains(title);
}

int ModelTitleIndex::indexOf(const QString &title)
{
    make();
    return m_firstRows.value(title, -1);
}

void ModelTitleIndex::make()
{
    if (m_made)
        return;
    const int rows = m_model->rowCount();
    m_titles.reserve(rows);
    m_firstRows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        m_titles.append(m_model->data(m_model->index(row, 0), Qt::DisplayRole).toString());
        // For the texts a, b, a the list keeps all three, while the hash holds a at 0 and b at 1.
        if (!m_firstRows.contains(m_titles.constLast()))
            m_firstRows.insert(m_titles.constLast(), row);
    }
    m_made = true;
}

void ModelTitleIndex::forget()
{
    m_made = false;
    m_titles.clear();
    m_firstRows.clear();
}

void ModelTitleIndex::forgetTop(const QModelIndex &parent)
{
    if (!parent.isValid())
        forget();
}

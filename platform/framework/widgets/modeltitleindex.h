#pragma once

#include "framework_export.h"

#include <QHash>
#include <QObject>
#include <QStringList>

class QAbstractItemModel;

// The display texts of a model's top rows (column 0) in row order, with the
// first row of each text: made on first use and made anew after the model's
// top rows or their texts change. A page that checks the names of each item
// it takes against a list (a record's rules among thousands, for each of
// 20,000 records an apply takes) then looks a name up instead of reading
// every row.
class TESK_FRAMEWORK_EXPORT ModelTitleIndex : public QObject
{
    Q_OBJECT
public:
    // The model outlives the index or is destroyed with the same parent.
    explicit ModelTitleIndex(const QAbstractItemModel *model, QObject *parent = nullptr);
    ~ModelTitleIndex() override;

    const QStringList &titles();
    bool contains(const QString &title);
    // The first row showing title, else -1.
    int indexOf(const QString &title);

private:
    void make();
    void forget();
    void forgetTop(const QModelIndex &parent);

    const QAbstractItemModel *m_model;
    QStringList m_titles;
    QHash<QString, int> m_firstRows;
    bool m_made = false;
};

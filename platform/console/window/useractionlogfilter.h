#pragma once

#include <QSortFilterProxyModel>

// Filters the user-action log table: by a text that any of its shown
// columns or the setting as stored contains (case-insensitive) and by one
// record type.
class UserActionLogFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit UserActionLogFilter(QObject *parent = nullptr);
    ~UserActionLogFilter() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    // -1: every type.
    int type() const { return m_type; }
    void setType(int type);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_text;
    int m_type = -1;
};

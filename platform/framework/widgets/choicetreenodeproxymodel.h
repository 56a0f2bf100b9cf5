#pragma once

#include "framework_export.h"

#include <QIdentityProxyModel>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

// Check boxes over a tree model (a TreeNodeModel, for example): each row is
// a choice named by a text, and the model keeps the names of the checked
// choices, so the checks survive a reload of the tree that replaces its
// nodes.
//
// Built with three numbers: the column that carries the check boxes; the
// name role, under which a row's name is read from the source (a row that
// has none there is named by its display text in the check column) and
// under which this model answers it; and the blocked role, under which this
// model answers whether the row is blocked. A blocked choice keeps its check
// as set and cannot be toggled; names that are checked but not listed stay
// checked, so a choice missing from the tree is not dropped silently.
class TESK_FRAMEWORK_EXPORT ChoiceTreeNodeProxyModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    ChoiceTreeNodeProxyModel(int checkColumn, int nameRole, int blockedRole, QObject *parent = nullptr);
    ~ChoiceTreeNodeProxyModel() override;

    int checkColumn() const { return m_checkColumn; }
    int nameRole() const { return m_nameRole; }
    int blockedRole() const { return m_blockedRole; }

    QSet<QString> checkedNames() const { return m_checked; }
    QSet<QString> blockedNames() const { return m_blocked; }
    // Sets both sets at once; no stateChanged() (this is no user's choice).
    void setCheckedBlockedNames(const QSet<QString> &checked, const QSet<QString> &blocked);

    // Lets `fill` rebuild the source model, then sets both sets, in one reset
    // of this model: the source's row-by-row signals are held back, so a view
    // over this model takes the new rows at once (a header sized to its
    // contents would measure every text again for each row).
    void resetSource(const std::function<void()> &fill, const QSet<QString> &checked, const QSet<QString> &blocked);

    // Whether the checks may be toggled at all (blocked ones never).
    bool isCheckable() const { return m_checkable; }
    void setCheckable(bool checkable);

    // The name of the choice in index's row.
    QString name(const QModelIndex &index) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // A check was toggled through setData().
    void stateChanged();

private:
    void emitAllChanged();
    // The rows with children (the top level first), found once and again
    // after the tree's rows change: a change of the checks of a long list
    // (a page shown for each of 20,000 records) must not walk every row.
    const QVector<QModelIndex> &branches();
    void addBranches(const QModelIndex &parent);
    void forgetBranches();

    int m_checkColumn;
    int m_nameRole;
    int m_blockedRole;
    QSet<QString> m_checked;
    QSet<QString> m_blocked;
    bool m_checkable = true;
    QVector<QModelIndex> m_branches;
    bool m_branchesKnown = false;
};

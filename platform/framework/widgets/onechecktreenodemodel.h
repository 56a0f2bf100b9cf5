#pragma once

#include "treenodemodel.h"

#include <QPointer>

// A tree model over the items of one MAC list (categories) with one check box
// per row. The rows are the list's items, elements carrying MacElementData;
// an item is checked when bit <value> of the checked mask is set, so the
// checks survive a re-read of the list that replaces its item nodes.
//
// Items show their name (the synonym) in column 0 and their number in
// column 1; the check box sits in the column given to setRootNode().
class TESK_FRAMEWORK_EXPORT OneCheckTreeNodeModel : public TreeNodeModel
{
    Q_OBJECT
public:
    explicit OneCheckTreeNodeModel(QObject *parent = nullptr);
    ~OneCheckTreeNodeModel() override;

    // Shows root (its children when showRootChildren is true, the way a list
    // page shows its container) with the check boxes in checkColumn.
    void setRootNode(TreeNode *root, bool showRootChildren, int checkColumn);
    TreeNode *rootNode() const { return m_root.data(); }
    bool showsRootChildren() const { return m_showRootChildren; }
    int checkColumn() const { return m_checkColumn; }

    // The checked items as a set of bits. Bits of items that are not listed
    // are kept, so an item missing from the list is not dropped silently.
    quint64 checkedMask() const { return m_checkedMask; }
    void setCheckedMask(quint64 mask);

    // Whether the user may toggle the checks. When not, the rows are shown
    // greyed but the view can still be scrolled.
    bool isCheckable() const { return m_checkable; }
    void setCheckable(bool checkable);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void rootNodeChanged();
    // The user toggled a check (not emitted by setCheckedMask()).
    void checkedMaskEdited(quint64 mask);

private:
    // The bit of the item at index, or 0 when the row is no MAC item or its
    // number does not fit the mask.
    quint64 itemBit(const QModelIndex &index) const;

protected:
    // Tells the views that every row of the tree changed (a new mask, a new
    // check state).
    void emitAllChanged();

private:
    void emitChangedBelow(const QModelIndex &parent);

    QPointer<TreeNode> m_root;
    bool m_showRootChildren = false;
    int m_checkColumn = 0;
    quint64 m_checkedMask = 0;
    bool m_checkable = true;
};

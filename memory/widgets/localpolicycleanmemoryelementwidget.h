#pragma once

#include "vieweditelementwidget.h"

#include <memory>

class ChoiceTreeNodeProxyModel;
class CleanCountDelegate;
class RecordModel;
class SwapDeviceRootTreeNode;
class TreeNodeModel;
class TypeCleanMemoryDelegate;

namespace Ui {
class LocalPolicyCleanMemoryElementWidget;
}

// The editor page of the clean-memory policy: on top whether the swap wiper
// is on and which swap devices it ignores, below one row per file system of
// /etc/fstab with its secure-deletion mode and count. It hands the update
// only the rows the user changed.
class LocalPolicyCleanMemoryElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    LocalPolicyCleanMemoryElementWidget(Module *module, AccessPredicate access, QWidget *parent = nullptr);
    ~LocalPolicyCleanMemoryElementWidget() override;

    // A CleanMemoryElementData with the swap settings shown and copies of the
    // changed rows, in table order; the caller owns it.
    ElementData *exportElementData() const override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    void afterSuccessfulUpdate() override;
    void reset() override;
    void blockEditWidget(bool block) override;
    // A script's rows are found by fsSpec and mount point (either may be
    // left out) and take the clean type and count as the table's editors
    // would; rows not named keep what the read showed.
    bool loadElementData(const ElementData &data, QString *reason) override;

    RecordModel *recordModel() const { return m_recordModel; }
    ChoiceTreeNodeProxyModel *choiceModel() const { return m_choiceModel; }
    SwapDeviceRootTreeNode *swapRoot() const { return m_swapRoot; }

public slots:
    // Turns the ignored-swap choices on for state 2 (checked), else off.
    void enableCleanMemory(int state);

protected:
    // The controls follow blockEditWidget() alone.
    void setControlsEnabled(bool enabled) override;

private:
    void disableControls();

    std::unique_ptr<Ui::LocalPolicyCleanMemoryElementWidget> m_ui;
    SwapDeviceRootTreeNode *m_swapRoot;
    TreeNodeModel *m_treeModel;
    ChoiceTreeNodeProxyModel *m_choiceModel;
    RecordModel *m_recordModel;
    TypeCleanMemoryDelegate *m_cleanDelegate;
    CleanCountDelegate *m_countDelegate;
};

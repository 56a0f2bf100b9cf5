#pragma once

#include "framework_export.h"

#include <QGroupBox>
#include <QPointer>

class ChoiceTreeNodeProxyModel;
class QTreeView;

// A titled list of check boxes over a ChoiceTreeNodeProxyModel.
class TESK_FRAMEWORK_EXPORT ChoiceWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit ChoiceWidget(QWidget *parent = nullptr);
    explicit ChoiceWidget(const QString &title, QWidget *parent = nullptr);
    ~ChoiceWidget() override;

    void setModel(ChoiceTreeNodeProxyModel *model);
    ChoiceTreeNodeProxyModel *model() const { return m_model.data(); }
    QTreeView *view() const { return m_view; }

    bool isChoiceEnabled() const { return m_choiceEnabled; }

public slots:
    // Turns the check boxes on or off; the list stays readable either way.
    void setChoiceEnabled(bool enabled);

private:
    QTreeView *m_view;
    QPointer<ChoiceTreeNodeProxyModel> m_model;
    bool m_choiceEnabled = true;
};

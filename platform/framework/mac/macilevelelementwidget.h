#pragma once

#include "macitemelementwidget.h"

#include <memory>

namespace Ui {
class MacILevelElementWidget;
}

// The page of one integrity level: its number and its name. Integrity levels
// are given by the system, so the page only shows them.
class TESK_FRAMEWORK_EXPORT MacILevelElementWidget : public MacItemElementWidget
{
    Q_OBJECT
public:
    // container: the list whose items the page shows and creates.
    MacILevelElementWidget(Module *module, AccessPredicate access, Element *container, QWidget *parent = nullptr);
    ~MacILevelElementWidget() override;

    // Always a reason: the levels are the system's, for administrators too.
    QString readOnlyReason() const override;

private:
    const std::unique_ptr<Ui::MacILevelElementWidget> m_ui;
};

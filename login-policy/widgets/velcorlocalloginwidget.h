#pragma once

#include "vieweditelementwidget.h"

#include <memory>

class QButtonGroup;

namespace Ui {
class VelcorLocalLoginWidget;
}

// The editor page of the local login policy: three exclusive options, each
// in a panel that selects it when pressed anywhere.
class VelcorLocalLoginWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    VelcorLocalLoginWidget(Module *module, AccessPredicate access, QWidget *parent = nullptr);
    ~VelcorLocalLoginWidget() override;

    void afterSuccessfulRead(Element *element, ElementData *data) override;
    // A VelcorLocalLoginData with the checked option's mode, 0 when none is
    // checked.
    ElementData *exportElementData() const override;
    // Takes a VelcorLocalLoginData whose value is one of the three options.
    bool loadElementData(const ElementData &data, QString *reason) override;

private:
    std::unique_ptr<Ui::VelcorLocalLoginWidget> m_ui;
    std::unique_ptr<QButtonGroup> m_buttonGroup;
};

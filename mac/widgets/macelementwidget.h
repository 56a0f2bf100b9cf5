#pragma once

#include "vieweditelementwidget.h"

#include <memory>

class ServiceModel;

namespace Ui {
class MacElementWidget;
}

// The page of the "Mac" node: the state of the MAC subsystem, its switch
// and the MAC mode of the network services. After a successful update it
// offers to reboot, since the switch takes effect at the next boot.
class MacElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    MacElementWidget(Module *module, AccessPredicate access, QWidget *parent = nullptr);
    ~MacElementWidget() override;

    void afterSuccessfulRead(Element *element, ElementData *data) override;
    void afterSuccessfulUpdate() override;
    // "on": the subsystem switch; "Services": the services' modes.
    ElementData *exportElementData() const override;
    // Takes "on" (bool) and "Services" (the modes of services the page
    // lists, by name); what the data leaves out keeps what the page shows.
    bool loadElementData(const ElementData &data, QString *reason) override;

    // The program and argument of the reboot request.
    static QString rebootProgram();
    static QString rebootRequest();

private:
    void updateStatusLabel();
    void requestReboot();

    const std::unique_ptr<Ui::MacElementWidget> m_ui;
    ServiceModel *const m_servicesModel;
};

#pragma once

#include "maclevelelementwidget.h"

// The page of one level of the local computer ("LocalMacLevel"). It is
// read-only while MAC is off: the levels cannot be changed then.
class LocalMacLevelElementWidget : public MacLevelElementWidget
{
    Q_OBJECT
public:
    // levels: the "LocalMacLevels" list.
    LocalMacLevelElementWidget(Module *module, AccessPredicate access, Element *levels, QWidget *parent = nullptr);
    ~LocalMacLevelElementWidget() override;

    void afterSuccessfulRead(Element *element, ElementData *data) override;
    QString readOnlyReason() const override;
};

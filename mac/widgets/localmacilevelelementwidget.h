#pragma once

#include "macilevelelementwidget.h"

// The page of one integrity level of the local computer ("LocalMacILevel").
// The integrity levels list enables or disables it by the integrity control
// switch; the page itself adds nothing.
class LocalMacILevelElementWidget : public MacILevelElementWidget
{
    Q_OBJECT
public:
    // iLevels: the "LocalMacILevels" list.
    LocalMacILevelElementWidget(Module *module, AccessPredicate access, Element *iLevels, QWidget *parent = nullptr);
    ~LocalMacILevelElementWidget() override;
};

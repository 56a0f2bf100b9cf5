#pragma once

#include "maccategoryelementwidget.h"

// The page of one category of the local computer ("LocalMacCategory"). It is
// read-only while MAC is off: the categories cannot be changed then.
class LocalMacCategoryElementWidget : public MacCategoryElementWidget
{
    Q_OBJECT
public:
    // categories: the "LocalMacCategories" list.
    LocalMacCategoryElementWidget(Module *module, AccessPredicate access, Element *categories,
                                  QWidget *parent = nullptr);
    ~LocalMacCategoryElementWidget() override;

    void afterSuccessfulRead(Element *element, ElementData *data) override;
    QString readOnlyReason() const override;
};

#pragma once

#include "macitemelementwidget.h"

#include <memory>

namespace Ui {
class MacCategoryElementWidget;
}

// The page of one MAC category: its digit (the bit number, 0 to 63), its name
// and the users whose maximum label holds it. The digit is chosen when the
// category is created; afterwards only the name changes.
class TESK_FRAMEWORK_EXPORT MacCategoryElementWidget : public MacItemElementWidget
{
    Q_OBJECT
public:
    // container: the list whose items the page shows and creates.
    MacCategoryElementWidget(Module *module, AccessPredicate access, Element *container, QWidget *parent = nullptr);
    ~MacCategoryElementWidget() override;

protected:
    QString valueTakenText(int value, const QString &holder) const override;
    QString valueOutOfRangeText(int value, int minimum, int maximum) const override;

private:
    const std::unique_ptr<Ui::MacCategoryElementWidget> m_ui;
};

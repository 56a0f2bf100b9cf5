#pragma once

#include "macitemelementwidget.h"

#include <memory>

namespace Ui {
class MacLevelElementWidget;
}

// The page of one MAC level: its number (0 to 255), its name and the users
// whose minimum or maximum label has it. The number is chosen when the level
// is created; afterwards only the name changes.
class TESK_FRAMEWORK_EXPORT MacLevelElementWidget : public MacItemElementWidget
{
    Q_OBJECT
public:
    // container: the list whose items the page shows and creates.
    MacLevelElementWidget(Module *module, AccessPredicate access, Element *container, QWidget *parent = nullptr);
    ~MacLevelElementWidget() override;

protected:
    QString valueTakenText(int value, const QString &holder) const override;
    QString valueOutOfRangeText(int value, int minimum, int maximum) const override;

private:
    const std::unique_ptr<Ui::MacLevelElementWidget> m_ui;
};

/*
 * Binds the generated form of a level's page to the shared item page and words the two messages
 * that name a level number.
 */
#include "maclevelelementwidget.h"

#include "ui_maclevelelementwidget.h"

MacLevelElementWidget::MacLevelElementWidget(Module *module, AccessPredicate access, Element *container,
                                             QWidget *parent)
    : MacItemElementWidget(module, access, container, parent)
    , m_ui(new Ui::MacLevelElementWidget)
{
    m_ui->setupUi(this);
    // The pointers are valid only after setupUi(), which creates the controls, so this call has to
    // stay behind it.
    setItemControls(m_ui->m_valueSpinBox, m_ui->m_nameLineEdit, m_ui->m_usersListWidget, m_ui->m_hintLabel);
}

MacLevelElementWidget::~MacLevelElementWidget() = default;

QString MacLevelElementWidget::valueTakenText(int value, const QString &holder) const
{
    return tr("Level %1 is already used by \"%2\".").arg(value).arg(holder);
}

QString MacLevelElementWidget::valueOutOfRangeText(int value, int minimum, int maximum) const
{
    return tr("Level %1 is outside the range %2 to %3.").arg(value).arg(minimum).arg(maximum);
}

/*
 * Fills the shared MAC item page with the category form and words its messages about the number as
 * a "digit". The base does the editing and calls the two text methods when it needs a message.
 */
#include "maccategoryelementwidget.h"

#include "ui_maccategoryelementwidget.h"

MacCategoryElementWidget::MacCategoryElementWidget(Module *module, AccessPredicate access, Element *container,
                                                   QWidget *parent)
    : MacItemElementWidget(module, access, container, parent)
    , m_ui(new Ui::MacCategoryElementWidget)
{
    m_ui->setupUi(this);
    // Must follow setupUi, which creates these controls.
    setItemControls(m_ui->m_valueSpinBox, m_ui->m_nameLineEdit, m_ui->m_usersListWidget, m_ui->m_hintLabel);
}

MacCategoryElementWidget::~MacCategoryElementWidget() = default;

QString MacCategoryElementWidget::valueTakenText(int value, const QString &holder) const
{
    return tr("Digit %1 is already used by \"%2\".").arg(value).arg(holder);
}

QString MacCategoryElementWidget::valueOutOfRangeText(int value, int minimum, int maximum) const
{
    return tr("Digit %1 is outside the range %2 to %3.").arg(value).arg(minimum).arg(maximum);
}

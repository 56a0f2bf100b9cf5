/*
 * Shows an integrity level in the shared MAC item page, locked against editing. The constructor
 * passes the controls to the base, makes the page read-only and then restyles the two fields to
 * look like plain text.
 */
#include "macilevelelementwidget.h"

#include "ui_macilevelelementwidget.h"

#include <QPalette>

MacILevelElementWidget::MacILevelElementWidget(Module *module, AccessPredicate access, Element *container,
                                               QWidget *parent)
    : MacItemElementWidget(module, access, container, parent)
    , m_ui(new Ui::MacILevelElementWidget)
{
    m_ui->setupUi(this);
    // This page has no users list and no hint label; the base accepts null for both.
    setItemControls(m_ui->m_valueSpinBox, m_ui->m_nameLineEdit, nullptr, nullptr);
    setItemReadOnly(true);
    m_ui->m_nameLineEdit->setToolTip(tr("The name the system gives the level"));
    // Shown as text, not as fields that take typing and ignore it.
    for (QWidget *field :
         {static_cast<QWidget *>(m_ui->m_valueSpinBox), static_cast<QWidget *>(m_ui->m_nameLineEdit)}) {
        field->setFocusPolicy(Qt::NoFocus);
        QPalette palette = field->palette();
        // Base is the colour behind the text of an input field; giving it the window colour makes
        // the field blend into the page.
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        field->setPalette(palette);
    }
    m_ui->m_valueSpinBox->setFrame(false);
    m_ui->m_nameLineEdit->setFrame(false);
}

QString MacILevelElementWidget::readOnlyReason() const
{
    // A reason from the base goes first; the fixed text fills in when the base has none.
    const QString reason = MacItemElementWidget::readOnlyReason();
    return reason.isEmpty() ? tr("Read only: the integrity levels are fixed by the system.") : reason;
}

MacILevelElementWidget::~MacILevelElementWidget() = default;

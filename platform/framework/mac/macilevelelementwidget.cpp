#include "macilevelelementwidget.h"

#include "ui_macilevelelementwidget.h"

MacILevelElementWidget::MacILevelElementWidget(Module *module, AccessPredicate access, Element *container, QWidget *parent)
    : MacItemElementWidget(module, access, container, parent)
    , m_ui(new Ui::MacILevelElementWidget)
{
    m_ui->setupUi(this);
    setItemControls(m_ui->m_valueSpinBox, m_ui->m_nameLineEdit, nullptr, nullptr);
    setItemReadOnly(true);
    m_ui->m_nameLineEdit->setToolTip(tr("The name the system gives the level"));
}

MacILevelElementWidget::~MacILevelElementWidget() = default;

#include "velcorlocalloginwidget.h"

#include "ui_velcorlocalloginwidget.h"
#include "velcorconffile.h"
#include "velcorlocallogindata.h"
#include "velcorlocalloginelement.h"

#include <QButtonGroup>
#include <QMessageBox>

VelcorLocalLoginWidget::VelcorLocalLoginWidget(Module *module, AccessPredicate access, QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_ui(std::make_unique<Ui::VelcorLocalLoginWidget>())
    , m_buttonGroup(std::make_unique<QButtonGroup>())
{
    setElementType(VelcorLocalLoginElement::typeName());
    m_ui->setupUi(this);

    const struct
    {
        ClickedWidget *panel;
        QRadioButton *button;
    } options[] = {
        {m_ui->allWidget, m_ui->allRadioButton},
        {m_ui->adminWidget, m_ui->adminRadioButton},
        {m_ui->noWidget, m_ui->noRadioButton},
    };
    for (const auto &option : options)
        m_buttonGroup->addButton(option.button);
    for (const auto &option : options) {
        connect(option.button, &QAbstractButton::toggled, this, &ViewEditElementWidget::changeContent);
        // toggle() cannot uncheck the checked button of an exclusive group,
        // so pressing the panel of the current option changes nothing.
        connect(option.panel, &ClickedWidget::clicked, option.button, &QAbstractButton::toggle);
    }
}

VelcorLocalLoginWidget::~VelcorLocalLoginWidget() = default;

void VelcorLocalLoginWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    if (element != currentElement() && !data)
        return;
    if (!isEditBlocked())
        blockEditWidget(true);

    const auto *policy = dynamic_cast<const VelcorLocalLoginData *>(data);
    if (!policy)
        return;

    switch (policy->value()) {
    case VelcorConfFile::AllowedToAll:
        m_ui->allRadioButton->setChecked(true);
        break;
    case VelcorConfFile::AllowedToAdmin:
        m_ui->adminRadioButton->setChecked(true);
        break;
    case VelcorConfFile::ForbiddenToAll:
        m_ui->noRadioButton->setChecked(true);
        break;
    case VelcorConfFile::NotDefined:
        // Without the setting the system behaves as if it allowed everyone.
        m_ui->allRadioButton->setChecked(true);
        QMessageBox::warning(this, tr("Warning"),
                             tr("The configuration file does not contain the required parameter. In such a "
                                "situation, it is considered that the system accepts the value of '%1'")
                                 .arg(m_ui->allLabel->text()),
                             QMessageBox::Ok);
        break;
    default:
        break;
    }

    ViewEditElementWidget::afterSuccessfulRead(element, data);
}

bool VelcorLocalLoginWidget::loadElementData(const ElementData &data, QString *reason)
{
    const auto *policy = dynamic_cast<const VelcorLocalLoginData *>(&data);
    QRadioButton *option = nullptr;
    if (policy) {
        switch (policy->value()) {
        case VelcorConfFile::AllowedToAll:
            option = m_ui->allRadioButton;
            break;
        case VelcorConfFile::AllowedToAdmin:
            option = m_ui->adminRadioButton;
            break;
        case VelcorConfFile::ForbiddenToAll:
            option = m_ui->noRadioButton;
            break;
        default:
            break;
        }
    }
    if (!option) {
        if (reason) {
            *reason = policy ? tr("Login mode %1 is none of 1 (all), 2 (admin) and 3 (no).").arg(policy->value())
                             : tr("The page takes VelcorLocalLoginData, not %1.").arg(data.kind());
        }
        return false;
    }
    option->setChecked(true);
    changeContent();
    return true;
}

ElementData *VelcorLocalLoginWidget::exportElementData() const
{
    int value = VelcorConfFile::NotDefined;
    if (m_ui->allRadioButton->isChecked())
        value = VelcorConfFile::AllowedToAll;
    else if (m_ui->adminRadioButton->isChecked())
        value = VelcorConfFile::AllowedToAdmin;
    else if (m_ui->noRadioButton->isChecked())
        value = VelcorConfFile::ForbiddenToAll;
    return new VelcorLocalLoginData(value);
}

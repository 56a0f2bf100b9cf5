/*
 * Shows the kernel's MAC state and the modes of the services, and turns both into element data for
 * an update. The state reaches the switch and the label through the kernel object's queued
 * signals, which a read also emits by hand. Edits by the user end in changeContent(), and data
 * from outside is checked as a whole before it touches the page. A successful update leads to the
 * reboot question and, on a yes, to the request program.
 */
#include "macelementwidget.h"

#include "deferredviewmodel.h"
#include "element.h"
#include "elementdata.h"
#include "mackernel.h"
#include "programrun.h"
#include "servicemodel.h"
#include "ui_macelementwidget.h"

#include <QMessageBox>
#include <QProcessEnvironment>
#include <algorithm>

#include <unistd.h>

MacElementWidget::MacElementWidget(Module *module, AccessPredicate access, QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_ui(std::make_unique<Ui::MacElementWidget>())
    , m_servicesModel(new ServiceModel(this))
{
    Mac::ServiceInfo::registerTypes();
    setElementType(QStringLiteral("Mac"));
    setObjectName(QStringLiteral("MacElementWidget"));
    // Creates the widgets that the connections below point at, so it has to come before them.
    m_ui->setupUi(this);
    DeferredViewModel::setModel(m_ui->m_servicesTreeView, m_servicesModel);

    // Queued: the state object may emit from a task's thread.
    Mac::MacKernel *kernel = Mac::MacKernel::instance();
    connect(kernel, &Mac::MacKernel::enabledChanged, m_ui->m_macGroupBox, &QGroupBox::setChecked, Qt::QueuedConnection);
    connect(kernel, &Mac::MacKernel::statusDescriptionChanged, this, &MacElementWidget::updateStatusLabel,
            Qt::QueuedConnection);
    // clicked() comes from the user and not from setChecked(), so following the kernel's state
    // does not mark the page as changed.
    connect(m_ui->m_macGroupBox, &QGroupBox::clicked, this, &ViewEditElementWidget::changeContent);
    connect(m_servicesModel, &QAbstractItemModel::dataChanged, this, &ViewEditElementWidget::changeContent);
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header just
// declares that type.
MacElementWidget::~MacElementWidget() = default;

QString MacElementWidget::rebootProgram()
{
    return QStringLiteral("/usr/bin/vorn-wmfunc");
}

QString MacElementWidget::rebootRequest()
{
    return QStringLiteral("VORNWM_REBOOT");
}

void MacElementWidget::updateStatusLabel()
{
    const QString text = Mac::MacKernel::instance()->statusDescription();
    m_ui->m_statusLabel->setText(text);
    // A text of several lines keeps the caption at its first line.
    const Qt::Alignment vertical = text.contains(QLatin1String("<br>")) ? Qt::AlignTop : Qt::AlignVCenter;
    m_ui->m_statusTitleLabel->setAlignment(Qt::AlignLeft | vertical);
}

void MacElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    // A result for an element the page no longer shows is dropped before the kernel state, the
    // services or the base class are touched.
    if (!element || element != currentElement())
        return;
    Mac::MacKernel *kernel = Mac::MacKernel::instance();
    // Comes before the signals so that they carry fresh values. A switch the user clicked but did
    // not apply falls back to the kernel's state. As the connections are queued, the widgets
    // change once the event loop runs again, not within this method.
    kernel->update();
    // Both slots refresh even when the state did not change.
    emit kernel->enabledChanged(kernel->isEnabled());
    emit kernel->statusDescriptionChanged(kernel->statusDescription());
    const QVariant services = data ? data->property(QStringLiteral("Services")) : QVariant();
    m_servicesModel->setServices(Mac::toServiceInfoList(services));
    ViewEditElementWidget::afterSuccessfulRead(element, data);
}

ElementData *MacElementWidget::exportElementData() const
{
    ElementData *data = ViewEditElementWidget::exportElementData();
    data->setProperty(QStringLiteral("on"), m_ui->m_macGroupBox->isChecked());
    data->setProperty(QStringLiteral("Services"), QVariant::fromValue(m_servicesModel->services()));
    return data;
}

bool MacElementWidget::loadElementData(const ElementData &data, QString *reason)
{
    const QVariant on = data.property(QStringLiteral("on"));
    // The type must match exactly: 1 or the text "true" is refused, although QVariant could
    // convert it. An invalid variant means "on" was left out and passes.
    if (on.isValid() && on.userType() != QMetaType::Bool) {
        if (reason)
            *reason = tr("\"on\" must be true or false.");
        return false;
    }
    // Changes go into a copy of the model's list. If the third of three entries is refused, the
    // first two vanish with the copy and the page stays as it was.
    Mac::ServiceInfoList services = m_servicesModel->services();
    const QVariant given = data.property(QStringLiteral("Services"));
    if (given.isValid()) {
        if (!given.canConvert<Mac::ServiceInfoList>()) {
            if (reason)
                *reason = tr("\"Services\" must be a Mac::ServiceInfoList.");
            return false;
        }
        for (const Mac::ServiceInfo &entry : Mac::toServiceInfoList(given)) {
            auto shown = std::find_if(services.begin(), services.end(),
                                      [&entry](const Mac::ServiceInfo &info) { return info.name == entry.name; });
            QString refusal;
            // A service with an error refuses just a change of its mode. An entry repeating the
            // shown mode passes, so an exported list can be loaded back unchanged.
            if (shown == services.end())
                refusal = tr("The page lists no service \"%1\".").arg(entry.name);
            else if (shown->hasError && shown->enabled != entry.enabled)
                refusal = tr("The mode of \"%1\" cannot be changed: %2").arg(entry.name, shown->message);
            if (!refusal.isEmpty()) {
                if (reason)
                    *reason = refusal;
                return false;
            }
            // Later entries see this new mode, so when a name is given twice the last entry wins.
            shown->enabled = entry.enabled;
        }
    }
    if (on.isValid())
        m_ui->m_macGroupBox->setChecked(on.toBool());
    m_servicesModel->setServices(services);
    // Needed because setChecked() emits no clicked(). It is reached after every check has passed,
    // even when the data held neither property.
    changeContent();
    return true;
}

void MacElementWidget::afterSuccessfulUpdate()
{
    ViewEditElementWidget::afterSuccessfulUpdate();
    // No is the default button, so a stray Enter does not reboot the machine.
    const QMessageBox::StandardButton answer
        = QMessageBox::question(this, tr("Reboot system"), tr("To apply settings need reboot system\nReboot now?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        requestReboot();
}

void MacElementWidget::requestReboot()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The desktop session of the person at the screen: the one who ran sudo,
    // else the console's own real user.
    QString uid = qEnvironmentVariable("SUDO_UID");
    if (uid.isEmpty())
        uid = QString::number(::getuid());
    // With SUDO_UID 1000 this gives "/run/user/1000". The variable goes into a copy of the
    // environment handed to the program, and the console's own stays unchanged.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/%1").arg(uid));
    // The wait of every run: 30 s, or TESK_PROGRAM_WAIT_MS when that is set.
    ProgramRun::Options options;
    options.waitMs = ProgramRun::defaultWaitMs();
    options.environment = environment;
    // The outcome is not looked at: the desktop reports its own problems.
    ProgramRun::run(rebootProgram(), {rebootRequest()}, options);
}

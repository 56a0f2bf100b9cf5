#include "capabilitieselementwidget.h"

#include "capabilitieselementdata.h"
#include "element.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int BitRole = Qt::UserRole + 1;

unsigned long long bitMask(int bit)
{
    return 1ULL << bit;
}

QTreeView *newListView(QStandardItemModel *model, const QString &objectName, QWidget *parent)
{
    auto *view = new QTreeView(parent);
    view->setObjectName(objectName);
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setStretchLastSection(true);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return view;
}

QGroupBox *newListBox(const QString &title, QTreeView *view, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(view);
    return box;
}

} // namespace

CapabilitiesElementWidget::CapabilitiesElementWidget(Module *module, AccessPredicate access, QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_personal(new QCheckBox(tr("Personal capabilities"), this))
    , m_linuxModel(new QStandardItemModel(this))
    , m_velcorModel(new QStandardItemModel(this))
    , m_linuxView(nullptr)
    , m_velcorView(nullptr)
{
    m_personal->setObjectName(QStringLiteral("personalCapabilitiesCheckBox"));
    m_personal->setToolTip(tr("Without personal capabilities the user has no entry in the capability database"));
    auto *splitter = new QSplitter(Qt::Vertical, this);
    m_linuxView = newListView(m_linuxModel, QStringLiteral("linuxCapabilitiesView"), splitter);
    m_velcorView = newListView(m_velcorModel, QStringLiteral("velcorCapabilitiesView"), splitter);
    splitter->addWidget(newListBox(tr("Linux capabilities"), m_linuxView, splitter));
    splitter->addWidget(newListBox(tr("Velcor capabilities"), m_velcorView, splitter));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_personal);
    layout->addWidget(splitter, 1);

    connect(m_personal, &QCheckBox::toggled, this, &CapabilitiesElementWidget::personalToggled);
    connect(m_linuxModel, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem *item) { itemChanged(item, &m_linux); });
    connect(m_velcorModel, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem *item) { itemChanged(item, &m_velcor); });

    fillLists();
    // Nothing to edit before the first read.
    blockEditWidget(true);
}

CapabilitiesElementWidget::~CapabilitiesElementWidget() = default;

void CapabilitiesElementWidget::loadSettings()
{
    m_knownLinux = CapabilityNames::linuxCapabilities();
    m_knownVelcor = CapabilityNames::velcorCapabilities();
    fillLists();
}

void CapabilitiesElementWidget::fillLists()
{
    fillList(m_linuxModel, m_knownLinux, m_linux, tr("Linux capability %1"));
    fillList(m_velcorModel, m_knownVelcor, m_velcor, tr("Velcor capability %1"));
    updateControls();
}

void CapabilitiesElementWidget::fillList(QStandardItemModel *model, const QList<CapabilityNames::Capability> &known,
                                         unsigned long long set, const QString &unnamed)
{
    m_filling = true;
    model->clear();
    model->setHorizontalHeaderLabels({tr("Capability"), tr("Description")});
    unsigned long long listed = 0;
    const auto append = [model, set](int bit, const QString &name, const QString &description) {
        auto *nameItem = new QStandardItem(name);
        nameItem->setData(bit, BitRole);
        nameItem->setCheckState((set & bitMask(bit)) ? Qt::Checked : Qt::Unchecked);
        nameItem->setEditable(false);
        nameItem->setToolTip(description);
        auto *descriptionItem = new QStandardItem(description);
        descriptionItem->setEditable(false);
        descriptionItem->setToolTip(description);
        model->appendRow({nameItem, descriptionItem});
    };
    for (const CapabilityNames::Capability &capability : known) {
        if (capability.bit < 0 || capability.bit > 63)
            continue;
        append(capability.bit, capability.name, capability.description);
        listed |= bitMask(capability.bit);
    }
    // Set bits without a name are shown too, so nothing the user holds is
    // hidden.
    for (int bit = 0; bit < 64; ++bit) {
        if ((set & bitMask(bit)) && !(listed & bitMask(bit)))
            append(bit, unnamed.arg(bit), tr("Not known to this system"));
    }
    m_filling = false;
}

void CapabilitiesElementWidget::clearValues()
{
    m_readName.clear();
    m_linux = 0;
    m_velcor = 0;
    m_filling = true;
    m_valid = false;
    m_personal->setChecked(false);
    m_filling = false;
    fillLists();
}

void CapabilitiesElementWidget::setCurrentElement(Element *element)
{
    const bool other = element != currentElement();
    ViewEditElementWidget::setCurrentElement(element);
    if (!other)
        return;
    // Another user: show nothing of the previous one while the read runs.
    clearValues();
    setUnchanged();
    blockEditWidget(true);
}

void CapabilitiesElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    if (element && currentElement() && element != currentElement())
        return;
    const auto *capabilities = dynamic_cast<const CapabilitiesElementData *>(data);
    if (!capabilities)
        return;
    if (!currentElement() && element)
        setCurrentElement(element);
    m_readName = capabilities->name();
    m_linux = capabilities->linuxCapabilities();
    m_velcor = capabilities->velcorCapabilities();
    m_valid = capabilities->isValid();
    m_filling = true;
    m_personal->setChecked(m_valid);
    m_filling = false;
    fillLists();
    ViewEditElementWidget::afterSuccessfulRead(element, data);
}

ElementData *CapabilitiesElementWidget::exportElementData() const
{
    const Element *element = currentElement();
    auto *data = new CapabilitiesElementData(element ? element->title() : m_readName);
    data->setLinuxCapabilities(m_linux);
    data->setVelcorCapabilities(m_velcor);
    data->setValid(m_valid);
    return data;
}

void CapabilitiesElementWidget::setControlsEnabled(bool enabled)
{
    m_controlsEnabled = enabled;
    updateControls();
}

void CapabilitiesElementWidget::updateControls()
{
    m_personal->setEnabled(m_controlsEnabled);
    // The lists stay scrollable; only their checks are locked.
    const bool checkable = m_controlsEnabled && m_valid;
    m_filling = true;
    for (QStandardItemModel *model : {m_linuxModel, m_velcorModel}) {
        for (int row = 0; row < model->rowCount(); ++row) {
            QStandardItem *item = model->item(row, 0);
            item->setCheckable(checkable);
            item->setEnabled(checkable);
            model->item(row, 1)->setEnabled(checkable);
        }
    }
    m_filling = false;
}

void CapabilitiesElementWidget::itemChanged(QStandardItem *item, unsigned long long *set)
{
    if (m_filling || item->column() != 0)
        return;
    const unsigned long long mask = bitMask(item->data(BitRole).toInt());
    const bool checked = item->checkState() == Qt::Checked;
    if (checked == ((*set & mask) != 0))
        return;
    if (isEditBlocked() || !m_controlsEnabled || !m_valid) {
        // A locked page changes nothing: the check goes back.
        m_filling = true;
        item->setCheckState(checked ? Qt::Unchecked : Qt::Checked);
        m_filling = false;
        return;
    }
    *set = checked ? (*set | mask) : (*set & ~mask);
    changeContent();
}

void CapabilitiesElementWidget::personalToggled(bool on)
{
    if (m_filling)
        return;
    if (isEditBlocked() || !m_controlsEnabled) {
        m_filling = true;
        m_personal->setChecked(m_valid);
        m_filling = false;
        return;
    }
    m_valid = on;
    updateControls();
    changeContent();
}

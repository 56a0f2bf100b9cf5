/*
 * Lets one user's two 64-bit capability sets be viewed and edited as checkable lists, under a
 * switch that says whether the user has an entry. A read or loaded data puts the sets and the flag
 * into the page's fields, and fillLists() rebuilds the rows from them. Clicks come back through
 * choicesChanged() and personalToggled(), which update the same fields and report the change with
 * changeContent(). Exports are built from the fields, not from the widgets, so the fields must be
 * assigned before the lists are refilled. m_filling marks the moments when code rather than the
 * user moves the switch.
 */
#include "capabilitieselementwidget.h"

#include "capabilitieselementdata.h"
#include "choicetreenodeproxymodel.h"
#include "choicewidget.h"
#include "element.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A row's choice name: its bit number in the set.
constexpr int BitRole = Qt::UserRole + 1;
constexpr int BlockedRole = Qt::UserRole + 2;

// The bit must be from 0 to 63, since shifting a 64-bit value by a negative count or by 64 and
// more is undefined; callers check numbers from outside first. The constant is unsigned long long
// because a plain int could not hold the upper bits. Bit 5 gives 0x20.
unsigned long long bitMask(int bit)
{
    return 1ULL << bit;
}

// Plain decimal, because choicesChanged() turns the name back into a bit with toInt(): bit 12
// becomes "12" and then 12 again.
QString bitName(int bit)
{
    return QString::number(bit);
}

ChoiceWidget *newChoice(const QString &title, const QString &objectName, ChoiceTreeNodeProxyModel *choices,
                        QWidget *parent)
{
    auto *choice = new ChoiceWidget(title, parent);
    choice->setObjectName(objectName);
    choice->setModel(choices);
    // A row's state is its check, so selecting rows is switched off.
    choice->setUpView([](QTreeView *view) {
        view->setSelectionMode(QAbstractItemView::NoSelection);
        view->header()->setStretchLastSection(true);
        view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    });
    return choice;
}

} // namespace

CapabilitiesElementWidget::CapabilitiesElementWidget(Module *module, AccessPredicate access, QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_personal(new QCheckBox(tr("Personal capabilities"), this))
    , m_linuxModel(new QStandardItemModel(this))
    , m_velcorModel(new QStandardItemModel(this))
    , m_linuxChoices(new ChoiceTreeNodeProxyModel(0, BitRole, BlockedRole, this))
    , m_velcorChoices(new ChoiceTreeNodeProxyModel(0, BitRole, BlockedRole, this))
    , m_linuxChoice(nullptr)
    , m_velcorChoice(nullptr)
{
    setShowsOneObject(true);
    m_personal->setObjectName(QStringLiteral("personalCapabilitiesCheckBox"));
    m_personal->setToolTip(tr("Without personal capabilities the user has no entry in the capability database"));
    // The headers never change: set before any view shows the models, they
    // are measured once rather than on every fill.
    for (QStandardItemModel *model : {m_linuxModel, m_velcorModel})
        model->setHorizontalHeaderLabels({tr("Capability"), tr("Description")});
    m_linuxChoices->setSourceModel(m_linuxModel);
    m_velcorChoices->setSourceModel(m_velcorModel);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    m_linuxChoice
        = newChoice(tr("Linux capabilities"), QStringLiteral("linuxCapabilitiesChoice"), m_linuxChoices, splitter);
    m_velcorChoice
        = newChoice(tr("Velcor capabilities"), QStringLiteral("velcorCapabilitiesChoice"), m_velcorChoices, splitter);
    splitter->addWidget(m_linuxChoice);
    splitter->addWidget(m_velcorChoice);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_personal);
    layout->addWidget(splitter, 1);

    // The choice widgets exist by now, which fillLists() below relies on: it ends in
    // updateControls(), which uses both pointers without a check.
    connect(m_personal, &QCheckBox::toggled, this, &CapabilitiesElementWidget::personalToggled);
    // The address of the matching field goes along, so one handler serves both lists.
    connect(m_linuxChoices, &ChoiceTreeNodeProxyModel::stateChanged, this,
            [this]() { choicesChanged(m_linuxChoices, &m_linux); });
    connect(m_velcorChoices, &ChoiceTreeNodeProxyModel::stateChanged, this,
            [this]() { choicesChanged(m_velcorChoices, &m_velcor); });

    fillLists();
    // Nothing to edit before the first read.
    blockEditWidget(true);
}

CapabilitiesElementWidget::~CapabilitiesElementWidget() = default;

// Takes the capability names and rebuilds the rows around the sets already held. Until this has
// run, a set bit appears as a numbered row without a name; afterwards the same bit gets its name
// and stays checked.
void CapabilitiesElementWidget::loadSettings()
{
    m_knownLinux = CapabilityNames::linuxCapabilities();
    m_knownVelcor = CapabilityNames::velcorCapabilities();
    fillLists();
}

void CapabilitiesElementWidget::fillLists()
{
    fillList(m_linuxModel, m_linuxChoices, m_knownLinux, m_linux, tr("Linux capability %1"));
    fillList(m_velcorModel, m_velcorChoices, m_knownVelcor, m_velcor, tr("Velcor capability %1"));
    updateControls();
}

// Lists the known capabilities in their given order, then the set bits that have no name, in
// ascending order. With known bits 0 and 1 and the set 0x21, the rows are 0 (checked), 1
// (unchecked) and 5 (checked, titled from the unnamed text).
void CapabilitiesElementWidget::fillList(QStandardItemModel *model, ChoiceTreeNodeProxyModel *choices,
                                         const QList<CapabilityNames::Capability> &known, unsigned long long set,
                                         const QString &unnamed)
{
    // An empty list that stays empty (the base constructor's fill, before the
    // page knows any names) needs no reset of its view.
    if (model->rowCount() == 0 && known.isEmpty() && set == 0) {
        // This path skips the reset below, so checks left from an earlier fill are dropped here.
        choices->setCheckedBlockedNames({}, {});
        return;
    }
    // The rows are filled in one reset of the choices (ChoiceTreeNodeProxyModel::resetSource).
    QSet<QString> checked;
    // The checked names are gathered while the function runs; the set is still empty at the moment
    // of the call and must be read after the rows are built.
    choices->resetSource(
        [&]() {
            // Removing the rows keeps the column headers set in the constructor;
            // QStandardItemModel::clear() would drop them too.
            model->removeRows(0, model->rowCount());
            unsigned long long listed = 0;
            const auto append = [model, set, &checked](int bit, const QString &name, const QString &description) {
                auto *nameItem = new QStandardItem(name);
                nameItem->setData(bitName(bit), BitRole);
                nameItem->setEditable(false);
                nameItem->setToolTip(description);
                auto *descriptionItem = new QStandardItem(description);
                descriptionItem->setEditable(false);
                descriptionItem->setToolTip(description);
                model->appendRow({nameItem, descriptionItem});
                if (set & bitMask(bit))
                    checked.insert(bitName(bit));
            };
            for (const CapabilityNames::Capability &capability : known) {
                // Keeps bitMask() within its range; a name outside 0 to 63 gets no row.
                if (capability.bit < 0 || capability.bit > 63)
                    continue;
                append(capability.bit, capability.name, capability.description);
                listed |= bitMask(capability.bit);
            }
            // Set bits without a name are shown too, so nothing the user holds
            // is hidden.
            for (int bit = 0; bit < 64; ++bit) {
                if ((set & bitMask(bit)) && !(listed & bitMask(bit)))
                    append(bit, unnamed.arg(bit), tr("Not known to this system"));
            }
        },
        checked, {});
}

// Returns the bits of the set that have neither a name nor a place in the current set. Held bits
// count as offered because fillList() gives them a row even without a name. With known bits 0 and
// 1, current 0x10 and set 0x32, the offered bits are 0x13 and the result is 0x20, so bit 5 is
// refused.
unsigned long long CapabilitiesElementWidget::unoffered(const QList<CapabilityNames::Capability> &known,
                                                        unsigned long long set, unsigned long long current)
{
    unsigned long long offered = current;
    for (const CapabilityNames::Capability &capability : known) {
        if (capability.bit >= 0 && capability.bit < 64)
            offered |= bitMask(capability.bit);
    }
    return set & ~offered;
}

void CapabilitiesElementWidget::clearValues()
{
    m_readName.clear();
    m_linux = 0;
    m_velcor = 0;
    // setChecked() emits toggled when the state changes; the flag makes personalToggled() ignore
    // it, so clearing the page does not count as an edit.
    m_filling = true;
    m_valid = false;
    m_personal->setChecked(false);
    m_filling = false;
    fillLists();
}

void CapabilitiesElementWidget::clearShownObject()
{
    clearValues();
}

// A stale read or data of another type, null included, leaves the page as it is and does not reach
// the base class.
void CapabilitiesElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    if (isStaleRead(element))
        return;
    const auto *capabilities = dynamic_cast<const CapabilitiesElementData *>(data);
    if (!capabilities)
        return;
    // Comes before the fields are filled: should the change of element clear the page through
    // clearShownObject(), values assigned earlier would be lost.
    if (!currentElement() && element)
        setCurrentElement(element);
    m_readName = capabilities->name();
    m_linux = capabilities->linuxCapabilities();
    m_velcor = capabilities->velcorCapabilities();
    m_valid = capabilities->isValid();
    m_filling = true;
    m_personal->setChecked(m_valid);
    m_filling = false;
    // The fields already hold the new sets, so a stateChanged sent during the fill finds no
    // difference in choicesChanged() and reports no edit.
    fillLists();
    ViewEditElementWidget::afterSuccessfulRead(element, data);
}

// The caller gets a new object. While the switch is off the sets are still exported as they stand,
// with the valid flag false.
ElementData *CapabilitiesElementWidget::exportElementData() const
{
    const Element *element = currentElement();
    auto *data = new CapabilitiesElementData(element ? element->title() : m_readName);
    data->setLinuxCapabilities(m_linux);
    data->setVelcorCapabilities(m_velcor);
    data->setValid(m_valid);
    return data;
}

// Gives what a read followed by exportElementData() would give, but without touching the page.
ElementData *CapabilitiesElementWidget::exportReadData(const Element *element, const ElementData &data) const
{
    // afterSuccessfulRead() takes the read's sets and flag as they are.
    const auto *read = dynamic_cast<const CapabilitiesElementData *>(&data);
    if (!read)
        return nullptr;
    auto *exported = new CapabilitiesElementData(element ? element->title() : read->name());
    exported->setLinuxCapabilities(read->linuxCapabilities());
    exported->setVelcorCapabilities(read->velcorCapabilities());
    exported->setValid(read->isValid());
    return exported;
}

// All refusals come before the first change, so refused data leaves the page as it was. The reason
// is written without a null check and must point to a string.
bool CapabilitiesElementWidget::loadElementData(const ElementData &data, QString *reason)
{
    const auto *capabilities = dynamic_cast<const CapabilitiesElementData *>(&data);
    if (!capabilities) {
        *reason = tr("the page takes CapabilitiesElementData, not %1").arg(data.kind());
        return false;
    }
    const Element *element = currentElement();
    const QString user = element ? element->title() : m_readName;
    // Data without a name is taken as meant for the user shown.
    if (!capabilities->name().isEmpty() && capabilities->name() != user) {
        *reason = tr("the data names the user \"%1\", the page shows \"%2\"").arg(capabilities->name(), user);
        return false;
    }
    if (!capabilities->isValid()) {
        // Without personal capabilities the checks are locked as they stand.
        const bool setsGiven = capabilities->linuxCapabilities() != 0 || capabilities->velcorCapabilities() != 0;
        // Sets sent along with a false flag must be empty or equal the page's own. If the page
        // holds 0x3 and 0, then 0x3 and 0 or two zeros pass, while 0x1 and 0 is refused. The page
        // keeps its 0x3 either way.
        if (setsGiven
            && (capabilities->linuxCapabilities() != m_linux || capabilities->velcorCapabilities() != m_velcor)) {
            *reason = tr("capabilities cannot be set without personal capabilities");
            return false;
        }
        m_filling = true;
        m_personal->setChecked(false);
        m_filling = false;
        m_valid = false;
        // The sets are unchanged, so the rows stay and just their locking is renewed.
        updateControls();
        changeContent();
        return true;
    }
    const unsigned long long unknownLinux = unoffered(m_knownLinux, capabilities->linuxCapabilities(), m_linux);
    const unsigned long long unknownVelcor = unoffered(m_knownVelcor, capabilities->velcorCapabilities(), m_velcor);
    // The lowest unknown bit is the one reported, the Linux set first when both have it.
    for (int bit = 0; bit < 64; ++bit) {
        if (unknownLinux & bitMask(bit)) {
            *reason = tr("the Linux capability %1 is not known to this system").arg(bit);
            return false;
        }
        if (unknownVelcor & bitMask(bit)) {
            *reason = tr("the velcor capability %1 is not known to this system").arg(bit);
            return false;
        }
    }
    m_valid = true;
    m_linux = capabilities->linuxCapabilities();
    m_velcor = capabilities->velcorCapabilities();
    m_filling = true;
    m_personal->setChecked(true);
    m_filling = false;
    fillLists();
    // Reported by hand, because m_filling silences the switch and choicesChanged() finds the
    // checks equal to the fields.
    changeContent();
    return true;
}

void CapabilitiesElementWidget::setControlsEnabled(bool enabled)
{
    // Kept in a field because updateControls() runs again after fills and toggles and has to
    // combine it with m_valid.
    m_controlsEnabled = enabled;
    updateControls();
}

void CapabilitiesElementWidget::updateControls()
{
    m_personal->setEnabled(m_controlsEnabled);
    // The switch itself does not depend on m_valid, otherwise it could not be turned on again once
    // off.
    const bool checkable = m_controlsEnabled && m_valid;
    m_linuxChoice->setChoiceEnabled(checkable);
    m_velcorChoice->setChoiceEnabled(checkable);
}

// Rebuilds the whole mask from the checked names instead of following single clicks: "0" and "5"
// give 0x1 | 0x20 = 0x21. Names that are no number from 0 to 63 are skipped.
void CapabilitiesElementWidget::choicesChanged(const ChoiceTreeNodeProxyModel *choices, unsigned long long *set)
{
    unsigned long long checked = 0;
    for (const QString &name : choices->checkedNames()) {
        bool number = false;
        const int bit = name.toInt(&number);
        if (number && bit >= 0 && bit < 64)
            checked |= bitMask(bit);
    }
    if (checked == *set)
        return;
    *set = checked;
    changeContent();
}

void CapabilitiesElementWidget::personalToggled(bool on)
{
    if (m_filling)
        return;
    if (isEditBlocked() || !m_controlsEnabled) {
        // A locked page changes nothing: the switch goes back.
        m_filling = true;
        // m_valid still holds the state before the click. Setting the switch back emits toggled
        // again, and m_filling stops that nested call at the top.
        m_personal->setChecked(m_valid);
        m_filling = false;
        return;
    }
    // The sets are left alone, so switching off and on again brings back the same checks.
    m_valid = on;
    updateControls();
    changeContent();
}

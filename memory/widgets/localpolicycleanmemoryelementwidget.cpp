/*
 * Shows what a read of the clean-memory settings gave and turns the page back into element data. A
 * read moves its swap nodes into the tree behind the choice list and its records into the table's
 * model, so both models work on the read's own objects. blockEditWidget() decides whether edits
 * reach changeContent() and whether the controls are usable, and filling the page relies on it
 * being blocked first. loadElementData() checks a script's data completely against these models
 * before it writes to them.
 */
#include "localpolicycleanmemoryelementwidget.h"

#include "choicetreenodeproxymodel.h"
#include "cleancountdelegate.h"
#include "cleanmemoryelementdata.h"
#include "devicerecord.h"
#include "fstabfield.h"
#include "localpolicycleanmemoryelement.h"
#include "recordmodel.h"
#include "swapdeviceroottreenode.h"
#include "swapdevicetreenode.h"
#include "treenodemodel.h"
#include "typecleanmemorydelegate.h"
#include "ui_localpolicycleanmemoryelementwidget.h"

namespace {

// The choice model's check column and its name and blocked roles.
constexpr int checkColumn = 0;
constexpr int nameRole = Qt::UserRole;        // 256
constexpr int blockedRole = Qt::UserRole + 1; // 257

} // namespace

LocalPolicyCleanMemoryElementWidget::LocalPolicyCleanMemoryElementWidget(Module *module, AccessPredicate access,
                                                                         QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_ui(std::make_unique<Ui::LocalPolicyCleanMemoryElementWidget>())
    , m_swapRoot(new SwapDeviceRootTreeNode(this))
    , m_treeModel(new TreeNodeModel(this))
    , m_choiceModel(new ChoiceTreeNodeProxyModel(checkColumn, nameRole, blockedRole, this))
    , m_recordModel(new RecordModel(&DeviceRecord::columnCount, &DeviceRecord::header, nullptr, this))
    , m_cleanDelegate(new TypeCleanMemoryDelegate(this))
    , m_countDelegate(new CleanCountDelegate(this))
{
    // The settings key built below reads elementType(), so the type has to be set first.
    setElementType(LocalPolicyCleanMemoryElement::typeName());
    m_ui->setupUi(this);

    m_treeModel->setRootNodes({m_swapRoot}, true);
    m_choiceModel->setSourceModel(m_treeModel);
    m_ui->_ignoreChoiceGroupBox->setModel(m_choiceModel);
    m_ui->_recordWidget->setModel(m_recordModel);
    m_ui->_recordWidget->setItemDelegateForColumn(DeviceRecord::CleanColumn, m_cleanDelegate);
    m_ui->_recordWidget->setItemDelegateForColumn(DeviceRecord::CountColumn, m_countDelegate);
    m_ui->_recordWidget->setSettingsKey(QStringLiteral("viewEditElementWidget/%1HeaderState").arg(elementType()));

    // Comes last because blocking touches the group box, the choice widget, the table and both
    // models, which must all exist by then.
    blockEditWidget(true);
}

// Defined here because the unique_ptr to the Ui class needs the complete type to delete it, and
// the header only declares it.
LocalPolicyCleanMemoryElementWidget::~LocalPolicyCleanMemoryElementWidget() = default;

ElementData *LocalPolicyCleanMemoryElementWidget::exportElementData() const
{
    // swapNodes and fstabSwaps are not filled in; loadElementData() compares them only when they
    // are not empty.
    auto *data = new CleanMemoryElementData;
    data->swapCleanupEnabled = m_ui->_enableGroupBox->isChecked();
    data->ignoredSwaps = m_choiceModel->checkedNames();
    // Every row, each with its changed mark: the update applies the marked
    // ones, an export holds them all.
    for (Record *row : m_recordModel->getRecordList()) {
        // The records are copied because the model goes on using its own; the data must not share
        // pointers with it.
        if (const auto *record = dynamic_cast<const DeviceRecord *>(row))
            data->records.append(new DeviceRecord(*record));
    }
    return data;
}

void LocalPolicyCleanMemoryElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    // A read may finish after another element was selected; its result must not overwrite the
    // page.
    if (!data || element != currentElement())
        return;
    auto *memory = dynamic_cast<CleanMemoryElementData *>(data);
    if (role() != ViewEditRole || !memory)
        return;
    // Blocked before anything is filled in, so that the values set below do not reach
    // changeContent() as if the user had edited them.
    if (!isEditBlocked())
        blockEditWidget(true);

    // The group box sends no toggled() while blocked, so the choices do not follow this value yet;
    // blockEditWidget(false) sets them from isChecked().
    m_ui->_enableGroupBox->setChecked(memory->swapCleanupEnabled);

    m_swapRoot->clearDeleteAll();
    m_swapRoot->loadTreeFromList(QList<TreeNode *>(memory->swapNodes.cbegin(), memory->swapNodes.cend()));
    // The tree owns the nodes now.
    memory->swapNodes.clear();
    m_choiceModel->setCheckedBlockedNames(memory->ignoredSwaps, memory->fstabSwaps);

    m_recordModel->setRecordList(QList<Record *>(memory->records.cbegin(), memory->records.cend()));
    // The model now holds these same record pointers. Emptying the list leaves it the only one of
    // the two that refers to them.
    memory->records.clear();

    // The base class gets the data with its node and record lists already emptied.
    ViewEditElementWidget::afterSuccessfulRead(element, data);
}

void LocalPolicyCleanMemoryElementWidget::afterSuccessfulUpdate()
{
    // The rows on the page are the ones just applied, so they stay and are not read again.
    m_recordModel->unchange();
}

void LocalPolicyCleanMemoryElementWidget::reset()
{
    ViewEditElementWidget::reset();
    // With role 0 only the base class resets; the controls keep their state.
    if (role() == 0)
        return;
    m_ui->_enableGroupBox->setChecked(false);
    m_choiceModel->setCheckedBlockedNames({}, {});
    m_recordModel->setRecordList({});
}

// Used both for blocking and for an unblock that the role or isEditable() does not allow.
void LocalPolicyCleanMemoryElementWidget::disableControls()
{
    m_ui->_enableGroupBox->setEnabled(false);
    m_ui->_ignoreChoiceGroupBox->setChoiceEnabled(false);
    m_ui->_recordWidget->setEditEnabled(false);
    // The qualified call is needed: a plain blockEditWidget(true) would enter this class's
    // override, which calls disableControls() again without end.
    ViewEditElementWidget::blockEditWidget(true);
}

void LocalPolicyCleanMemoryElementWidget::blockEditWidget(bool block)
{
    QGroupBox *group = m_ui->_enableGroupBox;
    ChoiceWidget *choices = m_ui->_ignoreChoiceGroupBox;
    if (block) {
        // The models are disconnected and not silenced with blockSignals(), because the views
        // showing them still need their signals to display newly filled data.
        disconnect(m_choiceModel, &ChoiceTreeNodeProxyModel::stateChanged, this, &ViewEditElementWidget::changeContent);
        disconnect(m_recordModel, &QAbstractItemModel::dataChanged, this, &ViewEditElementWidget::changeContent);
        disconnect(m_recordModel, &QAbstractItemModel::rowsRemoved, this, &ViewEditElementWidget::changeContent);
        disconnect(group, &QGroupBox::toggled, this, &ViewEditElementWidget::changeContent);
        disconnect(group, &QGroupBox::toggled, choices, &ChoiceWidget::setChoiceEnabled);
        group->blockSignals(true);
        disableControls();
        return;
    }

    // Qt::UniqueConnection keeps a second unblock in a row from adding second connections, which
    // would call changeContent() twice for one edit.
    connect(m_choiceModel, &ChoiceTreeNodeProxyModel::stateChanged, this, &ViewEditElementWidget::changeContent,
            Qt::UniqueConnection);
    connect(m_recordModel, &QAbstractItemModel::dataChanged, this, &ViewEditElementWidget::changeContent,
            Qt::UniqueConnection);
    connect(m_recordModel, &QAbstractItemModel::rowsRemoved, this, &ViewEditElementWidget::changeContent,
            Qt::UniqueConnection);
    connect(group, &QGroupBox::toggled, this, &ViewEditElementWidget::changeContent, Qt::UniqueConnection);
    connect(group, &QGroupBox::toggled, choices, &ChoiceWidget::setChoiceEnabled, Qt::UniqueConnection);
    group->blockSignals(false);

    // The connections are in place even when the page turns out not to be editable; then the
    // disabled controls keep the user from editing.
    if (role() == ViewEditRole && isEditable()) {
        group->setEnabled(true);
        // Changes of the check box made while its signals were blocked never reached the choices,
        // so their state is taken from it here.
        choices->setChoiceEnabled(group->isChecked());
        m_ui->_recordWidget->setEditEnabled(true);
        ViewEditElementWidget::blockEditWidget(false);
    } else {
        disableControls();
    }
}

void LocalPolicyCleanMemoryElementWidget::setControlsEnabled(bool) { }

void LocalPolicyCleanMemoryElementWidget::enableCleanMemory(int state)
{
    m_ui->_ignoreChoiceGroupBox->setChoiceEnabled(state == Qt::Checked);
}

// Works in two stages: all refusals come first and leave the page as it was, then the collected
// changes are written. Nothing after the first write can refuse.
bool LocalPolicyCleanMemoryElementWidget::loadElementData(const ElementData &data, QString *reason)
{
    const auto *memory = dynamic_cast<const CleanMemoryElementData *>(&data);
    if (!memory)
        return refuseLoad(reason, tr("The page takes CleanMemoryElementData, not %1.").arg(data.kind()));

    // The swap devices and the blocked ones come from /etc/fstab; a script
    // may repeat them (a read's output) but not change them.
    QStringList listed;
    for (const TreeNode *node : m_swapRoot->childNodes()) {
        if (const auto *swap = qobject_cast<const SwapDeviceTreeNode *>(node))
            listed << swap->device();
    }
    QStringList given;
    for (const SwapDeviceTreeNode *node : memory->swapNodes)
        given << node->device();
    // Order counts here: if the page lists "/dev/sda2 /dev/sdb1", the same two devices the other
    // way round are refused. An empty list means the script gave none.
    if (!given.isEmpty() && given != listed)
        return refuseLoad(reason,
                          tr("The swap devices come from /etc/fstab and cannot be changed here: the page lists \"%1\".")
                              .arg(listed.join(QLatin1Char(' '))));
    if (!memory->fstabSwaps.isEmpty() && memory->fstabSwaps != m_choiceModel->blockedNames())
        return refuseLoad(reason, tr("The blocked swap devices cannot be changed here."));

    // Check every row before changing any, so a refusal shows nothing.
    struct Change
    {
        // An index into getRecordList() that is used below as the model's row number, so both must
        // keep the same order.
        int row;
        int cleanType;
        int cleanCount;
    };
    QList<Change> changes;
    for (const DeviceRecord *wanted : memory->records) {
        // The fields the row was named by (a script may give only one).
        QStringList naming{wanted->fsSpec, wanted->mountPoint};
        // An empty field is no condition in the search below, so it is left out of the name in the
        // messages too.
        naming.removeAll(QString());
        const QString named = naming.join(QLatin1Char(' '));
        // found is the first matching row, alike counts the matches, and differing counts those
        // the script would change. If only "/dev/sdf1" is given with type 1 and its rows at /a and
        // /b have types 1 and 0, alike is 2 and differing is 1, which is refused; with both at 1,
        // differing is 0 and the record is skipped.
        int found = -1;
        int alike = 0;
        int differing = 0;
        const QList<Record *> rows = m_recordModel->getRecordList();
        for (int i = 0; i < rows.size(); ++i) {
            const auto *row = dynamic_cast<const DeviceRecord *>(rows.at(i));
            // The mount point as fstab spells it or as the page shows it.
            if (!row || (!wanted->fsSpec.isEmpty() && row->fsSpec != wanted->fsSpec)
                || (!wanted->mountPoint.isEmpty() && row->mountPoint != wanted->mountPoint
                    && FstabField::shown(row->mountPoint) != wanted->mountPoint))
                continue;
            if (found < 0)
                found = i;
            // A negative count means it was left out, so it makes no difference by itself.
            if (row->cleanType != wanted->cleanType
                || (wanted->cleanCount >= 0 && row->cleanCount != wanted->cleanCount))
                ++differing;
            ++alike;
        }
        if (found < 0)
            return refuseLoad(reason, tr("No file system of /etc/fstab is \"%1\".").arg(named));
        // Lines alike in what names them (an export holds each of them) are
        // fine as long as none of them is to change.
        if (alike > 1 && differing == 0)
            continue;
        if (alike > 1)
            return refuseLoad(
                reason, tr("More than one file system of /etc/fstab is \"%1\"; name it by both fields.").arg(named));
        // Try the change on a copy, as the table's editors would make it.
        DeviceRecord trial(*static_cast<DeviceRecord *>(rows.at(found)));
        // A row with a blocked reason may be repeated with the values it has, so a read's output
        // can be loaded again; only a change is refused.
        if (!trial.blockedReason.isEmpty()
            && (trial.cleanType != wanted->cleanType
                || (wanted->cleanCount >= 0 && trial.cleanCount != wanted->cleanCount)))
            return refuseLoad(reason, tr("%1: %2").arg(FstabField::shown(trial.mountPoint), trial.blockedReason));
        // The type goes in before the count is looked at, so the count is compared with what the
        // record holds after the type change.
        if (trial.cleanType != wanted->cleanType && !trial.setData(DeviceRecord::CleanColumn, wanted->cleanType))
            return refuseLoad(reason,
                              tr("The clean type %1 is refused for %2.").arg(wanted->cleanType).arg(trial.mountPoint));
        // A count left out follows the record's rule (-1 from the JSON form).
        const int count = wanted->cleanCount < 0 ? trial.cleanCount : wanted->cleanCount;
        // The editor's range: a count fstab already holds may stay.
        if (trial.cleanCount != count
            && (count < CleanCountDelegate::minimumCount || count > CleanCountDelegate::maximumCount))
            return refuseLoad(reason, tr("The count %1 of %2 is outside %3 to %4.")
                                          .arg(count)
                                          .arg(trial.mountPoint)
                                          .arg(CleanCountDelegate::minimumCount)
                                          .arg(CleanCountDelegate::maximumCount));
        // A count outside the range gets here only if the trial already has it: a trial at 150 may
        // keep 150, but going from 150 to 120 was refused above.
        if (trial.cleanCount != count && !trial.setData(DeviceRecord::CountColumn, count))
            return refuseLoad(reason, tr("The count %1 is refused for %2.").arg(count).arg(trial.mountPoint));
        // Takes the trial's values, which include whatever the record's own rules made of the
        // request. Each record is tried against the unchanged table, so if two name the same row,
        // the later one wins when they are applied.
        changes.append({found, trial.cleanType, trial.cleanCount});
    }

    const bool enabled
        = memory->hasSwapCleanupEnabled() ? memory->swapCleanupEnabled : m_ui->_enableGroupBox->isChecked();
    const QSet<QString> blocked = m_choiceModel->blockedNames();
    if (memory->hasIgnoredSwaps() && memory->ignoredSwaps != m_choiceModel->checkedNames()) {
        // Tests the state asked for, not the one shown, so a script can switch the cleanup on and
        // change the ignored devices in one step.
        if (!enabled)
            return refuseLoad(reason, tr("The ignored swap partitions can be changed only with swap cleanup enabled."));
        // Only the blocked part must stay the same. With sda2 blocked and checked, asking for sda2
        // and sdb1 passes, while sdb1 alone is refused because it would uncheck sda2.
        if ((memory->ignoredSwaps & blocked) != (m_choiceModel->checkedNames() & blocked))
            return refuseLoad(reason, tr("The blocked swap devices cannot be changed here."));
    }

    for (const Change &change : qAsConst(changes)) {
        const QModelIndex clean = m_recordModel->index(change.row, DeviceRecord::CleanColumn);
        // Cells that already hold the wanted value are skipped, so rows the script merely repeats
        // are not written to.
        if (clean.data(Qt::EditRole).toInt() != change.cleanType)
            m_recordModel->setData(clean, change.cleanType);
        // Read after the type was written, so a count that changed along with the type is seen and
        // set to the checked value.
        const QModelIndex count = m_recordModel->index(change.row, DeviceRecord::CountColumn);
        if (count.data(Qt::EditRole).toInt() != change.cleanCount)
            m_recordModel->setData(count, change.cleanCount);
    }
    m_ui->_enableGroupBox->setChecked(enabled);
    if (memory->hasIgnoredSwaps())
        m_choiceModel->setCheckedBlockedNames(memory->ignoredSwaps, blocked);
    // Called directly, so it runs even if every value was already as asked and no signal was sent.
    changeContent();
    return true;
}

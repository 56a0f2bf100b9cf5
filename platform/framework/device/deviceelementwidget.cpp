/*
 * Builds the tabbed page on which a device access control record is viewed, edited or created, and
 * moves records in and out of it. init() makes the controls once; before that, showing a record
 * does nothing. Data enters through showData(), after a read or from loadElementData(), and leaves
 * through exportElementData(). While m_filling is set, changes made by the page itself do not
 * count as edits. The m_read members remember what was last read, so that loadElementData() can
 * accept those values even if the choice lists do not hold them.
 */
#include "deviceelementwidget.h"

#include "choicetreenodeproxymodel.h"
#include "choicewidget.h"
#include "deferredviewmodel.h"
#include "deviceheavyelementdata.h"
#include "element.h"
#include "expressionrecord.h"
#include "fileaudit.h"
#include "macelementdata.h"
#include "modeltitleindex.h"
#include "onechecktreenodemodel.h"
#include "recordmodel.h"
#include "recordwidget.h"
#include "treenodemodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Roles of the rule choices: a rule is named by its title.
constexpr int RuleNameRole = Qt::UserRole + 40;
// The choice model needs a role for blocked names too, though this page passes an empty set of
// them.
constexpr int RuleBlockedRole = Qt::UserRole + 41;

// Null when the row's node is no element or its data is no MAC item; the callers skip such rows.
const MacElementData *macItem(const TreeNodeModel *model, int row)
{
    const auto *element = qobject_cast<const Element *>(model->node(model->index(row, 0)));
    return element ? dynamic_cast<const MacElementData *>(element->elementData()) : nullptr;
}

// The bits of the listed MAC items (categories by number).
quint64 listedCategories(const TreeNodeModel *model)
{
    quint64 bits = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const MacElementData *item = macItem(model, row);
        // The range test keeps the shift defined, as a 64-bit value can be shifted by 0 to 63
        // only. An item with the value 3 adds the bit 0x8.
        if (item && item->value() >= 0 && item->value() < 64)
            bits |= quint64(1) << item->value();
    }
    return bits;
}

bool levelListed(const TreeNodeModel *model, int level)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        const MacElementData *item = macItem(model, row);
        if (item && item->value() == level)
            return true;
    }
    return false;
}

// The bits that have a check box on the audit tab. Whatever lies outside them cannot be shown and
// has to be carried along separately.
quint64 catalogueBits()
{
    quint64 bits = 0;
    for (const Audit::Event &event : FileAudit::instance()->events())
        bits |= event.bit;
    return bits;
}

// Expressions pass between data and page as texts, so neither side holds on to the other's
// records.
QStringList expressionTexts(const RuleHeavyElementData &data)
{
    QStringList texts;
    for (const Record *record : data.expressions()) {
        if (const auto *expression = dynamic_cast<const ExpressionRecord *>(record))
            texts.append(expression->toString());
    }
    return texts;
}

} // namespace

// The models exist from construction on, not only from init(), so the lists can be filled before
// there are any controls; clearValues() at the end of init() then picks up the names already
// there.
DeviceElementWidget::DeviceElementWidget(Module *module, AccessPredicate access, QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_userModel(new TreeNodeModel(this))
    , m_groupModel(new TreeNodeModel(this))
    , m_categoryModel(new OneCheckTreeNodeModel(this))
    , m_levelModel(new TreeNodeModel(this))
    , m_ruleModel(new TreeNodeModel(this))
    , m_ruleChoices(new ChoiceTreeNodeProxyModel(0, RuleNameRole, RuleBlockedRole, this))
    , m_expressions(new RecordModel(&ExpressionRecord::columnCount, &ExpressionRecord::header,
                                    &ExpressionRecord::newRecord, this))
    , m_userTitles(new ModelTitleIndex(m_userModel, this))
    , m_groupTitles(new ModelTitleIndex(m_groupModel, this))
    , m_ruleTitles(new ModelTitleIndex(m_ruleModel, this))
{
    // The rules by name alone: their description repeats the name.
    m_ruleModel->setColumnTitles({tr("Rule")});
    m_ruleChoices->setSourceModel(m_ruleModel);
}

DeviceElementWidget::~DeviceElementWidget() = default;

void DeviceElementWidget::init()
{
    // m_tabs doubles as the sign that the page is built, here and in the methods that touch
    // controls.
    if (m_tabs)
        return;
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    layout->addWidget(hintLabel());

    addGeneralTab();
    addExpressionsTab();
    addRulesTab();
    addMacTab();
    addAuditTab();
    connectEdits();
    connectChoiceLists();

    // Comes after the connections, which is harmless because showData() sets m_filling. It also
    // fills the user, group and level boxes for the first time.
    clearValues();
    // Applies a state that was asked for before the controls existed, and through
    // updateMacControls() that of the MAC tab as well.
    setControlsEnabled(m_controlsEnabled);
}

void DeviceElementWidget::addGeneralTab()
{
    auto *general = new QWidget;
    auto *generalLayout = new QVBoxLayout(general);
    auto *form = new QFormLayout;
    generalLayout->addLayout(form);
    generalLayout->addStretch();
    m_name = new QLineEdit;
    m_enabled = new QCheckBox(tr("Enabled"));
    m_description = new QPlainTextEdit;
    m_description->setMaximumHeight(m_description->fontMetrics().height() * 6);
    m_user = new QComboBox;
    m_group = new QComboBox;
    m_mode = new QSpinBox;
    // The base and the prefix together show the mode in its usual form: 432 is 660 in octal and
    // reads "0660". The range set here is also the one loadElementData() checks against.
    m_mode->setDisplayIntegerBase(8);
    m_mode->setRange(0, 07777);
    m_mode->setPrefix(QStringLiteral("0"));
    form->addRow(tr("Name:"), m_name);
    form->addRow(QString(), m_enabled);
    form->addRow(tr("Description:"), m_description);
    form->addRow(tr("User:"), m_user);
    form->addRow(tr("Group:"), m_group);
    form->addRow(tr("Access mode:"), m_mode);
    m_tabs->addTab(general, tr("General"));
}

void DeviceElementWidget::addExpressionsTab()
{
    m_expressionTable = new RecordWidget;
    m_expressionTable->setModel(m_expressions);
    m_tabs->addTab(m_expressionTable, tr("Expressions"));
}

void DeviceElementWidget::addRulesTab()
{
    auto *rules = new ChoiceWidget(tr("Rules that also apply"));
    rules->setModel(m_ruleChoices);
    m_tabs->addTab(rules, tr("Rules"));
}

void DeviceElementWidget::addMacTab()
{
    auto *mac = new QWidget;
    auto *macLayout = new QFormLayout(mac);
    macLayout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_level = new QComboBox;
    auto *categories = new QTreeView;
    m_categoryModel->setColumnTitles({tr("Category"), tr("Digit")});
    DeferredViewModel::setModel(categories, m_categoryModel);
    categories->setRootIsDecorated(false);
    macLayout->addRow(tr("Level:"), m_level);
    macLayout->addRow(tr("Categories:"), categories);
    // The index is kept because the tab is enabled and disabled by it.
    m_macTab = m_tabs->addTab(mac, tr("MAC"));
}

void DeviceElementWidget::addAuditTab()
{
    // The events in three columns: one column of twenty boxes made the page
    // taller than the window, and the expressions' buttons and the hint
    // went below the fold; success and failure side by side are wider than
    // the page in Russian.
    auto *audit = new QWidget;
    auto *auditLayout = new QVBoxLayout(audit);
    for (auto *boxes : {&m_successBoxes, &m_failureBoxes}) {
        auto *group = new QGroupBox(boxes == &m_successBoxes ? tr("Success") : tr("Failure"));
        auto *groupLayout = new QGridLayout(group);
        const QList<Audit::Event> events = FileAudit::instance()->events();
        // Rounded up, so that three columns always suffice: 20 events give (20 + 2) / 3 = 7 rows.
        const int rows = (events.size() + 2) / 3;
        for (const Audit::Event &event : events) {
            auto *box = new QCheckBox(event.text);
            // Each box carries its own bit, so reading and setting a mask does not depend on the
            // order of the boxes.
            box->setProperty("auditBit", QVariant::fromValue<qulonglong>(event.bit));
            // The number of boxes made so far is this box's index, and the columns are filled
            // downwards: with 7 rows, index 7 goes to row 0 of column 1. Hence the box is appended
            // only after it is placed.
            groupLayout->addWidget(box, boxes->size() % rows, boxes->size() / rows);
            boxes->append(box);
            connect(box, &QCheckBox::toggled, this, [this] {
                if (!m_filling)
                    changeContent();
            });
        }
        auditLayout->addWidget(group);
    }
    auditLayout->addStretch();
    m_tabs->addTab(audit, tr("Audit"));
}

void DeviceElementWidget::connectEdits()
{
    // textEdited and activated come from the user alone, but toggled, textChanged, valueChanged
    // and the models' signals also follow changes made by code. The test of m_filling keeps a
    // freshly shown record from looking edited.
    const auto edited = [this] {
        if (!m_filling)
            changeContent();
    };
    connect(m_name, &QLineEdit::textEdited, this, edited);
    connect(m_enabled, &QCheckBox::toggled, this, edited);
    connect(m_description, &QPlainTextEdit::textChanged, this, edited);
    connect(m_user, QOverload<int>::of(&QComboBox::activated), this, edited);
    connect(m_group, QOverload<int>::of(&QComboBox::activated), this, edited);
    connect(m_mode, QOverload<int>::of(&QSpinBox::valueChanged), this, edited);
    // The level is kept in m_levelValue and not just in the box, so it survives when the box is
    // emptied and filled again.
    connect(m_level, QOverload<int>::of(&QComboBox::activated), this, [this] {
        m_levelValue = m_level->currentData().toInt();
        changeContent();
    });
    connect(m_expressions, &QAbstractItemModel::dataChanged, this, edited);
    connect(m_expressions, &QAbstractItemModel::rowsInserted, this, edited);
    connect(m_expressions, &QAbstractItemModel::rowsRemoved, this, edited);
    connect(m_categoryModel, &OneCheckTreeNodeModel::checkedMaskEdited, this, edited);
    connect(m_ruleChoices, &ChoiceTreeNodeProxyModel::stateChanged, this, edited);
}

void DeviceElementWidget::connectChoiceLists()
{
    // The choice lists change when their lists are read again: once for a
    // re-read, however many rows it announces, and not for the rows below
    // the accounts (their supplements come and go with every read).
    m_accountRefill = new QTimer(this);
    // With no interval set, the timer fires once control is back in the event loop. Each start()
    // before that only restarts it, so a burst of row signals ends in a single refill.
    m_accountRefill->setSingleShot(true);
    connect(m_accountRefill, &QTimer::timeout, this, [this] {
        const bool filling = m_filling;
        m_filling = true;
        // accountName() is evaluated before the box is cleared, so the choice is carried over by
        // name even if its position in the list has moved.
        fillAccountBox(m_user, m_userTitles, accountName(m_user));
        fillAccountBox(m_group, m_groupTitles, accountName(m_group));
        m_filling = filling;
    });
    const auto refillAccounts = [this](const QModelIndex &parent) {
        // A valid parent means rows below an account, which do not change the names in the boxes.
        if (!parent.isValid())
            m_accountRefill->start();
    };
    for (TreeNodeModel *model : {m_userModel, m_groupModel}) {
        connect(model, &QAbstractItemModel::modelReset, m_accountRefill, QOverload<>::of(&QTimer::start));
        connect(model, &QAbstractItemModel::rowsInserted, this, refillAccounts);
        connect(model, &QAbstractItemModel::rowsRemoved, this, refillAccounts);
    }
    // Refilled at once, without the timer; the selection comes from m_levelValue, so nothing has
    // to be saved first.
    connect(m_levelModel, &QAbstractItemModel::modelReset, this, &DeviceElementWidget::fillLevelBox);
    connect(m_levelModel, &QAbstractItemModel::rowsInserted, this, &DeviceElementWidget::fillLevelBox);
    connect(m_levelModel, &QAbstractItemModel::rowsRemoved, this, &DeviceElementWidget::fillLevelBox);
}

bool DeviceElementWidget::showsRule(const QString &rule) const
{
    return m_ruleTitles->contains(rule);
}

bool DeviceElementWidget::isMacTabEnabled() const
{
    return m_macEnabled;
}

// May be called before init(): the flag is stored, and init() applies it later.
void DeviceElementWidget::setMacTabEnabled(bool enabled)
{
    m_macEnabled = enabled;
    updateMacControls();
}

void DeviceElementWidget::updateMacControls()
{
    if (!m_tabs)
        return;
    m_tabs->setTabEnabled(m_macTab, m_macEnabled);
    // Categories can be ticked only when both conditions hold, so each of the two setters has to
    // come through here.
    m_categoryModel->setCheckable(m_macEnabled && m_controlsEnabled);
}

void DeviceElementWidget::setControlsEnabled(bool enabled)
{
    m_controlsEnabled = enabled;
    if (!m_tabs)
        return;
    // Enabling a table or a list re-announces its rows; that is no edit.
    const bool filling = m_filling;
    // The former value is put back at the end instead of false, so a call made while the page is
    // being filled does not end that filling early.
    m_filling = true;
    for (QWidget *control :
         {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_enabled), static_cast<QWidget *>(m_description),
          static_cast<QWidget *>(m_user), static_cast<QWidget *>(m_group), static_cast<QWidget *>(m_mode),
          static_cast<QWidget *>(m_level)})
        control->setEnabled(enabled);
    m_expressionTable->setEditEnabled(enabled);
    m_ruleChoices->setCheckable(enabled);
    for (QCheckBox *box : m_successBoxes + m_failureBoxes)
        box->setEnabled(enabled);
    updateMacControls();
    m_filling = filling;
}

// When the current element is a container, the page describes a new record to be made in it.
// Without any element the page's role decides.
bool DeviceElementWidget::isCreating() const
{
    const Element *element = currentElement();
    return element ? element->kind() == Element::ContainerKind : role() == CreateRole;
}

void DeviceElementWidget::setCurrentElement(Element *element)
{
    // Compared before the base class is called, since that call changes the current element.
    // Setting the same element again returns early and keeps what the user has typed.
    const bool other = element != currentElement();
    ViewEditElementWidget::setCurrentElement(element);
    if (!other)
        return;
    // The values of the former element must not stay visible, or be saved, under the new one.
    // setUnchanged() follows, so that the empty page counts as unedited.
    clearValues();
    setUnchanged();
    // A new record may be filled at once; a record waits for its read.
    blockEditWidget(!(isCreating() && isEditable()));
}

// Forgets what was read as well as what is shown; otherwise loadElementData() would go on
// accepting names from the former record.
void DeviceElementWidget::clearValues()
{
    DeviceHeavyElementData empty;
    m_readUser.clear();
    m_readGroup.clear();
    m_readLevel = 0;
    m_readCategories = 0;
    m_readRules.clear();
    showData(empty);
}

void DeviceElementWidget::showData(const DeviceHeavyElementData &data)
{
    if (!m_tabs)
        return;
    m_filling = true;
    clearHint();
    m_name->setText(data.name());
    m_enabled->setChecked(data.isEnabled());
    m_description->setPlainText(data.description());
    fillAccountBox(m_user, m_userTitles, data.user());
    fillAccountBox(m_group, m_groupTitles, data.group());
    m_mode->setValue(data.mode());
    QList<Record *> rows;
    // Parses each text into a new record, so the model's rows are separate from those in data,
    // which the caller may delete.
    for (const QString &text : expressionTexts(data))
        rows.append(ExpressionRecord::fromString(text));
    m_expressions->setRecordList(rows);
    m_expressions->unchange();
    // Must be set before fillLevelBox(), which selects the item by it.
    m_levelValue = data.level();
    fillLevelBox();
    m_categoryModel->setCheckedMask(data.categories());
    const QStringList rules = data.rules();
    m_ruleChoices->setCheckedBlockedNames(QSet<QString>(rules.cbegin(), rules.cend()), {});
    setAuditMask(m_successBoxes, data.successAudit());
    // Keeps the bits that no box stands for, so that saving does not drop them. With a catalogue
    // of 0x3 and a mask of 0x5, one box is ticked and the rest is 0x4; auditMask() later joins the
    // two to 0x5 again.
    m_successRest = data.successAudit() & ~catalogueBits();
    setAuditMask(m_failureBoxes, data.failAudit());
    m_failureRest = data.failAudit() & ~catalogueBits();
    m_filling = false;
}

void DeviceElementWidget::fillAccountBox(QComboBox *box, ModelTitleIndex *names, const QString &value) const
{
    if (!box)
        return;
    // One insertion of all the names: a box of 10,000 users filled one item
    // at a time took a second.
    QStringList items = names->titles();
    // Item 0 is "(none)", so the name at index i stands at item i + 1, and a name that is not
    // found gives 0. For the names a and b, the value b gives 1 + 1 = 2.
    int current = value.isEmpty() ? 0 : names->indexOf(value) + 1;
    if (current == 0 && !value.isEmpty()) {
        // A name the list does not hold (yet) is shown and kept.
        items.append(value);
        // Taken before "(none)" is put in front: with two names and an unknown third the size is
        // 3, which is the third name's position once everything has moved down by one.
        current = items.size();
    }
    items.prepend(tr("(none)"));
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(current);
}

QString DeviceElementWidget::accountName(const QComboBox *box) const
{
    // The first item is "(none)", whatever the names.
    return box && box->currentIndex() > 0 ? box->currentText() : QString();
}

void DeviceElementWidget::fillLevelBox()
{
    if (!m_level)
        return;
    const QSignalBlocker blocker(m_level);
    m_level->clear();
    int current = -1;
    for (int row = 0; row < m_levelModel->rowCount(); ++row) {
        const MacElementData *item = macItem(m_levelModel, row);
        if (!item)
            continue;
        // The number goes along as the item's data, where the handler of the level box reads it;
        // the text is for display only.
        m_level->addItem(tr("%1 \u2013 %2", "level number and name").arg(item->value()).arg(item->synonym()),
                         item->value());
        // If two items have the same value, the first one is selected.
        if (item->value() == m_levelValue && current < 0)
            current = m_level->count() - 1;
    }
    // A level the list does not hold, or an empty list, gets an item with the bare number. The box
    // thus always shows the level that would be saved.
    if (current < 0) {
        m_level->addItem(QString::number(m_levelValue), m_levelValue);
        current = m_level->count() - 1;
    }
    m_level->setCurrentIndex(current);
}

// Unticks the boxes whose bit is missing as well as ticking the others. This fires toggled, so it
// has to run while m_filling is set.
void DeviceElementWidget::setAuditMask(const QList<QCheckBox *> &boxes, quint64 mask)
{
    for (QCheckBox *box : boxes)
        box->setChecked(mask & box->property("auditBit").toULongLong());
}

quint64 DeviceElementWidget::auditMask(const QList<QCheckBox *> &boxes, quint64 kept) const
{
    // Starts from the bits without a box, as showData() put them aside, and adds those of the
    // ticked boxes.
    quint64 mask = kept;
    for (const QCheckBox *box : boxes) {
        if (box->isChecked())
            mask |= box->property("auditBit").toULongLong();
    }
    return mask;
}

void DeviceElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    // A read that ends after the page has moved on to another element must not overwrite what is
    // shown now.
    if (element && currentElement() && element != currentElement())
        return;
    // A page without an element adopts the one that was read. This has to come before showData(),
    // because setCurrentElement() clears the values.
    if (!currentElement() && element)
        setCurrentElement(element);
    // Data of another kind, or null, leaves the values as they are; the base class is told in
    // either case.
    if (const auto *record = dynamic_cast<const DeviceHeavyElementData *>(data)) {
        m_readUser = record->user();
        m_readGroup = record->group();
        m_readLevel = record->level();
        m_readCategories = record->categories();
        m_readRules = record->rules();
        showData(*record);
    }
    ViewEditElementWidget::afterSuccessfulRead(element, data);
}

// The caller owns the returned object. Before init() it is an empty record, not null.
ElementData *DeviceElementWidget::exportElementData() const
{
    auto *data = new DeviceHeavyElementData;
    if (!m_tabs)
        return data;
    data->setName(m_name->text());
    data->setEnabled(m_enabled->isChecked());
    data->setDescription(m_description->toPlainText());
    data->setUser(accountName(m_user));
    data->setGroup(accountName(m_group));
    data->setMode(m_mode->value());
    // Copies are exported, so the table keeps its own records; release() hands each copy over to
    // data.
    for (std::unique_ptr<ExpressionRecord> &expression : ExpressionRecord::copiesOf(m_expressions->getRecordList()))
        data->appendExpression(expression.release());
    data->setLevel(m_levelValue);
    data->setCategories(m_categoryModel->checkedMask());
    QStringList rules = m_ruleChoices->checkedNames().values();
    // The names come from a set, whose order is not fixed. Sorting makes equal choices give equal
    // lists.
    std::sort(rules.begin(), rules.end());
    data->setRules(rules);
    data->setSuccessAudit(auditMask(m_successBoxes, m_successRest));
    data->setFailAudit(auditMask(m_failureBoxes, m_failureRest));
    return data;
}

// An empty text means that there is nothing to object to. The name is checked first, then the
// expressions, and only the first problem is reported.
QString DeviceElementWidget::problem() const
{
    if (!m_tabs)
        return QString();
    if (m_name->text().trimmed().isEmpty())
        return tr("A device access control record needs a name.");
    if (const std::optional<QString> invalid = ExpressionRecord::firstInvalid(m_expressions->getRecordList()))
        return tr("The expression \"%1\" is not valid.").arg(*invalid);
    return QString();
}

// All the checks come before showData(), so a refused record leaves the page just as it was. A
// record that passes replaces every value at once and counts as an edit.
bool DeviceElementWidget::loadElementData(const ElementData &data, QString *reason)
{
    const auto *record = dynamic_cast<const DeviceHeavyElementData *>(&data);
    if (!record)
        return refuseLoad(
            reason,
            tr("The page of a device access control record takes DeviceHeavyElementData, not %1.").arg(data.kind()));
    if (!m_tabs || isEditBlocked())
        return refuseLoad(reason, tr("The record cannot be changed now."));
    // Each entry pairs the wanted name with its list and the name last read. A name passes if it
    // is empty, is the one last read or is in the list, and also while the list is still empty.
    for (const auto &account : {qMakePair(record->user(), qMakePair(m_userTitles, m_readUser)),
                                qMakePair(record->group(), qMakePair(m_groupTitles, m_readGroup))}) {
        const QString &name = account.first;
        ModelTitleIndex *names = account.second.first;
        if (!name.isEmpty() && name != account.second.second && !names->titles().isEmpty() && !names->contains(name))
            return refuseLoad(reason, names == m_userTitles ? tr("There is no user \"%1\".").arg(name)
                                                            : tr("There is no group \"%1\".").arg(name));
    }
    if (record->mode() < m_mode->minimum() || record->mode() > m_mode->maximum())
        // A negative mode in octal would read as a huge number, not as given.
        return refuseLoad(reason, tr("The access mode %1 is outside the range 0 to 07777.")
                                      .arg(record->mode() < 0 ? QString::number(record->mode())
                                                              : QString::number(record->mode(), 8)));
    // showData() adds the parsed records without testing for null, so a text that does not parse
    // has to be stopped here.
    for (const QString &text : expressionTexts(*record)) {
        const std::unique_ptr<ExpressionRecord> parsed(ExpressionRecord::fromString(text));
        if (!parsed)
            return refuseLoad(reason, tr("The expression \"%1\" is not valid.").arg(text));
    }
    // A list that shows nothing may not have been read: its names are
    // checked where they are used (the commit).
    for (const QString &rule : record->rules()) {
        if (!m_ruleTitles->titles().isEmpty() && !m_ruleTitles->contains(rule) && !m_readRules.contains(rule))
            return refuseLoad(reason, tr("There is no rule \"%1\".").arg(rule));
    }
    if (record->level() < 0 || record->level() > 255)
        return refuseLoad(reason, tr("Level %1 is outside the range 0 to 255.").arg(record->level()));
    // Compared with what the page shows now, not with what was read: loading an unchanged label is
    // fine even while the MAC tab is disabled.
    const bool macChanged = record->level() != m_levelValue || record->categories() != m_categoryModel->checkedMask();
    if (macChanged && !m_macEnabled)
        return refuseLoad(reason, tr("The MAC label cannot be changed while mandatory access control is off."));
    if (record->level() != m_readLevel && m_levelModel->rowCount() > 0 && !levelListed(m_levelModel, record->level()))
        return refuseLoad(reason, tr("Level %1 is not defined.").arg(record->level()));
    // Leaves the bits that were neither read nor listed. With 0x10 read and 0x3 listed, 0x13
    // leaves nothing, while 0x17 leaves 0x4 and is refused, provided the list has any rows.
    const quint64 unknownCategories = record->categories() & ~m_readCategories & ~listedCategories(m_categoryModel);
    if (unknownCategories && m_categoryModel->rowCount() > 0)
        return refuseLoad(reason, tr("The categories 0x%1 are not defined.").arg(unknownCategories, 0, 16));
    const quint64 known = catalogueBits();
    // Bits without a box are accepted if the record now shown already has them; other unknown bits
    // are refused.
    for (const quint64 mask : {record->successAudit() & ~m_successRest, record->failAudit() & ~m_failureRest}) {
        if (mask & ~known)
            return refuseLoad(reason, tr("The audit events 0x%1 are not known.").arg(mask & ~known, 0, 16));
    }

    const QString readUser = m_readUser;
    const QString readGroup = m_readGroup;
    const QStringList readRules = m_readRules;
    showData(*record);
    // What was read stays the page's reference for later loads and lists.
    m_readUser = readUser;
    m_readGroup = readGroup;
    m_readRules = readRules;
    // showData() suppresses the edit signals, so the change has to be announced here; otherwise
    // the loaded values would not count as something to save.
    changeContent();
    return true;
}

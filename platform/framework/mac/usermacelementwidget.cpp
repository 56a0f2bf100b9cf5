/*
 * Shows and edits one user's minimum and maximum label and integrity level. The levels live in
 * plain members that the combo boxes mirror, while the two category sets live only as checked
 * masks in their models. A read fills these values and a second copy of them, the values as read,
 * which later tells a real change from a value merely kept. User edits and script data end in
 * updateWarning() and changeContent(), and applyContentChanges() holds back a label whose minimum
 * is not covered by its maximum. The item lists may arrive before or after the label, so the boxes
 * are rebuilt on either event.
 */
#include "usermacelementwidget.h"

#include "deferredviewmodel.h"

#include "element.h"
#include "integrityadministrators.h"
#include "macelementdata.h"
#include "onechecktreenodemodel.h"
#include "treenodemodel.h"

#include "ui_usermacelementwidget.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QSettings>
#include <QSignalBlocker>
#include <limits>

namespace {

const char settingsGroup[] = "UserMacElementWidget";

// Category sets arrive as qulonglong from the read; data typed in elsewhere
// may hold the "0x..." text form.
quint64 toMask(const QVariant &value)
{
    // Base 0 lets the prefix choose the base, so "0x1f" gives 31. Text that does not parse gives
    // 0, with no error reported.
    if (value.type() == QVariant::String)
        return value.toString().toULongLong(nullptr, 0);
    return value.toULongLong();
}

// A script's property as a whole number; false when it is none.
bool toInteger(const QVariant &value, qlonglong *result)
{
    // Only integer types pass. Text, booleans and doubles are refused rather than converted, so a
    // script's mistake is reported instead of being rounded.
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        *result = value.toLongLong();
        return true;
    case QMetaType::ULongLong:
        // A larger value would turn negative in the signed result and could then pass for a
        // different number.
        if (value.toULongLong() > quint64(std::numeric_limits<qlonglong>::max()))
            return false;
        *result = qlonglong(value.toULongLong());
        return true;
    default:
        return false;
    }
}

// A script's category set: a "0x..." text, a qulonglong or a non-negative
// number.
bool toCategorySet(const QVariant &value, quint64 *result)
{
    if (value.userType() == QMetaType::QString) {
        const QString text = value.toString();
        // ok stays false for text without the "0x" prefix, so "12" is refused instead of being
        // guessed as decimal or hexadecimal. Digits that do not fit 64 bits fail as well.
        bool ok = false;
        *result = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toULongLong(&ok, 16) : 0;
        return ok;
    }
    // This type is handled before toInteger() because a set containing category 63 is larger than
    // the signed maximum, and toInteger() would refuse it.
    if (value.userType() == QMetaType::ULongLong) {
        *result = value.toULongLong();
        return true;
    }
    qlonglong number = 0;
    if (!toInteger(value, &number) || number < 0)
        return false;
    *result = quint64(number);
    return true;
}

const MacElementData *macData(const TreeNodeModel *model, int row)
{
    // Gives null when the row's node is no Element or carries no MacElementData, so each caller
    // has to check. The pointer is borrowed from the element and must not be kept or deleted.
    const auto *element = qobject_cast<const Element *>(model->node(model->index(row, 0)));
    return element ? dynamic_cast<const MacElementData *>(element->elementData()) : nullptr;
}

// The view gets its model when first shown (DeferredViewModel), and then
// its sections' modes and the saved header state (`state`).
void setUpCategoriesView(QTreeView *view, OneCheckTreeNodeModel *model, const QByteArray *state)
{
    model->setColumnTitles({UserMacElementWidget::tr("Category"), UserMacElementWidget::tr("Digit")});
    view->header()->setStretchLastSection(false);
    // The lambda holds the address of the state, not a copy, so bytes that loadSettings() stores
    // after construction are still found when the view is first shown. The pointed-to member must
    // therefore outlive the view's wait.
    DeferredViewModel::setModel(view, model, [view, state]() {
        // A mode for a single section can be set only once the header has that section, which
        // takes a model.
        view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        view->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        if (!state->isEmpty())
            view->header()->restoreState(*state);
    });
}

// A view's header state to keep: the header's own once the view has its
// model, else the state it has not taken yet.
QByteArray headerState(const QTreeView *view, const QByteArray &waiting)
{
    // A header without a model has no columns to describe. Saving it would replace the user's
    // stored widths whenever the page was closed without being shown.
    return DeferredViewModel::isWaiting(view) ? waiting : view->header()->saveState();
}

} // namespace

// The models are children of the page, so Qt deletes them with it. The form must be set up before
// any connection below, since those use its boxes.
UserMacElementWidget::UserMacElementWidget(Module *module, AccessPredicate access, int widgetMode, QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_ui(new Ui::UserMacElementWidget)
    , m_mode(widgetMode)
    , m_categoriesModel(new OneCheckTreeNodeModel(this))
    , m_minCategoriesModel(new OneCheckTreeNodeModel(this))
    , m_iLevelsModel(new TreeNodeModel(this))
    , m_levelsModel(new TreeNodeModel(this))
{
    setShowsOneObject(true);
    m_ui->setupUi(this);
    setUpCategoriesView(m_ui->m_minCategoriesTreeView, m_minCategoriesModel, &m_minHeaderState);
    setUpCategoriesView(m_ui->m_maxCategoriesTreeView, m_categoriesModel, &m_maxHeaderState);
    m_ui->m_warningLabel->hide();
    m_ui->m_integrityGroupBox->setVisible(m_mode == LabelAndIntegrityMode);

    // The minimum label offers the same categories as the maximum label.
    connect(m_categoriesModel, &OneCheckTreeNodeModel::rootNodeChanged, this, [this]() {
        m_minCategoriesModel->setRootNode(m_categoriesModel->rootNode(), m_categoriesModel->showsRootChildren(),
                                          m_categoriesModel->checkColumn());
    });
    connect(m_categoriesModel, &OneCheckTreeNodeModel::checkedMaskEdited, this,
            &UserMacElementWidget::categoriesEdited);
    connect(m_minCategoriesModel, &OneCheckTreeNodeModel::checkedMaskEdited, this,
            &UserMacElementWidget::categoriesEdited);

    // The boxes are refilled whenever their list changes (the lists are read
    // at the same time as the label, in any order).
    for (TreeNodeModel *model : {m_levelsModel, m_iLevelsModel}) {
        // Both methods have the same signature, so one variable can hold either, and connect()
        // drops the signals' arguments.
        const auto refill
            = model == m_levelsModel ? &UserMacElementWidget::fillLevelBoxes : &UserMacElementWidget::fillILevelBox;
        // Together these signals cover a new root, added and removed items, a renamed item
        // (dataChanged) and a new sort order.
        connect(model, &QAbstractItemModel::modelReset, this, refill);
        connect(model, &QAbstractItemModel::rowsInserted, this, refill);
        connect(model, &QAbstractItemModel::rowsRemoved, this, refill);
        connect(model, &QAbstractItemModel::dataChanged, this, refill);
        connect(model, &QAbstractItemModel::layoutChanged, this, refill);
    }
    // activated() fires only for a choice made by the user. Selecting an entry from code, as
    // fillBox() does, therefore never marks the page as changed.
    connect(m_ui->m_minLevelComboBox, QOverload<int>::of(&QComboBox::activated), this,
            [this]() { levelActivated(m_ui->m_minLevelComboBox, &m_minLevel); });
    connect(m_ui->m_maxLevelComboBox, QOverload<int>::of(&QComboBox::activated), this,
            [this]() { levelActivated(m_ui->m_maxLevelComboBox, &m_maxLevel); });
    connect(m_ui->m_iLevelComboBox, QOverload<int>::of(&QComboBox::activated), this,
            [this]() { levelActivated(m_ui->m_iLevelComboBox, &m_iLevel); });

    // While the lists are empty, each box gets one entry showing its value, here 0, so that no box
    // is ever blank.
    fillLevelBoxes();
    fillILevelBox();
    updateControls();
    // Nothing to edit before the first read.
    blockEditWidget(true);
}

UserMacElementWidget::~UserMacElementWidget() = default;

void UserMacElementWidget::loadSettings()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    // A key that was never saved gives an empty array, which the code here and in
    // setUpCategoriesView() takes as "nothing to restore".
    m_minHeaderState = settings.value(QStringLiteral("minCategoriesHeader")).toByteArray();
    m_maxHeaderState = settings.value(QStringLiteral("maxCategoriesHeader")).toByteArray();
    // A view that has its model takes the state now, the others when shown.
    if (!m_minHeaderState.isEmpty() && !DeferredViewModel::isWaiting(m_ui->m_minCategoriesTreeView))
        m_ui->m_minCategoriesTreeView->header()->restoreState(m_minHeaderState);
    if (!m_maxHeaderState.isEmpty() && !DeferredViewModel::isWaiting(m_ui->m_maxCategoriesTreeView))
        m_ui->m_maxCategoriesTreeView->header()->restoreState(m_maxHeaderState);
}

void UserMacElementWidget::saveSettings() const
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    settings.setValue(QStringLiteral("minCategoriesHeader"),
                      headerState(m_ui->m_minCategoriesTreeView, m_minHeaderState));
    settings.setValue(QStringLiteral("maxCategoriesHeader"),
                      headerState(m_ui->m_maxCategoriesTreeView, m_maxHeaderState));
}

QString UserMacElementWidget::userName() const
{
    // The current element's title wins; the name from the last read stands in only while no
    // element is set.
    if (const Element *element = currentElement())
        return element->title();
    return m_readName;
}

int UserMacElementWidget::highestIntegrityLevel() const
{
    // The result stays -1 when no item has data yet. Callers treat that as "the integrity levels
    // are not known", not as a level.
    int highest = -1;
    for (int row = 0; row < m_iLevelsModel->rowCount(); ++row) {
        if (const MacElementData *item = macData(m_iLevelsModel, row))
            highest = qMax(highest, item->value());
    }
    return highest;
}

quint64 UserMacElementWidget::definedCategories() const
{
    // Sets one bit per listed category: items with the values 0 and 3 give 0x9.
    quint64 mask = 0;
    if (const TreeNode *list = m_categoriesModel->rootNode()) {
        for (const TreeNode *node : list->childNodes()) {
            const auto *element = qobject_cast<const Element *>(node);
            const auto *item = element ? dynamic_cast<const MacElementData *>(element->elementData()) : nullptr;
            // Shifting a 64-bit number by a negative count or by 64 and more is undefined in C++,
            // so such values are skipped.
            if (item && item->value() >= 0 && item->value() < 64)
                mask |= quint64(1) << item->value();
        }
    }
    return mask;
}

bool UserMacElementWidget::isLevelListed(int level) const
{
    // Rows whose data is not there yet are passed over, so a level can count as unlisted although
    // its row exists.
    for (int row = 0; row < m_levelsModel->rowCount(); ++row) {
        if (const MacElementData *item = macData(m_levelsModel, row)) {
            if (item->value() == level)
                return true;
        }
    }
    return false;
}

// Everything is checked on local copies first and stored only at the end, so a refusal leaves the
// page exactly as it was.
bool UserMacElementWidget::loadElementData(const ElementData &data, QString *reason)
{
    const QString user = userName();
    // The user can be named in the property and in the data's own name, and each is checked. A
    // missing property or an empty data name is skipped, but a property that is present and empty
    // is compared like any other.
    const QVariant givenName = data.property(QStringLiteral("name"));
    if (givenName.isValid() && givenName.toString() != user)
        return refuseLoad(
            reason,
            tr("The data is for the user \"%1\", but this is the label of \"%2\".").arg(givenName.toString(), user));
    if (!data.name().isEmpty() && data.name() != user)
        return refuseLoad(
            reason, tr("The data is for the user \"%1\", but this is the label of \"%2\".").arg(data.name(), user));

    // Starting from the shown values is what lets a missing key keep its value.
    int levels[2] = {m_minLevel, m_maxLevel};
    const int readLevels[2] = {m_readMinLevel, m_readMaxLevel};
    const char *levelKeys[2] = {"minLevel", "maxLevel"};
    for (int i = 0; i < 2; ++i) {
        const QVariant value = data.property(QLatin1String(levelKeys[i]));
        if (!value.isValid())
            continue;
        qlonglong level = 0;
        if (!toInteger(value, &level))
            return refuseLoad(reason, tr("\"%1\" must be a whole number.").arg(QLatin1String(levelKeys[i])));
        // The range is tested on the 64-bit number, before the cast to int. Otherwise 4294967296
        // could be cut down to 0 and accepted.
        if (level < 0 || level > 255)
            return refuseLoad(reason, tr("Level %1 is outside the range 0 to 255.").arg(level));
        // A level equal to the one read passes even if it has left the list. With no rows at all
        // there is nothing to compare with, so only the range counts.
        if (level != readLevels[i] && m_levelsModel->rowCount() > 0 && !isLevelListed(int(level)))
            return refuseLoad(reason, tr("Level %1 is not defined.").arg(level));
        levels[i] = int(level);
    }

    quint64 masks[2] = {m_minCategoriesModel->checkedMask(), m_categoriesModel->checkedMask()};
    const quint64 readMasks[2] = {m_readMinCategories, m_readMaxCategories};
    const char *maskKeys[2] = {"minCategory", "maxCategory"};
    const quint64 defined = definedCategories();
    for (int i = 0; i < 2; ++i) {
        const QVariant value = data.property(QLatin1String(maskKeys[i]));
        if (!value.isValid())
            continue;
        quint64 mask = 0;
        if (!toCategorySet(value, &mask))
            return refuseLoad(reason, tr("\"%1\" must be a category set (\"0x...\").").arg(QLatin1String(maskKeys[i])));
        // What remains are categories neither listed nor read. With 0x3 defined, the set 0x13
        // leaves 0x10 and is refused, unless the label was read with 0x10. An empty list defines
        // nothing, so then only the categories as read pass.
        const quint64 undefined = mask & ~defined & ~readMasks[i];
        if (undefined)
            return refuseLoad(reason, tr("Categories 0x%1 are not defined.").arg(QString::number(undefined, 16)));
        masks[i] = mask;
    }

    int iLevel = m_iLevel;
    const QVariant iValue = data.property(QStringLiteral("maxILevel"));
    if (iValue.isValid()) {
        qlonglong level = 0;
        if (!toInteger(iValue, &level))
            return refuseLoad(reason, tr("\"maxILevel\" must be a whole number."));
        // With a highest level of 3, a 4 is refused unless 4 was read. With -1, no value but the
        // one read gets through.
        const int highest = highestIntegrityLevel();
        if (level != m_readILevel && (level < 0 || level > highest))
            return refuseLoad(
                reason, highest < 0
                            ? tr("Integrity level %1 cannot be set: the integrity levels are not known.").arg(level)
                            : tr("Integrity level %1 is outside the range 0 to %2.").arg(level).arg(highest));
        iLevel = int(level);
    }

    // The comparison is with what the page shows, so loading its own exported data back is
    // accepted even while the controls are locked.
    const bool labelChanged = levels[0] != m_minLevel || levels[1] != m_maxLevel
                              || masks[0] != m_minCategoriesModel->checkedMask()
                              || masks[1] != m_categoriesModel->checkedMask();
    if (labelChanged && !(m_controlsEnabled && m_macEnabled))
        return refuseLoad(reason, tr("The label cannot be changed while mandatory access control is off."));
    // In LabelOnlyMode a different integrity level is refused whatever the switches say, because
    // the page does not show that level.
    if (iLevel != m_iLevel && (m_mode != LabelAndIntegrityMode || !(m_controlsEnabled && m_micEnabled)))
        return refuseLoad(reason, tr("The integrity level cannot be changed while integrity control is off."));

    // Nothing can be refused from here on. The values must be in place before the boxes are
    // refilled, since fillBox() selects by them.
    m_minLevel = levels[0];
    m_maxLevel = levels[1];
    m_iLevel = iLevel;
    m_minCategoriesModel->setCheckedMask(masks[0]);
    m_categoriesModel->setCheckedMask(masks[1]);
    fillLevelBoxes();
    fillILevelBox();
    // A minimum above the maximum is accepted here and only shown as a warning;
    // applyContentChanges() is what stops it.
    updateWarning();
    changeContent();
    return true;
}

bool UserMacElementWidget::hasAnotherHighMicAdmin()
{
    if (m_mode != LabelAndIntegrityMode)
        return true;
    // With 3 as the highest level, a user read at 3 and now set to 2 goes on to the checks below.
    // One read at 2, or still at 3, is let through at once, as is everyone while the levels are
    // unknown.
    const int highest = highestIntegrityLevel();
    // Only a change that takes the highest level away from this user matters.
    if (highest < 0 || m_readILevel < highest || m_iLevel >= highest)
        return true;
    const QString user = userName();
    const QStringList administrators = IntegrityAdministrators::administrators();
    // Taking the level from someone who is no administrator does not reduce the number of
    // administrators holding it.
    if (!administrators.contains(user))
        return true;
    bool readable = false;
    const QStringList highUsers = IntegrityAdministrators::usersAtIntegrityLevel(highest, &readable);
    // One other name found in both lists is enough, and then no question is asked.
    for (const QString &name : highUsers) {
        if (name != user && administrators.contains(name))
            return true;
    }

    QString text = tr("No other administrator holds the highest integrity level (%1).\n"
                      "After this change nobody could raise an integrity level to it from here.\n"
                      "Lower the integrity level of %2 anyway?")
                       .arg(highest)
                       .arg(user);
    // Finding nobody may then simply mean that the read failed, so the question tells the user.
    if (!readable)
        text.prepend(tr("The integrity levels of the other users could not be read.") + QLatin1Char('\n'));
    // No is the preselected button, and any answer but Yes counts as a refusal.
    return QMessageBox::question(this, tr("Integrity level"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void UserMacElementWidget::setMacControlsEnabled(bool enabled)
{
    m_macEnabled = enabled;
    updateControls();
}

void UserMacElementWidget::setMicControlsEnabled(bool enabled)
{
    m_micEnabled = enabled;
    updateControls();
}

void UserMacElementWidget::setControlsEnabled(bool enabled)
{
    m_controlsEnabled = enabled;
    updateControls();
}

void UserMacElementWidget::updateControls()
{
    // The page's own lock and the subsystem's switch must both allow editing, so unlocking the
    // page does not open controls of a subsystem that is off. The three setters may be called in
    // any order.
    const bool mac = m_controlsEnabled && m_macEnabled;
    const bool mic = m_controlsEnabled && m_micEnabled;
    m_ui->m_minLevelComboBox->setEnabled(mac);
    m_ui->m_maxLevelComboBox->setEnabled(mac);
    // The lists stay scrollable; only their checks are locked.
    m_categoriesModel->setCheckable(mac);
    m_minCategoriesModel->setCheckable(mac);
    m_ui->m_iLevelComboBox->setEnabled(mic);
}

bool UserMacElementWidget::isLabelValid() const
{
    // Equal levels are valid. For the categories, 0x5 within 0x7 leaves no bit, while 0x9 against
    // 0x7 leaves 0x8 and makes the label invalid.
    return m_minLevel <= m_maxLevel && (m_minCategoriesModel->checkedMask() & ~m_categoriesModel->checkedMask()) == 0;
}

void UserMacElementWidget::updateWarning()
{
    QString warning;
    // The levels come first. Once they are known to be in order, an invalid label can only be due
    // to its categories.
    if (m_minLevel > m_maxLevel)
        warning = tr("The minimum level must not be higher than the maximum level.");
    else if (!isLabelValid())
        warning = tr("Every category of the minimum label must also be in the maximum label.");
    m_ui->m_warningLabel->setText(warning);
    m_ui->m_warningLabel->setVisible(!warning.isEmpty());
}

// Shown and read values are reset together; otherwise the next user's data would be compared with
// the previous user's label.
void UserMacElementWidget::clearValues()
{
    m_readName.clear();
    m_minLevel = m_maxLevel = m_iLevel = m_readILevel = 0;
    m_readMinLevel = m_readMaxLevel = 0;
    m_readMinCategories = m_readMaxCategories = 0;
    m_categoriesModel->setCheckedMask(0);
    m_minCategoriesModel->setCheckedMask(0);
    fillLevelBoxes();
    fillILevelBox();
    updateWarning();
}

void UserMacElementWidget::clearShownObject()
{
    clearValues();
}

void UserMacElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    if (isStaleRead(element))
        return;
    // A page without an element adopts the one that was read. This comes before the values are
    // filled in, because a change of element may clear the page through clearShownObject().
    if (!currentElement() && element)
        setCurrentElement(element);
    if (data) {
        m_readName = data->property(QStringLiteral("name")).toString();
        m_minLevel = data->property(QStringLiteral("minLevel")).toInt();
        m_maxLevel = data->property(QStringLiteral("maxLevel")).toInt();
        m_iLevel = m_readILevel = data->property(QStringLiteral("maxILevel")).toInt();
        m_minCategoriesModel->setCheckedMask(toMask(data->property(QStringLiteral("minCategory"))));
        m_categoriesModel->setCheckedMask(toMask(data->property(QStringLiteral("maxCategory"))));
        m_readMinLevel = m_minLevel;
        m_readMaxLevel = m_maxLevel;
        // The masks as read are taken back from the models, so they match what later comparisons
        // get from checkedMask().
        m_readMinCategories = m_minCategoriesModel->checkedMask();
        m_readMaxCategories = m_categoriesModel->checkedMask();
        // The lists may have arrived before the label, in which case no list signal will follow to
        // select the new values.
        fillLevelBoxes();
        fillILevelBox();
        updateWarning();
    }
    ViewEditElementWidget::afterSuccessfulRead(element, data);
}

ElementData *UserMacElementWidget::exportElementData() const
{
    const QString name = userName();
    auto *data = new ElementData(name);
    data->setProperty(QStringLiteral("name"), name);
    data->setProperty(QStringLiteral("minCategory"), qulonglong(m_minCategoriesModel->checkedMask()));
    data->setProperty(QStringLiteral("maxCategory"), qulonglong(m_categoriesModel->checkedMask()));
    data->setProperty(QStringLiteral("minLevel"), m_minLevel);
    data->setProperty(QStringLiteral("maxLevel"), m_maxLevel);
    // This is written in both modes, so a label-only page passes on the integrity level it read.
    data->setProperty(QStringLiteral("maxILevel"), m_iLevel);
    return data;
}

ElementData *UserMacElementWidget::exportReadData(const Element *element, const ElementData &data) const
{
    // Works from the given data alone and leaves the page's values untouched. toMask() brings both
    // forms of a category set to one type, so "0x5" is exported as the number 5.
    const QString name = element ? element->title() : data.property(QStringLiteral("name")).toString();
    auto *exported = new ElementData(name);
    exported->setProperty(QStringLiteral("name"), name);
    exported->setProperty(QStringLiteral("minCategory"),
                          qulonglong(toMask(data.property(QStringLiteral("minCategory")))));
    exported->setProperty(QStringLiteral("maxCategory"),
                          qulonglong(toMask(data.property(QStringLiteral("maxCategory")))));
    exported->setProperty(QStringLiteral("minLevel"), data.property(QStringLiteral("minLevel")).toInt());
    exported->setProperty(QStringLiteral("maxLevel"), data.property(QStringLiteral("maxLevel")).toInt());
    exported->setProperty(QStringLiteral("maxILevel"), data.property(QStringLiteral("maxILevel")).toInt());
    return exported;
}

void UserMacElementWidget::applyContentChanges()
{
    if (!isLabelValid()) {
        // The label's text is used as the reason in the next line, so it has to be brought up to
        // date first.
        updateWarning();
        refuseChange(m_ui->m_warningLabel->text());
        return;
    }
    ViewEditElementWidget::applyContentChanges();
}

void UserMacElementWidget::fillLevelBoxes()
{
    fillBox(m_ui->m_minLevelComboBox, m_levelsModel, m_minLevel);
    fillBox(m_ui->m_maxLevelComboBox, m_levelsModel, m_maxLevel);
}

void UserMacElementWidget::fillILevelBox()
{
    fillBox(m_ui->m_iLevelComboBox, m_iLevelsModel, m_iLevel);
}

void UserMacElementWidget::fillBox(QComboBox *box, const TreeNodeModel *model, int value) const
{
    // Clearing and refilling moves the current index several times; the blocker keeps those steps
    // from reaching listeners as if they were choices.
    const QSignalBlocker blocker(box);
    box->clear();
    int current = -1;
    // Records whether any item had data, which decides below how an unknown value is worded.
    bool listed = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        const MacElementData *item = macData(model, row);
        if (!item)
            continue;
        listed = true;
        const QString text = item->synonym().isEmpty()
                                 ? QString::number(item->value())
                                 : tr("%1 \u2013 %2", "level number and name").arg(item->value()).arg(item->synonym());
        box->addItem(text, item->value());
        // If two items share a number, the first one is selected.
        if (item->value() == value && current < 0)
            current = box->count() - 1;
    }
    // With levels 0 and 1 listed, the value 5 appears as "5 (not defined)". With no items yet it
    // is just "5", since nothing can be said about it.
    if (current < 0) {
        // A value the list does not hold is shown (and kept) by its number.
        box->addItem(listed ? tr("%1 (not defined)").arg(value) : QString::number(value), value);
        current = box->count() - 1;
    }
    box->setCurrentIndex(current);
}

void UserMacElementWidget::levelActivated(QComboBox *box, int *value)
{
    // The number comes from the entry's data, not from its text, which may contain a name or a
    // remark.
    const QVariant chosen = box->currentData();
    // Picking the entry already in force must not mark the page as changed.
    if (!chosen.isValid() || chosen.toInt() == *value)
        return;
    *value = chosen.toInt();
    updateWarning();
    changeContent();
}

void UserMacElementWidget::categoriesEdited()
{
    // The model already holds the new mask, so nothing has to be copied here.
    updateWarning();
    changeContent();
}

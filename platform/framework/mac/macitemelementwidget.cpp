/*
 * Runs the page of one MAC list item, both for changing an existing item and for creating one. A
 * subclass builds the controls and hands them over with setItemControls. setCurrentElement then
 * picks the role from the element's kind and shows what is known so far, and afterSuccessfulRead
 * replaces that with the data read. m_data holds the data last shown, edited() marks a change and
 * refreshes the hint, and exportElementData combines m_data with the controls.
 */
#include "macitemelementwidget.h"

#include "element.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>

MacItemElementWidget::MacItemElementWidget(Module *module, AccessPredicate access, Element *container, QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_container(container)
{
}

MacItemElementWidget::~MacItemElementWidget() = default;

// value and name must not be null, as they are connected here and later code checks just one of
// them before using both. users and hint may be null.
void MacItemElementWidget::setItemControls(QSpinBox *value, QLineEdit *name, QListWidget *users, QLabel *hint)
{
    m_valueBox = value;
    m_nameEdit = name;
    m_usersList = users;
    m_hintLabel = hint;
    if (m_usersList) {
        m_usersList->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_usersList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    if (m_hintLabel)
        m_hintLabel->hide();
    // valueChanged also fires when code sets the number, so code that fills the box blocks
    // signals. textEdited fires for the user's typing and not for setText.
    connect(m_valueBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &MacItemElementWidget::edited);
    connect(m_nameEdit, &QLineEdit::textEdited, this, &MacItemElementWidget::edited);
    updateReadOnly();
}

void MacItemElementWidget::setItemReadOnly(bool readOnly)
{
    m_itemReadOnly = readOnly;
    updateReadOnly();
}

void MacItemElementWidget::updateReadOnly()
{
    if (!m_valueBox)
        return;
    // The number can be typed while creating and is fixed afterwards; the name stays open unless
    // the whole page is read-only.
    const bool valueReadOnly = m_itemReadOnly || !isCreating();
    m_valueBox->setReadOnly(valueReadOnly);
    m_valueBox->setButtonSymbols(valueReadOnly ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    m_nameEdit->setReadOnly(m_itemReadOnly);
}

void MacItemElementWidget::setControlsEnabled(bool enabled)
{
    // The users list stays enabled: it is read-only anyway and must scroll.
    if (m_valueBox)
        m_valueBox->setEnabled(enabled);
    if (m_nameEdit)
        m_nameEdit->setEnabled(enabled);
}

void MacItemElementWidget::setCurrentElement(Element *element)
{
    // Compared before the base call, which stores the new element and would make the two equal.
    const bool other = element != currentElement();
    ViewEditElementWidget::setCurrentElement(element);
    const bool creating = element && element->kind() == Element::ContainerKind;
    setRole(creating ? CreateRole : ViewEditRole);
    // Needed even when the element is the same, and after setRole, so that the number field
    // matches the role.
    updateReadOnly();
    // Showing the same element again keeps what the user typed.
    if (!other)
        return;

    // Until the read arrives an item shows what its node already knows, and
    // cannot be edited: a change must start from the data read.
    MacElementData shown;
    if (!creating && element) {
        if (const auto *data = dynamic_cast<const MacElementData *>(element->elementData()))
            shown = *data;
    }
    if (creating && element && m_valueBox)
        shown.setValue(firstFreeValue(element));
    showData(shown);
    setUnchanged();
    // A new item has no read to wait for, so its page is blocked just when it is not editable.
    blockEditWidget(creating ? !isEditable() : true);
}

// Looks for the lowest gap: with 0, 1 and 3 taken and a minimum of 0 it gives 2. When the whole
// range is taken it gives the minimum, which the hint can then report as used. m_valueBox must be
// set; the caller checks it.
int MacItemElementWidget::firstFreeValue(const Element *list) const
{
    // A new item starts at a number no item of the list holds, so that the
    // number offered can be applied as it stands.
    QSet<int> taken;
    for (const TreeNode *node : list->childNodes()) {
        const auto *item = qobject_cast<const Element *>(node);
        if (const auto *data = item ? dynamic_cast<const MacElementData *>(item->elementData()) : nullptr)
            taken.insert(data->value());
    }
    for (int value = m_valueBox->minimum(); value <= m_valueBox->maximum(); ++value) {
        if (!taken.contains(value))
            return value;
    }
    return m_valueBox->minimum();
}

void MacItemElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    // A read that arrives after the page moved to another element must not overwrite what is shown
    // now.
    if (element && currentElement() && element != currentElement())
        return;
    // A page without an element adopts the one that was read. This comes before showData, because
    // setCurrentElement fills the controls with the node's own data.
    if (!currentElement() && element)
        setCurrentElement(element);
    if (const auto *item = dynamic_cast<const MacElementData *>(data))
        showData(*item);
    ViewEditElementWidget::afterSuccessfulRead(element, data);
}

void MacItemElementWidget::showData(const MacElementData &data)
{
    // The data is kept whole, so parts without a control here survive into exportElementData.
    m_data = data;
    m_nameMissing = false;
    if (!m_valueBox)
        return;
    {
        // Without the blocker setValue would call edited() and mark freshly read data as changed.
        const QSignalBlocker valueBlocker(m_valueBox);
        const QSignalBlocker nameBlocker(m_nameEdit);
        // The box clamps to its range: with 0 to 63, a number 70 shows as 63. m_data still holds
        // 70, and currentValue uses that for an existing item.
        m_valueBox->setValue(data.value());
        m_nameEdit->setText(data.synonym());
    }
    if (m_usersList) {
        m_usersList->clear();
        m_usersList->addItems(data.users());
    }
    updateHint();
}

int MacItemElementWidget::currentValue() const
{
    // An item's number is its key: it is exported as read, even when it lies
    // outside the range the spin box offers for new items.
    return isCreating() && m_valueBox ? m_valueBox->value() : m_data.value();
}

// Starts from a copy of m_data and replaces what the page can change. The page keeps no pointer to
// the new object.
ElementData *MacItemElementWidget::exportElementData() const
{
    auto *data = new MacElementData(m_data);
    const int value = currentValue();
    data->setValue(value);
    // The name is the number as text, 5 giving "5"; the name typed by the user goes into the
    // synonym without outer spaces.
    data->setName(QString::number(value));
    data->setSynonym(m_nameEdit ? m_nameEdit->text().trimmed() : m_data.synonym());
    if (isCreating())
        data->setUsers(QStringList());
    return data;
}

// Default wording, which a subclass can replace to call the number something else; updateHint uses
// it.
QString MacItemElementWidget::valueTakenText(int value, const QString &holder) const
{
    return tr("Number %1 is already used by \"%2\".").arg(value).arg(holder);
}

QString MacItemElementWidget::valueOutOfRangeText(int value, int minimum, int maximum) const
{
    return tr("Number %1 is outside the range %2 to %3.").arg(value).arg(minimum).arg(maximum);
}

// Runs the checks before touching a control, so a refusal leaves the page as it was. With a range
// of 0 to 63 a new item with 64 is refused, as the box would silently clamp it; a page showing
// item 5 refuses data with 6. The number and synonym are taken over, the users are not.
bool MacItemElementWidget::loadElementData(const ElementData &data, QString *reason)
{
    const auto *item = dynamic_cast<const MacElementData *>(&data);
    QString refusal;
    if (!item)
        refusal = tr("The page takes MacElementData, not %1.").arg(data.kind());
    else if (m_itemReadOnly || !m_valueBox)
        refusal = tr("These items cannot be changed.");
    else if (isCreating() && (item->value() < m_valueBox->minimum() || item->value() > m_valueBox->maximum()))
        refusal = valueOutOfRangeText(item->value(), m_valueBox->minimum(), m_valueBox->maximum());
    else if (!isCreating() && item->value() != m_data.value())
        refusal = tr("The number of an existing item cannot be changed (%1, not %2).")
                      .arg(m_data.value())
                      .arg(item->value());
    if (!refusal.isEmpty()) {
        if (reason)
            *reason = refusal;
        return false;
    }
    {
        // Both fields are filled silently so that the single edited() below sees the final pair
        // and not a half-filled page.
        const QSignalBlocker valueBlocker(m_valueBox);
        const QSignalBlocker nameBlocker(m_nameEdit);
        if (isCreating())
            m_valueBox->setValue(item->value());
        m_nameEdit->setText(item->synonym());
    }
    edited();
    return true;
}

void MacItemElementWidget::applyContentChanges()
{
    if (m_nameEdit && m_nameEdit->text().trimmed().isEmpty()) {
        // A new page with nothing typed is unchanged and shows no request for a name. This flag
        // makes updateHint show it after an attempt to apply, until showData clears it.
        m_nameMissing = true;
        updateHint();
        refuseChange(tr("Enter a name."));
        return;
    }
    ViewEditElementWidget::applyContentChanges();
}

void MacItemElementWidget::edited()
{
    // Goes first, since updateHint asks isChanged().
    changeContent();
    updateHint();
}

// Shows at most one message, in this order: nothing for a read-only page, then a missing name,
// then a clash with another item.
void MacItemElementWidget::updateHint()
{
    if (!m_hintLabel)
        return;
    QString hint;
    const QString name = m_nameEdit->text().trimmed();
    const int value = currentValue();
    Element *current = currentElement();
    // The items to compare with come from the container given at construction, else from the
    // current element while creating, as it is then the list itself, else from the current item's
    // parent.
    const TreeNode *list = m_container ? m_container.data() : (isCreating() ? current : nullptr);
    if (!list && current)
        list = current->parentNode();

    if (m_itemReadOnly) {
        hint.clear();
    } else if (name.isEmpty() && (isChanged() || m_nameMissing)) {
        hint = tr("Enter a name.");
    } else if (list) {
        for (const TreeNode *node : list->childNodes()) {
            // An item does not clash with itself.
            if (node == current)
                continue;
            const auto *element = qobject_cast<const Element *>(node);
            const auto *item = element ? dynamic_cast<const MacElementData *>(element->elementData()) : nullptr;
            if (!item)
                continue;
            // Like the tasks: on create any holder of the name is a conflict,
            // on rename only another item.
            if (item->synonym() == name && (isCreating() || item->value() != value)) {
                hint = tr("The name \"%1\" is already used.").arg(name);
                break;
            }
            if (isCreating() && item->value() == value) {
                hint = valueTakenText(value, item->synonym());
                break;
            }
        }
    }
    m_hintLabel->setText(hint);
    m_hintLabel->setVisible(!hint.isEmpty());
}

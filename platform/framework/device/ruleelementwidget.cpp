/*
 * Shows and edits one device access control rule: its name, enabled flag, description and
 * expression table. init() builds the controls; before it has run, the methods that need them
 * return early. Values reach the controls through showData(), after a read, a load or a change of
 * element, and leave through exportElementData() as a new object. While m_filling is set, signals
 * from the controls are not taken for user edits.
 */
#include "ruleelementwidget.h"

#include "devicelightelementdata.h"
#include "element.h"
#include "expressionrecord.h"
#include "recordmodel.h"
#include "recordwidget.h"
#include "ruleheavyelementdata.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

// The expression model exists from construction and belongs to the page as its parent; the table
// that shows it comes with init().
RuleElementWidget::RuleElementWidget(Module *module, AccessPredicate access, QWidget *parent)
    : ViewEditElementWidget(module, access, parent)
    , m_expressions(new RecordModel(&ExpressionRecord::columnCount, &ExpressionRecord::header,
                                    &ExpressionRecord::newRecord, this))
{
}

RuleElementWidget::~RuleElementWidget() = default;

void RuleElementWidget::init()
{
    // m_name doubles as the mark that the controls exist, so a second call does nothing.
    if (m_name)
        return;
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_name = new QLineEdit;
    m_enabled = new QCheckBox(tr("Enabled"));
    m_description = new QPlainTextEdit;
    m_description->setMaximumHeight(m_description->fontMetrics().height() * 5);
    form->addRow(tr("Name:"), m_name);
    form->addRow(QString(), m_enabled);
    form->addRow(tr("Description:"), m_description);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Expressions:")));
    m_expressionTable = new RecordWidget;
    m_expressionTable->setModel(m_expressions);
    layout->addWidget(m_expressionTable);
    layout->addWidget(hintLabel());

    const auto edited = [this] {
        if (!m_filling)
            changeContent();
    };
    connect(m_name, &QLineEdit::textEdited, this, edited);
    connect(m_enabled, &QCheckBox::toggled, this, edited);
    connect(m_description, &QPlainTextEdit::textChanged, this, edited);
    connect(m_expressions, &QAbstractItemModel::dataChanged, this, edited);
    connect(m_expressions, &QAbstractItemModel::rowsInserted, this, edited);
    connect(m_expressions, &QAbstractItemModel::rowsRemoved, this, edited);
    // The edit handlers are already connected, but showData() sets m_filling, so the page does not
    // start out changed.
    showData(RuleHeavyElementData());
    // Applies a state that was only remembered if it was set before the controls existed.
    setControlsEnabled(m_controlsEnabled);
}

void RuleElementWidget::setControlsEnabled(bool enabled)
{
    m_controlsEnabled = enabled;
    if (!m_name)
        return;
    // Enabling a table or a list re-announces its rows; that is no edit.
    const bool filling = m_filling;
    // The previous value is put back at the end rather than false, so a call made during a fill
    // does not end that fill early.
    m_filling = true;
    m_name->setEnabled(enabled);
    m_enabled->setEnabled(enabled);
    m_description->setEnabled(enabled);
    m_expressionTable->setEditEnabled(enabled);
    m_filling = filling;
}

bool RuleElementWidget::isCreating() const
{
    const Element *element = currentElement();
    return element ? element->kind() == Element::ContainerKind : role() == CreateRole;
}

void RuleElementWidget::setCurrentElement(Element *element)
{
    // Compared before the base call, which is given the new element. Setting the same element
    // again leaves what the user typed.
    const bool other = element != currentElement();
    ViewEditElementWidget::setCurrentElement(element);
    if (!other)
        return;
    showData(RuleHeavyElementData());
    setUnchanged();
    // Only a new rule on an editable page opens for editing at once; an existing rule is blocked
    // here.
    blockEditWidget(!(isCreating() && isEditable()));
}

void RuleElementWidget::showData(const RuleHeavyElementData &data)
{
    if (!m_name)
        return;
    m_filling = true;
    clearHint();
    m_name->setText(data.name());
    m_enabled->setChecked(data.isEnabled());
    m_description->setPlainText(data.description());
    QList<Record *> rows;
    for (const Record *record : data.expressions()) {
        // The model gets copies, so edits in the table do not reach data. Records of another type
        // are skipped.
        if (const auto *expression = dynamic_cast<const ExpressionRecord *>(record))
            rows.append(new ExpressionRecord(*expression));
    }
    m_expressions->setRecordList(rows);
    m_expressions->unchange();
    m_filling = false;
}

void RuleElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    // A read that arrives after the page has moved on to another element must not overwrite what
    // it shows now.
    if (element && currentElement() && element != currentElement())
        return;
    // Has to come before showData(), because changing the element empties the page.
    if (!currentElement() && element)
        setCurrentElement(element);
    // Null data or data of another type leaves the shown values alone; the base class is still
    // told.
    if (const auto *rule = dynamic_cast<const RuleHeavyElementData *>(data))
        showData(*rule);
    ViewEditElementWidget::afterSuccessfulRead(element, data);
}

ElementData *RuleElementWidget::exportElementData() const
{
    auto *data = new RuleHeavyElementData;
    if (!m_name)
        return data;
    data->setName(m_name->text());
    data->setEnabled(m_enabled->isChecked());
    data->setDescription(m_description->toPlainText());
    // release() keeps the vector from deleting the copies it gives to data. The caller owns the
    // returned data.
    for (std::unique_ptr<ExpressionRecord> &expression : ExpressionRecord::copiesOf(m_expressions->getRecordList()))
        data->appendExpression(expression.release());
    return data;
}

QString RuleElementWidget::problem() const
{
    if (!m_name)
        return QString();
    // A name of blanks alone counts as missing.
    if (m_name->text().trimmed().isEmpty())
        return tr("A device access control rule needs a name.");
    if (const std::optional<QString> invalid = ExpressionRecord::firstInvalid(m_expressions->getRecordList()))
        return tr("The expression \"%1\" is not valid.").arg(*invalid);
    return QString();
}

bool RuleElementWidget::loadElementData(const ElementData &data, QString *reason)
{
    const auto *rule = dynamic_cast<const RuleHeavyElementData *>(&data);
    // DeviceHeavyElementData also derives from RuleHeavyElementData, so the first cast alone would
    // accept a whole record and drop its user, group, mode and label.
    if (!rule || dynamic_cast<const DeviceLightElementData *>(&data))
        return refuseLoad(
            reason,
            tr("The page of a device access control rule takes RuleHeavyElementData, not %1.").arg(data.kind()));
    if (!m_name || isEditBlocked())
        return refuseLoad(reason, tr("The rule cannot be changed now."));
    // Every expression is checked before anything is shown, so a refused load leaves the page as
    // it was. An empty expression is refused here, though problem() passes over empty rows.
    for (const Record *record : rule->expressions()) {
        const auto *expression = dynamic_cast<const ExpressionRecord *>(record);
        if (!expression || !expression->isValid())
            return refuseLoad(
                reason, tr("The expression \"%1\" is not valid.").arg(expression ? expression->toString() : QString()));
    }
    showData(*rule);
    // showData() suppresses the edit signals, so the change is announced explicitly.
    changeContent();
    return true;
}

/*
 * Builds small elements and two edit pages that exercise an administration console: a setting, a
 * container with items, and a node for a user. Each constructor sets the names, level and
 * operation type by which modules and pages refer to the element. The pages turn their line edit
 * into an ElementData on export and take one back in loadElementData(), where scripts enter.
 */
#include "testelements.h"

#include "elementdata.h"
#include "module.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

TestSettingElement::TestSettingElement(Module *module)
    : OrdinaryElement(module, Module::isAdministratorHierarchy)
{
    setElementName(QStringLiteral("TestSetting"));
    setParentElementName(QStringLiteral("LocalPolicyAccount"));
    setLevel(3);
    setOperationType(QStringLiteral("TestSetting"));
    setTitle(QStringLiteral("Test setting"));
}

TestItemsElement::TestItemsElement(Module *module)
    : ContainerElement(module, Module::isAdministratorHierarchy)
{
    setElementName(QStringLiteral("TestItems"));
    setParentElementName(QStringLiteral("LocalSecurity"));
    setLevel(3);
    setOperationType(QStringLiteral("TestItems"));
    setTitle(QStringLiteral("Test items"));
}

// Only the create role gets a page. It is the one the module already holds for "TestItem", not a
// new one.
ElementWidget *TestItemsElement::elementWidget(ElementWidgetRole role) const
{
    return role == CreateRole ? module()->elementWidget(QStringLiteral("TestItem")) : nullptr;
}

// Adds Commit to what the base allows, but only while the element is editable.
OperationType TestItemsElement::availableOperations() const
{
    return ContainerElement::availableOperations() | (isEditable() ? Operation::Commit : 0);
}

// The name serves both as the title and as the name of the element's data.
TestItemElement::TestItemElement(Module *module, const QString &name)
    : OrdinaryElement(module, Module::isAdministrator)
{
    setParentElementName(QStringLiteral("TestItems"));
    setLevel(4);
    setOperationType(QStringLiteral("TestItem"));
    setTitle(name);
    setElementData(new ElementData(name));
}

// Replaces the base's operations instead of adding to them: an item can only be removed.
OperationType TestItemElement::availableOperations() const
{
    return isEditable() ? Operation::Remove : 0;
}

TestUserElement::TestUserElement(Module *module, const QString &user)
    : SupplementElement(module, Module::isAdministratorHierarchy)
{
    setOperationType(QStringLiteral("TestUser"));
    setTitle(user);
}

TestSettingElementWidget::TestSettingElementWidget(Module *module)
    : ViewEditElementWidget(module, Module::isAdministratorHierarchy)
    , m_edit(new QLineEdit(this))
{
    setElementType(QStringLiteral("TestSetting"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    // textEdited fires when the user types but not on setText(). Filling the field after a read is
    // therefore no change, and loadElementData() has to call changeContent() itself.
    connect(m_edit, &QLineEdit::textEdited, this, &ViewEditElementWidget::changeContent);
}

// Missing data counts as an empty value. The warning is modal, so the base class gets its call
// only after it is closed.
void TestSettingElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    const QString value = data ? data->property(QStringLiteral("value")).toString() : QString();
    m_edit->setText(value);
    if (value.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Warning"), QStringLiteral("The test setting is empty."));
    ViewEditElementWidget::afterSuccessfulRead(element, data);
}

ElementData *TestSettingElementWidget::exportElementData() const
{
    auto *data = new ElementData(QStringLiteral("TestSetting"));
    data->setProperty(QStringLiteral("value"), m_edit->text());
    return data;
}

bool TestSettingElementWidget::loadElementData(const ElementData &data, QString *reason)
{
    const QVariant value = data.property(QStringLiteral("value"));
    // Data without a value is accepted and changes nothing.
    if (!value.isValid())
        return true;
    // A text of 20 characters passes, one of 21 does not; a number is refused whatever its length.
    // The field is set only after this check.
    if (value.userType() != QMetaType::QString || value.toString().size() > 20) {
        *reason = QStringLiteral("The value must be a text of at most 20 characters.");
        return false;
    }
    m_edit->setText(value.toString());
    changeContent();
    return true;
}

// The base call at the end does the sending, so each early return sends nothing. Only "veto"
// leaves a reason.
void TestSettingElementWidget::applyContentChanges()
{
    if (m_edit->text() == QLatin1String("veto")) {
        refuseChange(QStringLiteral("The test setting refuses \"veto\"."));
        return;
    }
    if (m_edit->text() == QLatin1String("ask")
        && QMessageBox::question(this, QStringLiteral("Question"), QStringLiteral("Really \"ask\"?"))
               != QMessageBox::Yes)
        return;
    ViewEditElementWidget::applyContentChanges();
}

TestItemElementWidget::TestItemElementWidget(Module *module)
    : ViewEditElementWidget(module, Module::isAdministratorHierarchy)
    , m_name(new QLineEdit(this))
{
    setElementType(QStringLiteral("TestItem"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    connect(m_name, &QLineEdit::textEdited, this, &ViewEditElementWidget::changeContent);
}

// The typed name travels as the data's own name, not as a property; loadElementData() reads it
// from there.
ElementData *TestItemElementWidget::exportElementData() const
{
    return new ElementData(m_name->text());
}

bool TestItemElementWidget::loadElementData(const ElementData &data, QString *reason)
{
    Q_UNUSED(reason);
    m_name->setText(data.name());
    changeContent();
    return true;
}

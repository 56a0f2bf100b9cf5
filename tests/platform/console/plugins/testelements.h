#pragma once

#include "containerelement.h"
#include "ordinaryelement.h"
#include "supplementelement.h"
#include "vieweditelementwidget.h"

class QLineEdit;

class TestSettingElement : public OrdinaryElement
{
    Q_OBJECT
public:
    explicit TestSettingElement(Module *module);
};

class TestItemsElement : public ContainerElement
{
    Q_OBJECT
public:
    explicit TestItemsElement(Module *module);
    ElementWidget *elementWidget(ElementWidgetRole role) const override;
    OperationType availableOperations() const override;
};

class TestItemElement : public OrdinaryElement
{
    Q_OBJECT
public:
    TestItemElement(Module *module, const QString &name);
    OperationType availableOperations() const override;
};

class TestUserElement : public SupplementElement
{
    Q_OBJECT
public:
    TestUserElement(Module *module, const QString &user);
};

// The setting's page: a line edit for the value. It takes a text "value"
// from scripts and refuses a value of more than 20 characters; on apply it
// refuses "veto" with a reason, and for "ask" sends only when a question is
// answered Yes (else it sends nothing, without a reason).
class TestSettingElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    explicit TestSettingElementWidget(Module *module);
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    ElementData *exportElementData() const override;
    bool loadElementData(const ElementData &data, QString *reason) override;
    void applyContentChanges() override;
    QLineEdit *edit() const { return m_edit; }

private:
    QLineEdit *m_edit;
};

// The page for a new item: its name.
class TestItemElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    explicit TestItemElementWidget(Module *module);
    ElementData *exportElementData() const override;
    // The data's name becomes the item's name.
    bool loadElementData(const ElementData &data, QString *reason) override;

private:
    QLineEdit *m_name;
};

#pragma once

#include "vieweditelementwidget.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class RecordModel;
class RecordWidget;
class RuleHeavyElementData;

// The page of a device access control rule (RuleHeavyElementData): name,
// enabled, description and the attribute expressions, one per row. A
// subclass sets the page's type and then calls init(), which builds the
// controls.
class TESK_FRAMEWORK_EXPORT RuleElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    RuleElementWidget(Module *module, AccessPredicate access, QWidget *parent = nullptr);
    ~RuleElementWidget() override;

    // Whether the page makes a new item: its current element is the list
    // (so the order in which the console sets role and element does not
    // matter).
    bool isCreating() const;
    // A new rule page (the container current) starts empty; a rule shows
    // nothing until its read arrives.
    void setCurrentElement(Element *element) override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    // A new RuleHeavyElementData with what the page shows; expression rows
    // left empty are not part of it.
    ElementData *exportElementData() const override;
    // Takes a RuleHeavyElementData as a whole.
    bool loadElementData(const ElementData &data, QString *reason) override;

protected:
    void init();
    void setControlsEnabled(bool enabled) override;

private:
    void showData(const RuleHeavyElementData &data);
    // Nothing is sent without a name or while an expression is not valid.
    QString problem() const override;

    RecordModel *m_expressions;
    QLineEdit *m_name = nullptr;
    QCheckBox *m_enabled = nullptr;
    QPlainTextEdit *m_description = nullptr;
    RecordWidget *m_expressionTable = nullptr;
    bool m_controlsEnabled = true;
    bool m_filling = false;
};

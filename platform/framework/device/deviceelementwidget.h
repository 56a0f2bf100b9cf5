#pragma once

#include "vieweditelementwidget.h"

#include <QSet>
#include <QStringList>

class ChoiceTreeNodeProxyModel;
class ModelTitleIndex;
class DeviceHeavyElementData;
class OneCheckTreeNodeModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QTimer;
class RecordModel;
class RecordWidget;
class TreeNodeModel;

// The page of a device access control record (DeviceHeavyElementData):
// - "General": name, enabled, description, owning user and group (chosen
//   from userModel() and groupModel()), access mode (octal);
// - "Expressions": the attribute expressions, one per row;
// - "Rules": the rules that also apply, checked in a list over ruleModel();
// - "MAC": the mandatory level (from levelModel()) and categories (a
//   one-check list over categoryModel()); the tab is enabled by
//   setMacTabEnabled();
// - "Audit": the success and failure events of FileAudit.
//
// The subclass roots the models at the lists of other modules
// (linkExternalElements()). Values the lists do not hold (a user, rule or
// level removed since the record was written) are shown as read and kept.
// A subclass sets the page's type and then calls init(), which builds the
// controls.
class TESK_FRAMEWORK_EXPORT DeviceElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    DeviceElementWidget(Module *module, AccessPredicate access, QWidget *parent = nullptr);
    ~DeviceElementWidget() override;

    TreeNodeModel *userModel() const { return m_userModel; }
    TreeNodeModel *groupModel() const { return m_groupModel; }
    OneCheckTreeNodeModel *categoryModel() const { return m_categoryModel; }
    TreeNodeModel *levelModel() const { return m_levelModel; }
    TreeNodeModel *ruleModel() const { return m_ruleModel; }
    // Whether ruleModel() shows a rule named rule: a look-up, not a walk of
    // the rows.
    bool showsRule(const QString &rule) const;

    bool isMacTabEnabled() const;
    void setMacTabEnabled(bool enabled);

    // Whether the page makes a new item: its current element is the list
    // (so the order in which the console sets role and element does not
    // matter).
    bool isCreating() const;
    // A new record page (the container current) starts empty; a record
    // shows nothing until its read arrives.
    void setCurrentElement(Element *element) override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    // A new DeviceHeavyElementData with what the page shows; expression
    // rows left empty are not part of it.
    ElementData *exportElementData() const override;
    // Takes a DeviceHeavyElementData as a whole (docs/device-access.md).
    bool loadElementData(const ElementData &data, QString *reason) override;

protected:
    // Builds the controls; the subclass calls it once, from its
    // constructor.
    void init();
    void setControlsEnabled(bool enabled) override;

private:
    // The steps of init(): the tabs, then the connections of the editors
    // and of the lists the boxes choose from.
    void addGeneralTab();
    void addExpressionsTab();
    void addRulesTab();
    void addMacTab();
    void addAuditTab();
    void connectEdits();
    void connectChoiceLists();

    void showData(const DeviceHeavyElementData &data);
    void clearValues();
    void fillAccountBox(QComboBox *box, ModelTitleIndex *names, const QString &value) const;
    void fillLevelBox();
    QString accountName(const QComboBox *box) const;
    // Nothing is sent without a name or while an expression is not valid.
    QString problem() const override;
    quint64 auditMask(const QList<QCheckBox *> &boxes, quint64 kept) const;
    void setAuditMask(const QList<QCheckBox *> &boxes, quint64 mask);
    void updateMacControls();

    TreeNodeModel *m_userModel;
    TreeNodeModel *m_groupModel;
    OneCheckTreeNodeModel *m_categoryModel;
    TreeNodeModel *m_levelModel;
    TreeNodeModel *m_ruleModel;
    ChoiceTreeNodeProxyModel *m_ruleChoices;
    RecordModel *m_expressions;
    ModelTitleIndex *m_userTitles;
    ModelTitleIndex *m_groupTitles;
    ModelTitleIndex *m_ruleTitles;

    QTabWidget *m_tabs = nullptr;
    int m_macTab = -1;
    QLineEdit *m_name = nullptr;
    QCheckBox *m_enabled = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QComboBox *m_user = nullptr;
    QComboBox *m_group = nullptr;
    QSpinBox *m_mode = nullptr;
    RecordWidget *m_expressionTable = nullptr;
    QComboBox *m_level = nullptr;
    QList<QCheckBox *> m_successBoxes;
    QList<QCheckBox *> m_failureBoxes;
    QTimer *m_accountRefill = nullptr;

    bool m_controlsEnabled = true;
    bool m_macEnabled = true;
    bool m_filling = false;
    // As read (or empty for a new record): values kept though no list
    // holds them.
    QString m_readUser;
    QString m_readGroup;
    int m_readLevel = 0;
    quint64 m_readCategories = 0;
    QStringList m_readRules;
    // The level shown and the audit bits no check box stands for.
    int m_levelValue = 0;
    quint64 m_successRest = 0;
    quint64 m_failureRest = 0;
};

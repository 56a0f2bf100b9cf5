#pragma once

#include "vieweditelementwidget.h"

#include <memory>

class OneCheckTreeNodeModel;
class QComboBox;
class TreeNodeModel;

namespace Ui {
class UserMacElementWidget;
}

// The page of a user's MAC label: the minimum and the maximum label (each a
// level and a set of categories) and the user's maximum integrity level.
//
// The choices come from the three MAC lists, which a subclass links through
// the page's models: categoriesModel() (the maximum label's categories, a
// one-check model; the minimum label's check list follows its root),
// levelsModel() for both level boxes and iLevelsModel() for the integrity
// level. Values that are not in a list (a list not read yet, or a label
// naming a level that was removed) are shown by number and kept as they are.
//
// The label controls and the integrity control start disabled; the subclass
// enables them for the subsystems that are switched on
// (setMacControlsEnabled(), setMicControlsEnabled()).
class TESK_FRAMEWORK_EXPORT UserMacElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    enum WidgetMode {
        // The label range and the integrity level.
        LabelAndIntegrityMode = 0,
        // The label range only; the integrity level is kept as read.
        LabelOnlyMode = 1
    };

    UserMacElementWidget(Module *module, AccessPredicate access, int widgetMode, QWidget *parent = nullptr);
    ~UserMacElementWidget() override;

    int widgetMode() const { return m_mode; }

    // The maximum label's categories; rooted at the categories list.
    OneCheckTreeNodeModel *categoriesModel() const { return m_categoriesModel; }
    // The minimum label's categories: same list, own checks.
    OneCheckTreeNodeModel *minCategoriesModel() const { return m_minCategoriesModel; }
    TreeNodeModel *iLevelsModel() const { return m_iLevelsModel; }
    TreeNodeModel *levelsModel() const { return m_levelsModel; }

    // The widths of the category lists' columns, kept across sessions.
    void loadSettings();
    void saveSettings() const;

    // Whether the change may be applied as far as integrity control is
    // concerned. It may, unless it lowers the integrity level of an
    // administrator who holds the highest integrity level while no other
    // administrator (user id 0 or member of "orvel-admin") holds it in the
    // label database: then nobody could administer integrity afterwards, so
    // the page asks, and the change goes ahead only if the user confirms.
    bool hasAnotherHighMicAdmin();

    bool macControlsEnabled() const { return m_macEnabled; }
    void setMacControlsEnabled(bool enabled);
    bool micControlsEnabled() const { return m_micEnabled; }
    void setMicControlsEnabled(bool enabled);

    // The minimum label is dominated by the maximum label: its level is not
    // higher and its categories are among the maximum label's.
    bool isLabelValid() const;

    // Fills the page from the properties the label read delivers
    // ("minCategory", "maxCategory", "minLevel", "maxLevel", "maxILevel").
    // A read for another element leaves the page alone.
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    // A plain ElementData named like the user, its properties holding
    // "name" (the element's title), "minCategory", "maxCategory"
    // (qulonglong), "minLevel", "maxLevel" and "maxILevel" (int).
    ElementData *exportElementData() const override;
    // The same from a read's data (its properties, as afterSuccessfulRead()
    // takes them).
    ElementData *exportReadData(const Element *element, const ElementData &data) const override;
    bool exportsReadData() const override { return true; }
    // Takes the properties exportElementData() gives; those missing keep
    // what the page shows. "name" (and the data's name), when given, must be
    // the page's user. Levels must lie in 0 to 255 and be levels of the list,
    // categories must be categories of the list, the integrity level must
    // lie in 0 to the highest integrity level (a value as read is always
    // taken, as the page's boxes keep it); the label may change only while
    // the label controls are enabled, the integrity level only while the
    // integrity control is.
    bool loadElementData(const ElementData &data, QString *reason) override;

public slots:
    // Sends nothing while the label is not valid; the page says why.
    void applyContentChanges() override;

protected:
    // Another user becomes current: nothing of the previous one shows.
    void clearShownObject() override;
    void setControlsEnabled(bool enabled) override;

private:
    QString userName() const;
    int highestIntegrityLevel() const;
    quint64 definedCategories() const;
    bool isLevelListed(int level) const;
    void clearValues();
    void fillLevelBoxes();
    void fillILevelBox();
    void fillBox(QComboBox *box, const TreeNodeModel *model, int value) const;
    void levelActivated(QComboBox *box, int *value);
    void categoriesEdited();
    void updateControls();
    void updateWarning();

    const std::unique_ptr<Ui::UserMacElementWidget> m_ui;
    const int m_mode;
    OneCheckTreeNodeModel *m_categoriesModel;
    OneCheckTreeNodeModel *m_minCategoriesModel;
    TreeNodeModel *m_iLevelsModel;
    TreeNodeModel *m_levelsModel;
    // The saved header states of the category views, until they are shown.
    QByteArray m_minHeaderState;
    QByteArray m_maxHeaderState;

    QString m_readName;
    int m_minLevel = 0;
    int m_maxLevel = 0;
    int m_iLevel = 0;
    // The label as read, to tell which values a script changes.
    int m_readMinLevel = 0;
    int m_readMaxLevel = 0;
    quint64 m_readMinCategories = 0;
    quint64 m_readMaxCategories = 0;
    // The integrity level as read, to tell whether a change lowers it.
    int m_readILevel = 0;

    bool m_controlsEnabled = true;
    bool m_macEnabled = false;
    bool m_micEnabled = false;
};

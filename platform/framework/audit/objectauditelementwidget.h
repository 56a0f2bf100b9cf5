#pragma once

#include "element.h"
#include "vieweditelementwidget.h"

#include <QPointer>

class AuditElementData;
class AuditEventTreeModel;
class QCheckBox;
class QGroupBox;
class QLabel;
class LazyTreeView;

// The console's page of audit settings (an AuditElementData): the audited
// events, each with a check for success and one for failure, in two trees
// over one event catalogue.
//
// With a default element (the node holding the default settings), the page
// edits personal settings of a user or group: a "Personal settings" switch
// (the data's valid flag) and a view of the default settings, which apply
// while the switch is off. Without one, it edits the default settings
// themselves and has no switch.
//
// A subclass roots the event trees: eventModel()->setRootNode(root, 0, 0);
// the failure tree follows. Every read's data gets the property
// "auditdSupport" set to true when the system's audit daemon manages the
// settings (AuditdSupport); the page then says so, and a subclass may block
// editing.
class TESK_FRAMEWORK_EXPORT ObjectAuditElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    ObjectAuditElementWidget(Element *defaultElement, Module &module, AccessPredicate access,
                             QWidget *parent = nullptr);
    ~ObjectAuditElementWidget() override;

    Element *defaultElement() const { return m_defaultElement.data(); }

    // The success checks; the failure checks' model follows its root.
    AuditEventTreeModel *eventModel() const { return m_successModel; }
    AuditEventTreeModel *failureEventModel() const { return m_failureModel; }

    // The text above the page's controls.
    virtual QString caption() const;
    // A mask as text, for the view of the default settings; the base gives
    // the mask as a "0x..." number.
    virtual QString maskToString(unsigned long long mask) const;

    // The widths of the trees' columns, kept across sessions.
    void loadSettings();
    void saveSettings() const;

    // The page's current state.
    bool isPersonal() const;
    quint64 successMask() const;
    quint64 failureMask() const;
    // Whether the last read said the audit daemon manages the settings.
    bool isManagedByAuditd() const { return m_managedByAuditd; }
    // The base's reason, else that the audit daemon manages the settings.
    QString readOnlyReason() const override;

    // Sets "auditdSupport", then fills the page from an AuditElementData
    // (any other data leaves it empty). A read for another element than the
    // current one leaves the page alone.
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    // An AuditElementData named like the current element ("root" for the
    // default settings) with the checked masks and the switch as valid.
    ElementData *exportElementData() const override;
    // The same from a read's AuditElementData; null for other data.
    ElementData *exportReadData(const Element *element, const ElementData &data) const override;
    bool exportsReadData() const override { return true; }
    // Takes an AuditElementData from a script as the user would set it: the
    // masks it gives and its valid flag as the switch. Refused: other data, a
    // name other than the page's object, dropping the default settings, and
    // bits that name no event of the trees (unless the read had them, as
    // the page keeps those).
    bool loadElementData(const ElementData &data, QString *reason) override;

protected:
    // Another object becomes current: nothing of the previous one shows.
    void clearShownObject() override;
    void setControlsEnabled(bool enabled) override;
    void showEvent(QShowEvent *event) override;

private:
    // The name of the object the page shows: the element's title, "root"
    // for the default settings.
    QString shownObjectName() const;
    // The default element's settings, null while they were not read.
    const AuditElementData *defaults() const;
    void clearValues();
    void personalToggled(bool on);
    // Turns personal settings on (starting from the defaults they replace
    // when there are none yet) or off.
    void setPersonal(bool on);
    void masksEdited();
    void updateDefaultView();
    void updateControls();
    void showMasks();

    QPointer<Element> m_defaultElement;
    AuditEventTreeModel *m_successModel;
    AuditEventTreeModel *m_failureModel;
    QLabel *m_captionLabel;
    QLabel *m_auditdLabel;
    QCheckBox *m_personalCheck;
    QLabel *m_defaultLabel;
    QGroupBox *m_successBox;
    QGroupBox *m_failureBox;
    // The saved header states, declared before the views that read them.
    QByteArray m_successHeaderState;
    QByteArray m_failureHeaderState;
    // The event views, made when the page is first shown.
    LazyTreeView *m_successView;
    LazyTreeView *m_failureView;

    // The personal masks as edited; shown while the switch is on.
    quint64 m_success = 0;
    quint64 m_failure = 0;
    // The masks as read; their bits are kept even where no event names them.
    quint64 m_readSuccess = 0;
    quint64 m_readFailure = 0;
    bool m_personal = true;
    bool m_managedByAuditd = false;
    bool m_controlsEnabled = true;
    bool m_shown = false;
};

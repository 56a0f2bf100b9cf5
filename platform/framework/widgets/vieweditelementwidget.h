#pragma once

#include "elementwidget.h"

#include <QSet>

class ElementData;
class QLabel;

// A page that shows an element's data and edits it.
//
// The edit block: while it is on, the page's controls are disabled and
// changeContent() is ignored, so filling the page from a read does not count
// as a change. A read releases it when the page is editable.
class TESK_FRAMEWORK_EXPORT ViewEditElementWidget : public ElementWidget
{
    Q_OBJECT
public:
    ViewEditElementWidget(Module *module, AccessPredicate access, QWidget *parent = nullptr);
    ~ViewEditElementWidget() override;

    bool isChanged() const { return m_changed; }
    // From the moment the page sent a change until every task the change
    // started has ended. Meanwhile the page sends no other change: the
    // window's apply is disabled and applyContentChanges() refuses.
    bool isChangeRunning() const { return !m_runningTasks.isEmpty(); }
    bool isEditBlocked() const { return m_editBlocked; }
    // Pages that connect their controls to changeContent() override this to
    // drop and make the connections with the block.
    virtual void blockEditWidget(bool block);

    // Called by the read tasks' after-run with the data the read found. The
    // base takes the page as unchanged and releases the edit block when the
    // page is editable.
    virtual void afterSuccessfulRead(Element *element, ElementData *data);
    // Called after a successful update of the page's element.
    virtual void afterSuccessfulUpdate();

    // Builds the page's current data; the caller owns it. The base gives a
    // plain ElementData named like the current element.
    virtual ElementData *exportElementData() const;
    // What exportElementData() would give once a read of element had
    // delivered data to the page, built without filling the page's controls
    // (a script that only wants the settings of many elements); the caller
    // owns it. Null when the page cannot tell without its controls: the
    // base, whose data is what its controls make of the read.
    virtual ElementData *exportReadData(const Element *element, const ElementData &data) const;
    // Whether exportReadData() builds the data of the reads of this page's
    // elements (the base: no).
    virtual bool exportsReadData() const { return false; }

    // Scripted changes (the console's create, update and apply commands) go
    // through the page, as a user's change does: the console makes the
    // element current in the page's role (and reads it, for the view role),
    // then loadElementData() puts the script's data into the page, then
    // applyContentChanges() runs the page's checks and questions and sends
    // what exportElementData() builds. docs/framework.md tells the rules.
    //
    // Puts data into the page's controls as if the user had entered it and
    // marks the page changed. A value the controls cannot hold (outside their
    // range, not among their choices, a field the page does not let the user
    // change now) is refused, never clamped or dropped: return false with
    // *reason telling why, and show nothing of data. The base takes no data,
    // so a page that does not implement this refuses every scripted change.
    virtual bool loadElementData(const ElementData &data, QString *reason);

    // A page that shows one object at a time (setShowsOneObject()) shows
    // nothing of the previous object when another becomes current: it
    // clears what it shows (clearShownObject()), is unchanged and blocked
    // until the new object's read arrives.
    void setCurrentElement(Element *element) override;

    // Why the page's data cannot be applied, as the page shows it under its
    // controls since the last apply; empty when it shows none.
    QString hint() const { return m_hintText; }

public slots:
    // The user changed something.
    void changeContent();
    void setUnchanged();
    // Drops the changes: reads the current element again.
    virtual void reset();
    // Sends the page's data: update (64) of the current element for the view
    // role, create (4) from this page for the create role. When problem()
    // names one, the page shows it in its hint label and refuses instead.
    virtual void applyContentChanges();

signals:
    // The page sent no change on apply, for reason (emitted by refuseChange()).
    void changeRefused(const QString &reason);
    void changeRunningChanged(bool running);

protected:
    // For loadElementData(): tells why through reason (when given) and
    // returns false, so a refusal reads `return refuseLoad(reason, text);`.
    static bool refuseLoad(QString *reason, const QString &text)
    {
        if (reason)
            *reason = text;
        return false;
    }
    // Enables or disables the page's controls for the edit block.
    virtual void setControlsEnabled(bool enabled);
    // For applyContentChanges() overrides that send nothing: tells the
    // console (and a script) why. The page shows its own hint as before.
    void refuseChange(const QString &reason);
    // What keeps the page's data from being applied, or empty. The base
    // finds nothing.
    virtual QString problem() const;
    // The hidden, word-wrapped label in which apply shows problem(): made on
    // the first call, for the page to place under its controls.
    QLabel *hintLabel();
    // Hides the hint: data just shown has no problem yet.
    void clearHint();
    // See setCurrentElement().
    void setShowsOneObject(bool one) { m_showsOneObject = one; }
    // Clears the controls of a page that shows one object at a time.
    virtual void clearShownObject() { }
    // Whether a read's element is no longer the one shown: its data is a
    // late answer for the previous object and is dropped.
    bool isStaleRead(const Element *element) const;

private:
    void setChanged(bool changed);
    void sendChange(OperationType code, ElementData *data);
    void taskEnded(quint64 serial);

    bool m_changed = false;
    bool m_editBlocked = false;
    // The serials of the tasks the running change started.
    QSet<quint64> m_runningTasks;
    QMetaObject::Connection m_taskEnds;
    QLabel *m_hint = nullptr;
    QString m_hintText;
    bool m_showsOneObject = false;
};

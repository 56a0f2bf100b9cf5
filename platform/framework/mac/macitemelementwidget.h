#pragma once

#include "element.h"
#include "macelementdata.h"
#include "vieweditelementwidget.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

// What the pages of one MAC list item (a category, a level, an integrity
// level) share: the item's number, its name and the users that hold it.
//
// The page serves two roles. For the view role its current element is an
// item: the number is the item's key and stays read-only, the name can be
// edited (which renames the item). For the create role the console makes the
// list itself current (the container given at construction): the fields
// start empty and the number can be chosen. The page tells the roles apart by
// its current element, so the order in which the console sets the role and
// the element does not matter.
class TESK_FRAMEWORK_EXPORT MacItemElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    MacItemElementWidget(Module *module, AccessPredicate access, Element *container, QWidget *parent = nullptr);
    ~MacItemElementWidget() override;

    // The list whose items the page shows and creates.
    Element *container() const { return m_container.data(); }
    bool isCreating() const { return role() == CreateRole; }

    // A container makes the page a create page, an item a view page. A new
    // item stays locked until its read arrives; a new create page is editable
    // at once when the user may edit.
    void setCurrentElement(Element *element) override;
    // Fills the page from the read MacElementData. A read delivered for
    // another element than the current one leaves the page alone.
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    // A new MacElementData: value, synonym (the name, trimmed), name = the
    // value in decimal, and the users as read (a new item has none).
    ElementData *exportElementData() const override;
    // Takes a MacElementData: its value (for a new item; an existing item's
    // number must stay what it is) and its synonym as the name. A value
    // outside the range of the number box is refused.
    bool loadElementData(const ElementData &data, QString *reason) override;

public slots:
    // Sends nothing while the name is empty: no list holds an unnamed item.
    void applyContentChanges() override;

protected:
    // Hands over the form's controls, once, right after the form was set up.
    // users may be null for a page that lists none.
    void setItemControls(QSpinBox *value, QLineEdit *name, QListWidget *users, QLabel *hint);
    // A page whose items cannot be changed at all (integrity levels).
    void setItemReadOnly(bool readOnly);
    // The hint shown when another item of the list already has this number.
    virtual QString valueTakenText(int value, const QString &holder) const;
    // Why a number outside the number box's range is refused.
    virtual QString valueOutOfRangeText(int value, int minimum, int maximum) const;

    void setControlsEnabled(bool enabled) override;

private:
    void showData(const MacElementData &data);
    void edited();
    void updateReadOnly();
    void updateHint();
    int currentValue() const;
    // The lowest number the value box offers that no item of list holds.
    int firstFreeValue(const Element *list) const;

    QPointer<Element> m_container;
    MacElementData m_data;
    bool m_itemReadOnly = false;
    // An apply was refused for want of a name; the hint says so.
    bool m_nameMissing = false;
    QSpinBox *m_valueBox = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QListWidget *m_usersList = nullptr;
    QLabel *m_hintLabel = nullptr;
};

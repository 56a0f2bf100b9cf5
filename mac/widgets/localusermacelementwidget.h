#pragma once

#include "element.h"
#include "usermacelementwidget.h"

#include <QPointer>

// The MAC label page of a local user ("LocalUserMac"; it is also found by the
// console's user node type "LocalUser"). It takes its choices from the lists
// of the MAC module, enables the label controls while MAC is on and the
// integrity control while integrity control is on, and asks before it takes
// the highest integrity level away from the last administrator holding it.
class LocalUserMacElementWidget : public UserMacElementWidget
{
    Q_OBJECT
public:
    // macModule: the module holding the MAC lists ("LocalMacModule"); not
    // owned. module: the user MAC module the page belongs to.
    LocalUserMacElementWidget(Module *macModule, Module *module, AccessPredicate access, QWidget *parent = nullptr);
    // Saves the page's settings when the lists were linked.
    ~LocalUserMacElementWidget() override;

    Module *macModule() const { return m_macModule; }
    Element *categories() const { return m_categories.data(); }
    Element *iLevels() const { return m_iLevels.data(); }
    Element *levels() const { return m_levels.data(); }

    // Looks the lists up on the MAC module: the integrity levels first (the
    // integrity level box uses them as soon as they are found), then the
    // categories and the levels. True once categories and levels are linked.
    bool linkExternalElements() override;
    QString readOnlyReason() const override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;

public slots:
    // Applies only when hasAnotherHighMicAdmin() agrees.
    void applyContentChanges() override;

private:
    Module *m_macModule;
    QPointer<Element> m_categories;
    QPointer<Element> m_iLevels;
    QPointer<Element> m_levels;
    // Kept apart from m_categories: when the plug-in goes, the lists die
    // before this page, and the settings must still be saved.
    bool m_categoriesLinked = false;
};

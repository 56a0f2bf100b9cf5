#pragma once

#include "deviceelementwidget.h"
#include "element.h"

#include <QPointer>

class AcceptorModule;

// The record page ("LocalDeviceDevice"). Its choice lists are the console's
// users and groups, the MAC plug-in's categories and levels (through the
// acceptors) and the module's own rules list. The MAC tab follows whether
// mandatory access control is on, asked anew at every read.
class LocalDeviceElementWidget : public DeviceElementWidget
{
    Q_OBJECT
public:
    // The acceptors and the module belong to the plug-in.
    LocalDeviceElementWidget(AcceptorModule *userAcceptor, AcceptorModule *groupAcceptor, AcceptorModule *macAcceptor,
                             Module &module, AccessPredicate access, QWidget *parent = nullptr);
    ~LocalDeviceElementWidget() override;

    void afterSuccessfulRead(Element *element, ElementData *data) override;
    // The base's checks, and the rule names against the module's rules list
    // once it was read, whatever the number of its rules (an empty list
    // holds no rule a record could name).
    bool loadElementData(const ElementData &data, QString *reason) override;
    // The warning of a record that would apply to nearly every device (its
    // expressions all negations), shown before the record is applied.
    static QString negationWarning(const DeviceHeavyElementData &record);

public slots:
    // Warns (an information box; the record is still applied) when
    // negationWarning() has a text for the record.
    void applyContentChanges() override;

public:
    // Attaches the users, groups and rules lists (all three or none) and the
    // MAC lists where the MAC plug-in offers them; true once the first three
    // are attached. Missing MAC lists are looked up again at every call.
    bool linkExternalElements() override;

private:
    AcceptorModule *m_userAcceptor;
    AcceptorModule *m_groupAcceptor;
    AcceptorModule *m_macAcceptor;
    Module *m_module;
    QPointer<Element> m_users;
    QPointer<Element> m_groups;
    QPointer<Element> m_rules;
    QPointer<Element> m_categories;
    QPointer<Element> m_levels;
};

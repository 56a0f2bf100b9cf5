#pragma once

#include "capabilitynames.h"
#include "vieweditelementwidget.h"

class ChoiceTreeNodeProxyModel;
class ChoiceWidget;
class QCheckBox;
class QStandardItemModel;

// The page of a user's personal capabilities: a switch whether the user has
// personal capabilities at all, the Linux capabilities and the velcor
// capabilities as two check lists (ChoiceWidget), each capability with its
// name and a short description. A row's choice name is its bit number.
//
// A set may hold bits the lists do not name (a capability newer than the
// system's libcap, a velcor bit without a name): they are listed by number
// while they are set, and kept as they are unless unchecked.
//
// The switch off means the user has no entry: the page then exports its data
// marked not valid, and saving it removes the user's entry.
class TESK_FRAMEWORK_EXPORT CapabilitiesElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    CapabilitiesElementWidget(Module *module, AccessPredicate access, QWidget *parent = nullptr);
    ~CapabilitiesElementWidget() override;

    // Takes the capabilities the system knows into the check lists (the
    // Linux ones from libcap, the velcor ones from CapabilityNames). The
    // subclasses call it at the end of their constructor.
    void loadSettings();

    // What the page shows now.
    bool personalCapabilities() const { return m_valid; }
    unsigned long long linuxCapabilities() const { return m_linux; }
    unsigned long long velcorCapabilities() const { return m_velcor; }

    QCheckBox *personalCheckBox() const { return m_personal; }
    ChoiceWidget *linuxChoice() const { return m_linuxChoice; }
    ChoiceWidget *velcorChoice() const { return m_velcorChoice; }

    // Fills the page from a CapabilitiesElementData; data of another kind,
    // or a read for another element, leaves the page alone.
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    // A CapabilitiesElementData named like the user (the current element's
    // title) with the two sets and the switch as its valid flag.
    ElementData *exportElementData() const override;
    // The same from a read's CapabilitiesElementData; null for other data.
    ElementData *exportReadData(const Element *element, const ElementData &data) const override;
    bool exportsReadData() const override { return true; }
    // Takes a script's CapabilitiesElementData as if the user had set the
    // switch and the checks. Refused: data of another kind or for another
    // user, and a set with a capability the lists do not offer (one the
    // system does not know, unless the user holds it already). Data marked
    // not valid only turns the switch off; its sets must then be empty or
    // those the page shows.
    bool loadElementData(const ElementData &data, QString *reason) override;

protected:
    // Another user becomes current: nothing of the previous one shows.
    void clearShownObject() override;
    void setControlsEnabled(bool enabled) override;

private:
    void clearValues();
    void fillLists();
    void fillList(QStandardItemModel *model, ChoiceTreeNodeProxyModel *choices,
                  const QList<CapabilityNames::Capability> &known, unsigned long long set, const QString &unnamed);
    // The bits of set that the list cannot offer: not named, and not held
    // as the page shows it (current).
    static unsigned long long unoffered(const QList<CapabilityNames::Capability> &known, unsigned long long set,
                                        unsigned long long current);
    void choicesChanged(const ChoiceTreeNodeProxyModel *choices, unsigned long long *set);
    void personalToggled(bool on);
    void updateControls();

    QCheckBox *m_personal;
    QStandardItemModel *m_linuxModel;
    QStandardItemModel *m_velcorModel;
    ChoiceTreeNodeProxyModel *m_linuxChoices;
    ChoiceTreeNodeProxyModel *m_velcorChoices;
    ChoiceWidget *m_linuxChoice;
    ChoiceWidget *m_velcorChoice;

    QList<CapabilityNames::Capability> m_knownLinux;
    QList<CapabilityNames::Capability> m_knownVelcor;

    QString m_readName;
    unsigned long long m_linux = 0;
    unsigned long long m_velcor = 0;
    bool m_valid = false;
    bool m_controlsEnabled = true;
    // Set while the page fills its own lists, so that the fill is no change.
    bool m_filling = false;
};

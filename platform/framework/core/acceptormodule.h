#pragma once

#include "module.h"

#include <QPointer>

// A module that hands out the elements of another module, its donor, found
// by the donor's module name among every live module (the console's own and
// every loaded plug-in's). It lets a plug-in offer the users, groups or the
// lists of another plug-in as choices without knowing that plug-in. It has
// no elements, pages or tasks of its own.
//
// The donor is looked up on every request until it is found (a plug-in that
// is loaded after this one, or not at all), then kept while it lives.
class TESK_FRAMEWORK_EXPORT AcceptorModule : public Module
{
    Q_OBJECT
public:
    // level: the module's level (the plug-ins pass 3); donorType: the
    // donor's module name.
    AcceptorModule(const QString &name, int level, const QString &donorType, const QString &description,
                   QObject *parent);
    ~AcceptorModule() override;

    QString donorType() const { return m_donorType; }
    // The donor, or null while there is none.
    Module *donor() const;
    // The donor's fixed element of that type, or null while there is none.
    Element *elementFromDonor(const QString &type) const;

private:
    QString m_donorType;
    mutable QPointer<Module> m_donor;
};

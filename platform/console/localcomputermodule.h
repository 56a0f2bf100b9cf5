#pragma once

#include "module.h"

class Element;

// The console's module of the local computer: the top node "LocalComputer"
// and the two nodes under which the plug-ins hang their settings,
// "LocalSecurity" and "LocalPolicyAccount".
class LocalComputerModule : public Module
{
    Q_OBJECT
public:
    explicit LocalComputerModule(QObject *parent = nullptr);

    Element *computerElement() const { return m_computer; }

private:
    Element *m_computer;
};

#pragma once

#include "elementdata.h"

// A user's personal capabilities: the user's login name (name()), the Linux
// capability set and the velcor capability set (64 bits each; the database
// keeps 32 bits of the velcor set) and whether the user has an entry at all
// (valid).
//
// A new object is valid with both sets empty: a read that finds the user's
// entry leaves it valid, one that finds none marks it not valid. A page
// that exports data marked not valid asks for the user's entry to go.
class TESK_FRAMEWORK_EXPORT CapabilitiesElementData : public ElementData
{
public:
    CapabilitiesElementData() = default;
    explicit CapabilitiesElementData(QString name)
        : ElementData(std::move(name))
    {
    }
    CapabilitiesElementData(const CapabilitiesElementData &) = default;
    CapabilitiesElementData &operator=(const CapabilitiesElementData &) = default;
    ~CapabilitiesElementData() override;

    QString kind() const override;
    ElementData *clone() const override;

    const unsigned long long &linuxCapabilities() const { return m_linux; }
    void setLinuxCapabilities(const unsigned long long &capabilities) { m_linux = capabilities; }
    const unsigned long long &velcorCapabilities() const { return m_velcor; }
    void setVelcorCapabilities(const unsigned long long &capabilities) { m_velcor = capabilities; }
    bool isValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }

private:
    unsigned long long m_linux = 0;
    unsigned long long m_velcor = 0;
    bool m_valid = true;
};

#pragma once

#include "elementdata.h"

#include <QCoreApplication>

// The local login policy as the page and the tasks pass it around: one
// VelcorConfFile::LoginMode value, fixed when the object is built.
class VelcorLocalLoginData : public ElementData
{
    Q_DECLARE_TR_FUNCTIONS(VelcorLocalLoginData)
public:
    explicit VelcorLocalLoginData(int value = 0)
        : m_value(value)
    {
    }
    VelcorLocalLoginData(const VelcorLocalLoginData &) = default;
    VelcorLocalLoginData &operator=(const VelcorLocalLoginData &) = default;

    QString kind() const override;
    ElementData *clone() const override;

    int value() const { return m_value; }

    // Registers the JSON form ({"kind": "VelcorLocalLoginData", "value": n})
    // with ElementDataJson, for the console's scripting interface.
    static void registerJsonForm();

private:
    int m_value;
};

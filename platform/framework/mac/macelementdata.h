#pragma once

#include "elementdata.h"

#include <QStringList>

// Data of a MAC category, level or integrity level: its number (value), its
// name in the label database (synonym) and the users that hold it.
class TESK_FRAMEWORK_EXPORT MacElementData : public ElementData
{
public:
    MacElementData() = default;
    MacElementData(const MacElementData &) = default;
    MacElementData &operator=(const MacElementData &) = default;

    QString kind() const override;
    ElementData *clone() const override;

    int value() const { return m_value; }
    void setValue(int value) { m_value = value; }
    QString synonym() const { return m_synonym; }
    void setSynonym(const QString &synonym) { m_synonym = synonym; }
    QStringList users() const { return m_users; }
    void setUsers(const QStringList &users) { m_users = users; }

private:
    int m_value = 0;
    QString m_synonym;
    QStringList m_users;
};

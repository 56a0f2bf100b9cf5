#pragma once

#include "framework_export.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <utility>

// The data of an element: a name and a map of properties. Kinds derive from
// it and add typed fields; clone() copies an object of any kind.
class TESK_FRAMEWORK_EXPORT ElementData
{
public:
    ElementData() = default;
    // By value: a list read moves the name it decoded into the data.
    explicit ElementData(QString name)
        : m_name(std::move(name))
    {
    }
    ElementData(const ElementData &) = default;
    ElementData &operator=(const ElementData &) = default;
    virtual ~ElementData();

    // The class name of the kind, used by the JSON form ("ElementData",
    // "MacElementData", ...).
    virtual QString kind() const;
    virtual ElementData *clone() const;

    // A reference, not a copy: the console writes the name of each of
    // 100,000 items, and each copy of a QString is two atomic operations.
    // Copy it to keep it past a change of the data.
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    QVariantMap &properties() { return m_properties; }
    const QVariantMap &properties() const { return m_properties; }
    QVariant property(const QString &key) const { return m_properties.value(key); }
    void setProperty(const QString &key, const QVariant &value) { m_properties.insert(key, value); }

private:
    QString m_name;
    QVariantMap m_properties;
};

using ElementDataPtr = std::unique_ptr<ElementData>;

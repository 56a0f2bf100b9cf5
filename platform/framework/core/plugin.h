#pragma once

#include "framework_export.h"

#include <QList>
#include <QObject>
#include <QStringList>

class Module;

// The interface identifier every console plug-in carries in its metadata.
inline constexpr char TeskPluginInterfaceId[] = "vorn-admin-tesk/0.0";

// The root object of a console plug-in: its name, description and modules.
// The plug-in owns its modules (Qt parent).
class TESK_FRAMEWORK_EXPORT Plugin : public QObject
{
    Q_OBJECT
public:
    explicit Plugin(QObject *parent = nullptr);
    ~Plugin() override;

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    const QList<Module *> &modules() const { return m_modules; }

    // 1 when the plug-in keeps security attributes of the computer's users,
    // groups or devices; 0 for plug-ins that hold a policy setting only.
    int securityAttributes() const { return m_securityAttributes; }

    virtual bool isValid() const;
    virtual QStringList requiredPackageNames() const;

protected:
    void setName(const QString &name) { m_name = name; }
    void setDescription(const QString &description) { m_description = description; }
    void appendModule(Module *module);

    // The first data member of the plug-in object (see securityAttributes()).
    int m_securityAttributes = 0;

private:
    QString m_name;
    QString m_description;
    QList<Module *> m_modules;
};

#pragma once

#include "rulelightelementdata.h"

// The data of a device access control record node: name, enabled, the
// owning user and group and the access mode.
class TESK_FRAMEWORK_EXPORT DeviceLightElementData : public virtual RuleLightElementData
{
public:
    DeviceLightElementData() = default;
    DeviceLightElementData(const DeviceLightElementData &) = default;
    DeviceLightElementData &operator=(const DeviceLightElementData &) = default;
    ~DeviceLightElementData() override;

    QString kind() const override;
    ElementData *clone() const override;

    QString user() const { return m_user; }
    void setUser(const QString &user) { m_user = user; }
    QString group() const { return m_group; }
    void setGroup(const QString &group) { m_group = group; }
    // Access-mode bits (0644 and so on).
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }

private:
    QString m_user;
    QString m_group;
    int m_mode = 0;
};

#include "mactaskroot.h"

#include <QFile>

bool MacTaskRoot::remove(const QString &absolute) const
{
    return QFile::remove(path(absolute));
}

bool MacTaskRoot::installProgram(const QString &absolute, const QByteArray &script) const
{
    return write(absolute, script)
           && QFile::setPermissions(path(absolute), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                        | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                        | QFileDevice::ExeGroup);
}

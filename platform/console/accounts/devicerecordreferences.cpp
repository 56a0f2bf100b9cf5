/*
 * Guards the removal of an account by comparing its name with the user and group of each stored
 * device record. The constructor takes the storage lock, copies the records out of the shared
 * KLOV::DevicesFile table and then empties that table; the two refusal methods search only this
 * copy. The destructor gives the lock back, so the object must outlive the removal. After a failed
 * lock or load there are no records and both refusals are empty, so error() has to be checked
 * first.
 */
#include "devicerecordreferences.h"

#include "filerewrite.h"

#include <klov/devicesfile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

QString refusal(const char *text, const QString &account, const QStringList &records)
{
    if (records.isEmpty())
        return QString();
    // The two-argument arg() fills both places in one pass, so a "%2" inside an account name stays
    // as it is. Records a and b join to a", "b, and the quotes around %2 in the text complete this
    // to "a", "b".
    return QCoreApplication::translate("QObject", text).arg(account, records.join(QStringLiteral("\", \"")));
}

} // namespace

DeviceRecordReferences::DeviceRecordReferences()
{
    // Without the storage's folder there are no records to hold.
    const QString lockFile = QFile::decodeName(KLOV::DevicesFile::lockFileName().c_str());
    if (QFileInfo(lockFile).absoluteDir().exists()) {
        m_lock = tesk_lock(QFile::encodeName(lockFile).constData());
        if (m_lock < 0) {
            m_error = QCoreApplication::translate("QObject", "Cannot lock \"%1\": %2")
                          .arg(lockFile, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
    }
    KLOV::DevicesFile &file = KLOV::DevicesFile::instance();
    try {
        std::lock_guard<KLOV::DevicesFile> hold(file);
        file.load();
        for (const auto &entry : file.table())
            m_records.append({fromStd(entry.first), fromStd(entry.second->user()), fromStd(entry.second->group())});
        file.clearTable();
    } catch (const std::exception &e) {
        // An exception midway through the loop would otherwise leave a partial list beside the
        // error.
        m_records.clear();
        m_error = QCoreApplication::translate("QObject", "Cannot read the device access control records: %1")
                      .arg(QString::fromLocal8Bit(e.what()));
    }
}

DeviceRecordReferences::~DeviceRecordReferences()
{
    if (m_lock >= 0)
        tesk_unlock(m_lock);
}

QString DeviceRecordReferences::userRefusal(const QString &user) const
{
    QStringList names;
    for (const Record &record : m_records) {
        if (record.user == user)
            names.append(record.name);
    }
    return refusal(QT_TRANSLATE_NOOP("QObject", "The user \"%1\" is named by the device access control records "
                                                "\"%2\"; change or remove them first"),
                   user, names);
}

QString DeviceRecordReferences::groupRefusal(const QString &group) const
{
    QStringList names;
    for (const Record &record : m_records) {
        if (record.group == group)
            names.append(record.name);
    }
    return refusal(QT_TRANSLATE_NOOP("QObject", "The group \"%1\" is named by the device access control records "
                                                "\"%2\"; change or remove them first"),
                   group, names);
}

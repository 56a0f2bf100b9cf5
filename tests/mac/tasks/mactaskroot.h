#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary system root for one test case: a copy of tests/fixtures/mac
// (passwd and the label database), made the process's system root
// (TESK_SYSROOT) for the life of the object.
class MacTaskRoot
{
public:
    MacTaskRoot();
    ~MacTaskRoot();

    MacTaskRoot(const MacTaskRoot &) = delete;
    MacTaskRoot &operator=(const MacTaskRoot &) = delete;

    bool isValid() const { return m_valid; }

    // The absolute system path inside this root.
    QString path(const QString &absolute) const;
    QByteArray read(const QString &absolute) const;
    bool write(const QString &absolute, const QByteArray &content);
    bool remove(const QString &absolute);
    // Puts a directory in the place of the file, so that every read of it
    // fails (EISDIR), also for root.
    bool makeUnreadable(const QString &absolute);
    // An executable script at the absolute path.
    bool installProgram(const QString &absolute, const QByteArray &script);

private:
    QTemporaryDir m_dir;
    QByteArray m_previousRoot;
    bool m_hadRoot = false;
    bool m_valid = false;
};

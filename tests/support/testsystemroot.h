#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A temporary system root for one test: a fresh folder, or a copy of one of
// tests/fixtures, made the process's system root (TESK_SYSROOT) for the
// life of the object; the root before it comes back afterwards. The
// plug-ins' test roots build on it.
class TestSystemRoot
{
public:
    // fixture: a folder of tests/fixtures to copy into the root (its
    // README.md files left out), or empty for an empty root.
    explicit TestSystemRoot(const QString &fixture = QString());
    ~TestSystemRoot();
    TestSystemRoot(const TestSystemRoot &) = delete;
    TestSystemRoot &operator=(const TestSystemRoot &) = delete;

    bool isValid() const { return m_valid; }
    // The root folder, and the absolute system path inside it.
    QString path() const { return m_dir.path(); }
    QString path(const QString &absolute) const { return m_dir.path() + absolute; }

    // The file's bytes (an empty file gives an empty, not a null array), or
    // missing when it cannot be read.
    QByteArray read(const QString &absolute, const QByteArray &missing = QByteArray()) const;
    // Writes the file, making its folders.
    bool write(const QString &absolute, const QByteArray &content) const;
    // Links name -> target in the folder ("../../sda2"), making the folder.
    bool link(const QString &folder, const QMap<QString, QString> &links) const;
    // Puts a folder in the place of the file, so that every open of it
    // fails (EISDIR), also for root.
    bool makeUnusable(const QString &absolute) const;
    // Puts a file where the folder belongs: nothing can be made in it.
    bool blockFolder(const QString &absolute) const;
    // An /etc/group whose "orvel-admin" holds root and the user running the
    // test, with a passwd that knows root.
    bool makeAdministrator() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousRoot;
    bool m_hadRoot = false;
    bool m_valid = false;
};

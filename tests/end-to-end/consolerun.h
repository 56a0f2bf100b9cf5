#pragma once

// Runs tesk-console as a program on a temporary copy of the built sample
// system, for the end-to-end tests.

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct ConsoleRun
{
    int exitCode = -1;
    QJsonObject output;
    QByteArray standardOutput;
    QString standardError;

    // Whether the run as another user failed because that user cannot reach
    // the build (a checkout in a folder only its owner may enter): the
    // program or its libraries could not be loaded.
    bool buildUnreachable() const
    {
        return exitCode != 0
               && (standardError.contains(QLatin1String("permission denied"), Qt::CaseInsensitive)
                   || standardError.contains(QLatin1String("error while loading shared libraries")));
    }
};

class ConsoleFixture
{
public:
    // Copies the sample system into a fresh temporary folder and makes an
    // empty plug-in folder beside it. False with *error set on failure.
    bool setUp(QString *error);

    QString root() const { return m_root; }
    QString pluginDirectory() const { return m_plugins; }
    // absolute (a path of the system) inside the copy.
    QString rootFile(const QString &absolute) const { return m_root + absolute; }
    // A path beside the root and the plug-in folder, in the temporary folder.
    QString path() const { return m_dir->path(); }
    QString filePath(const QString &name) const { return m_dir->filePath(name); }

    // Empties the copy's device access control records. The sample system's
    // records name alice and the group developers, and the console refuses
    // to remove an account a record names; tests of removals that are not
    // about devices start from here.
    bool dropDeviceRecords() const;

    // tesk-console --root <copy> --plugins <dir> arguments..., run through
    // prefix (for example setpriv) when given.
    ConsoleRun run(const QStringList &arguments, const QString &pluginDir = QString(),
                   const QStringList &prefix = {}) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QString m_plugins;
};

// Helpers on the JSON output.
QJsonObject childNode(const QJsonObject &node, const QString &nameOrTitle);
QStringList childTitles(const QJsonObject &node);
QStringList taskDescriptions(const QJsonObject &output);
QString readTextFile(const QString &fileName);

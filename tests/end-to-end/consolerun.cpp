/*
 * Copies the sample system into a temporary folder, starts the console program on that copy and
 * hands its exit code, output and errors back to the test. ConsoleFixture::setUp has to succeed
 * before the other methods are used, because it makes the folder and the two paths they rely on. A
 * run is a process of its own, so what one run leaves for the next is in the files of the copy.
 * The free functions pick nodes, titles and task descriptions out of the parsed JSON and give
 * empty values where something is missing.
 */
#include "consolerun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

bool ConsoleFixture::dropDeviceRecords() const
{
    // WriteOnly creates the file if the copy has none, but not a missing folder: then open fails
    // and the result is false.
    QFile devices(rootFile(QStringLiteral("/var/lib/klov/devices")));
    return devices.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool ConsoleFixture::setUp(QString *error)
{
    // A repeated setUp replaces the earlier folder, which is deleted together with its files.
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    m_root = m_dir->filePath(QStringLiteral("root"));
    m_plugins = m_dir->filePath(QStringLiteral("plugins"));
    if (!QDir().mkpath(m_root) || !QDir().mkpath(m_plugins)) {
        *error = QStringLiteral("cannot make the root and plug-in folders");
        return false;
    }
    if (!QFileInfo::exists(QStringLiteral(TESK_SAMPLE_ROOT "/etc/passwd"))) {
        *error = QStringLiteral("the sample root is not built");
        return false;
    }
    // The "/." copies what is inside the sample root, so its files land at <root>/etc/passwd and
    // not one folder deeper; -a keeps modes and links. A cp that cannot start gives a negative
    // result, which the check below catches too.
    const int copied = QProcess::execute(QStringLiteral("cp"),
                                         {QStringLiteral("-a"), QStringLiteral(TESK_SAMPLE_ROOT "/."), m_root});
    if (copied != 0) {
        *error = QStringLiteral("copying the sample root failed");
        return false;
    }
    return true;
}

ConsoleRun ConsoleFixture::run(const QStringList &arguments, const QString &pluginDir, const QStringList &prefix) const
{
    QProcess process;
    // The prefix goes first because the first entry becomes the program: with setpriv as prefix,
    // the console is one of its arguments.
    QStringList all = prefix;
    all << QStringLiteral(TESK_CONSOLE_PROGRAM) << QStringLiteral("--root") << m_root << QStringLiteral("--plugins")
        << (pluginDir.isEmpty() ? m_plugins : pluginDir);
    all << arguments;
    // The console picks its own platform for commands, as it does for an
    // administrator's script.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    // start takes the list by reference, so it sees it without the entry takeFirst removed.
    process.start(all.takeFirst(), all);
    ConsoleRun result;
    // Also false when the program could not be started. The exit code then stays -1 and the output
    // stays empty.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        result.standardError = QStringLiteral("did not finish");
        return result;
    }
    // A crash gives -1, which no test can mistake for a refusal's 1 or 2.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    // Output that is not a JSON object gives an empty object; the raw bytes stay in
    // standardOutput.
    result.output = QJsonDocument::fromJson(result.standardOutput).object();
    // A sanitizer's report of the console is long; a test's failure message
    // shows only its start. The whole report goes to the test's own error
    // output, which ctest shows with a failure.
    if (result.standardError.contains(QLatin1String("Sanitizer"))) {
        const QByteArray report
            = "console " + all.join(QLatin1Char(' ')).toLocal8Bit() + ":\n" + result.standardError.toLocal8Bit() + '\n';
        std::fwrite(report.constData(), 1, std::size_t(report.size()), stderr);
    }
    return result;
}

// Looks at the direct children and returns the first match, or an empty object if there is none.
QJsonObject childNode(const QJsonObject &node, const QString &nameOrTitle)
{
    const QJsonArray children = node.value(QStringLiteral("children")).toArray();
    for (const QJsonValue &value : children) {
        const QJsonObject object = value.toObject();
        if (object.value(QStringLiteral("name")).toString() == nameOrTitle
            || object.value(QStringLiteral("title")).toString() == nameOrTitle)
            return object;
    }
    return QJsonObject();
}

QStringList childTitles(const QJsonObject &node)
{
    // A child without a title adds an empty string, so the list keeps the children's count and
    // order.
    QStringList titles;
    const QJsonArray children = node.value(QStringLiteral("children")).toArray();
    for (const QJsonValue &value : children)
        titles << value.toObject().value(QStringLiteral("title")).toString();
    return titles;
}

QStringList taskDescriptions(const QJsonObject &output)
{
    QStringList descriptions;
    const QJsonArray tasks = output.value(QStringLiteral("tasks")).toArray();
    for (const QJsonValue &task : tasks)
        descriptions << task.toObject().value(QStringLiteral("description")).toString();
    return descriptions;
}

QString readTextFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

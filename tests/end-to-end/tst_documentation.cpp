// What README.md, docs/ and the manual page tell an administrator, tried:
// every console command their examples show runs on a fresh copy of the
// sample system with the built plug-ins, in the order the page gives them,
// and ends as the page says; the exit codes that --help prints are those of
// the README and the manual page.
//
// An example is a line of an indented block that starts with
// "$ scripts/run", "$ tesk-console" or "tesk-console", with the lines it
// continues with "\". "scripts/run" and "tesk-console" without --root run on
// the page's copy, "--root /srv/other-root" on a second fresh copy,
// "--root <root>" and "--root ~/sample-root" on the page's copy; "scripts/run" without a command
// opens the window and is not run. An example is expected to end with
// exit code 0, unless the block shows a "tesk-console: ..." message right
// after it: then it ends otherwise and says that message. A line holding
// "..." in place of arguments is a template and is not run.

#include "consolerun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

struct Example
{
    int line = 0;
    QString command;
    QString message; // the error the page shows after it, if any
};

QString sourceFile(const QString &name)
{
    return QStringLiteral(TESK_SOURCE_DIR "/") + name;
}

// The line without its shell comment; *open tells whether it ends inside a
// quoted text.
QString withoutComment(const QString &line, bool *open)
{
    QChar quote;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('#') && (i == 0 || line.at(i - 1).isSpace())) {
            *open = false;
            return line.left(i).trimmed();
        }
    }
    *open = !quote.isNull();
    return line;
}

// The first word after the console's options: the command, empty for the
// window.
QString commandWord(const QString &command)
{
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
    for (int i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (word == QLatin1String("--root") || word == QLatin1String("--plugins") || word == QLatin1String("--select"))
            ++i;
        else if (word != QLatin1String("--paranoid"))
            return word;
    }
    return QString();
}

QList<Example> examplesOf(const QString &text)
{
    static const QRegularExpression start(QStringLiteral("^    (\\$ )?(scripts/run|tesk-console)( |$)"));
    QList<Example> examples;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (!start.match(lines.at(i)).hasMatch())
            continue;
        Example example;
        example.line = i + 1;
        QString command = lines.at(i).mid(4);
        if (command.startsWith(QLatin1String("$ ")))
            command = command.mid(2);
        // Continued with "\", or inside a quoted text over several lines.
        bool open = false;
        command = withoutComment(command, &open);
        while (i + 1 < lines.size() && (command.endsWith(QLatin1Char('\\')) || open)) {
            const QString next = lines.at(++i).trimmed();
            command = open ? command + QLatin1Char('\n') + next
                           : command.left(command.size() - 1) + QLatin1Char(' ') + next;
            command = withoutComment(command, &open);
        }
        const QString word = commandWord(command);
        if (command.contains(QLatin1String("...")) || word.isEmpty() || word.startsWith(QLatin1Char('[')))
            continue; // a template, the window, a synopsis
        if (i + 1 < lines.size() && lines.at(i + 1).startsWith(QLatin1String("    tesk-console: ")))
            example.message = lines.at(i + 1).mid(QStringLiteral("    tesk-console: ").size());
        example.command = command;
        examples.append(example);
    }
    return examples;
}

// The command as bash runs it: the console program with the copy's root
// and the built plug-ins.
QString runnable(QString command)
{
    const QString console = QStringLiteral("\"$TESK_CONSOLE\" --plugins \"$TESK_PLUGINS\" ");
    if (command.startsWith(QLatin1String("scripts/run ")))
        return console + QStringLiteral("--root \"$TESK_ROOT\" ") + command.mid(12);
    command = command.mid(QStringLiteral("tesk-console ").size());
    if (command.startsWith(QLatin1String("--root /srv/other-root ")))
        return console + QStringLiteral("--root \"$TESK_OTHER_ROOT\" ") + command.mid(23);
    for (const QString &copy : {QStringLiteral("--root <root> "), QStringLiteral("--root ~/sample-root ")}) {
        if (command.startsWith(copy))
            command = command.mid(copy.size());
    }
    return console + QStringLiteral("--root \"$TESK_ROOT\" ") + command;
}

// Exit code -> text, from "  N  text" lines under a line "Exit codes:".
QMap<int, QString> helpExitCodes(const QString &help)
{
    QMap<int, QString> codes;
    static const QRegularExpression row(QStringLiteral("^  (\\d)  (.+)$"));
    const int at = help.indexOf(QLatin1String("\nExit codes:\n"));
    if (at < 0)
        return codes;
    for (const QString &line : help.mid(at + 13).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        if (!match.hasMatch())
            break;
        codes.insert(match.captured(1).toInt(), match.captured(2));
    }
    return codes;
}

// From the README's table "| N | text |" after its "Exit codes" heading.
QMap<int, QString> readmeExitCodes(const QString &readme)
{
    QMap<int, QString> codes;
    static const QRegularExpression row(QStringLiteral("^\\| (\\d) \\| (.+) \\|$"));
    const int at = readme.indexOf(QLatin1String("### Exit codes"));
    if (at < 0)
        return codes;
    bool inTable = false;
    for (const QString &line : readme.mid(at).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        if (match.hasMatch())
            codes.insert(match.captured(1).toInt(), match.captured(2));
        else if (inTable && !line.startsWith(QLatin1Char('|')))
            break;
        inTable = inTable || line.startsWith(QLatin1Char('|'));
    }
    return codes;
}

// From the manual page's EXIT STATUS: ".TP", ".B N", then the text.
QMap<int, QString> manualExitCodes(const QString &manual)
{
    QMap<int, QString> codes;
    const int at = manual.indexOf(QLatin1String(".SH EXIT STATUS\n"));
    if (at < 0)
        return codes;
    int code = -1;
    for (const QString &line : manual.mid(at + 16).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String(".SH")))
            break;
        bool isCode = false;
        const int number = line.startsWith(QLatin1String(".B ")) ? line.mid(3).toInt(&isCode) : -1;
        if (isCode && code < 0) {
            code = number;
        } else if (line.startsWith(QLatin1Char('.'))) {
            code = -1; // .TP, .PP: the entry ends
        } else if (code >= 0) {
            QString text = line;
            text.replace(QLatin1String("\\-"), QLatin1String("-"));
            codes[code] = codes.value(code).isEmpty() ? text : codes.value(code) + QLatin1Char(' ') + text;
        }
    }
    return codes;
}

} // namespace

class tst_Documentation : public QObject
{
    Q_OBJECT
private slots:
    void examplesRun_data();
    void examplesRun();
    void exitCodesAgree();
};

void tst_Documentation::examplesRun_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("README.md") << QStringLiteral("README.md");
    const QStringList docs = QDir(sourceFile(QStringLiteral("docs"))).entryList({QStringLiteral("*.md")}, QDir::Files);
    for (const QString &doc : docs) {
        const QString page = QStringLiteral("docs/") + doc;
        if (!examplesOf(readTextFile(sourceFile(page))).isEmpty())
            QTest::newRow(qPrintable(page)) << page;
    }
}

void tst_Documentation::examplesRun()
{
    QFETCH(QString, page);
    const QList<Example> examples = examplesOf(readTextFile(sourceFile(page)));
    QVERIFY(!examples.isEmpty());
    ConsoleFixture copy;
    ConsoleFixture other;
    QString error;
    QVERIFY2(copy.setUp(&error) && other.setUp(&error), qPrintable(error));

    for (const Example &example : examples) {
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESK_CONSOLE"), QStringLiteral(TESK_CONSOLE_PROGRAM));
        environment.insert(QStringLiteral("TESK_PLUGINS"), QStringLiteral(TESK_BUILT_PLUGIN_DIR));
        environment.insert(QStringLiteral("TESK_ROOT"), copy.root());
        environment.insert(QStringLiteral("TESK_OTHER_ROOT"), other.root());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(copy.path());
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), runnable(example.command)});
        QVERIFY(shell.waitForFinished(60000));
        const QString standardError = QString::fromUtf8(shell.readAllStandardError());
        const QString where = QStringLiteral("%1:%2: %3\nexit %4: %5")
                                  .arg(page)
                                  .arg(example.line)
                                  .arg(example.command)
                                  .arg(shell.exitCode())
                                  .arg(standardError);
        QVERIFY2(shell.exitStatus() == QProcess::NormalExit, qPrintable(where));
        if (example.message.isEmpty()) {
            QVERIFY2(shell.exitCode() == 0, qPrintable(where));
        } else {
            QVERIFY2(shell.exitCode() != 0, qPrintable(where));
            QVERIFY2(standardError.contains(QStringLiteral("tesk-console: ") + example.message), qPrintable(where));
        }
    }
}

void tst_Documentation::exitCodesAgree()
{
    QProcess console;
    console.start(QStringLiteral(TESK_CONSOLE_PROGRAM), {QStringLiteral("--help")});
    QVERIFY(console.waitForFinished(30000));
    QCOMPARE(console.exitCode(), 0);
    const QMap<int, QString> help = helpExitCodes(QString::fromUtf8(console.readAllStandardOutput()));
    QCOMPARE(help.keys(), (QList<int>{0, 1, 2, 3}));
    const QMap<int, QString> readme = readmeExitCodes(readTextFile(sourceFile(QStringLiteral("README.md"))));
    const QMap<int, QString> manual
        = manualExitCodes(readTextFile(sourceFile(QStringLiteral("platform/console/desktop/tesk-console.1"))));
    for (auto it = help.cbegin(); it != help.cend(); ++it) {
        QCOMPARE(readme.value(it.key()), it.value());
        QCOMPARE(manual.value(it.key()), it.value());
    }
    QCOMPARE(readme.keys(), help.keys());
    QCOMPARE(manual.keys(), help.keys());
}

QTEST_GUILESS_MAIN(tst_Documentation)
#include "tst_documentation.moc"

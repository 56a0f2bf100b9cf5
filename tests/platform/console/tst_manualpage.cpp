// The manual page tesk-console(1) against the program: every scripting
// command, every option of the usage text and every exit code is described
// in its section, so that a command added to the console cannot be left out.

#include "consolearguments.h"
#include "scriptcommand.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The text of the section ".SH title" up to the next section, with the
// roff escape for a minus ("\-") read as "-".
QString section(const QString &page, const QString &title)
{
    const int start = page.indexOf(QStringLiteral("\n.SH ") + title + QLatin1Char('\n'));
    if (start < 0)
        return QString();
    const int end = page.indexOf(QStringLiteral("\n.SH "), start + 1);
    return page.mid(start, end < 0 ? -1 : end - start).replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

// Whether the section has a tagged paragraph (.TP) whose tag starts with word.
bool hasEntry(const QString &text, const QString &word)
{
    const QRegularExpression tag(QStringLiteral("\\.TP\\n\\.B[IR]? ") + QRegularExpression::escape(word)
                                 + QStringLiteral("(\\s|\")"));
    return tag.match(text).hasMatch();
}

} // namespace

class tst_ManualPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void describesEveryCommand();
    void describesEveryOption();
    void describesEveryExitCode();

private:
    QString m_page;
};

void tst_ManualPage::initTestCase()
{
    QFile file(qEnvironmentVariable("TESK_SOURCE_DIR") + QStringLiteral("/platform/console/desktop/tesk-console.1"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    m_page = QString::fromUtf8(file.readAll());
}

void tst_ManualPage::describesEveryCommand()
{
    const QString commands = section(m_page, QStringLiteral("COMMANDS"));
    QVERIFY(!commands.isEmpty());
    const QList<const ScriptCommand *> all = ScriptCommand::all();
    QVERIFY(!all.isEmpty());
    for (const ScriptCommand *command : all)
        QVERIFY2(hasEntry(commands, QLatin1String(command->name)), command->name);
}

void tst_ManualPage::describesEveryOption()
{
    const QString options = section(m_page, QStringLiteral("OPTIONS"));
    QVERIFY(!options.isEmpty());
    QStringList seen;
    const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*"));
    // The options part of the usage (command arguments such as apply's
    // --check belong to their command).
    const QString usage = ConsoleArguments::usage();
    auto matches = option.globalMatch(usage.mid(usage.indexOf(QStringLiteral("Options:"))));
    while (matches.hasNext())
        seen << matches.next().captured();
    seen.removeDuplicates();
    QVERIFY(seen.contains(QStringLiteral("--root")));
    for (const QString &name : qAsConst(seen))
        QVERIFY2(options.contains(QStringLiteral(".TP\n.B ") + name)
                     || options.contains(QStringLiteral(".TP\n.BI ") + name)
                     || options.contains(QStringLiteral(".TP\n.BR -h \", \" ") + name),
                 qPrintable(name));
}

void tst_ManualPage::describesEveryExitCode()
{
    const QString exitStatus = section(m_page, QStringLiteral("EXIT STATUS"));
    for (const char *code : {"0", "1", "2", "3"})
        QVERIFY2(exitStatus.contains(QStringLiteral(".TP\n.B %1\n").arg(QLatin1String(code))), code);
}

QTEST_GUILESS_MAIN(tst_ManualPage)
#include "tst_manualpage.moc"

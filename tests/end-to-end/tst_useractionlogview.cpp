// The window's user-action log after real changes through every plug-in on a
// copy of the sample system: each record the plug-ins wrote is shown in
// words (none falls back to its stored text), in Russian without a stored
// token; the log view is photographed in English and in Russian
// (Testing/user-action-log-{en,ru}.png of the build tree, to be looked at).

#include "consolerun.h"
#include "mlog.h"
#include "systemroot.h"
#include "useractionlogmodel.h"
#include "useractionlogwidget.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <vector>

// initTestCase runs once, before both tests, and leaves a log that they only read. Qt calls the
// test slots in the order they are declared, so the English test is done before the Russian one
// installs a translator.
class tst_UserActionLogView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyRecordInWords();
    void russianWithoutStoredTokens();

private:
    // The log view photographed at the window's width.
    void photograph(const QString &language);

    // A member and not a local, because both tests read the log under its root after initTestCase
    // has returned.
    ConsoleFixture m_fixture;
};

// Makes the records the tests look for. A check that fails here makes Qt skip both tests, so
// neither runs on a half-written log.
void tst_UserActionLogView::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.setUp(&error), qPrintable(error));
    // The sample system's records name alice and developers, whose removal
    // the console would refuse.
    QVERIFY(m_fixture.dropDeviceRecords());
    const QString users = QStringLiteral("LocalComputer/LocalUsers");
    const QString devices = QStringLiteral("LocalComputer/LocalDevice");
    // The order matters. Bob's audit settings and capabilities are set before the entries with
    // "valid": false drop them. The Cameras rule exists before the device that names it and goes
    // after that device. The device is removed as "Cameras of bob", the name the update before it
    // gave.
    const QList<QStringList> changes{
        {"update", users + "/alice/LocalUserMac",
         R"({"properties": {"name": "alice", "minLevel": 0, "maxLevel": 2, "minCategory": "0x0",
             "maxCategory": "0x3", "maxILevel": 63}})"},
        {"update", users + "/bob/LocalUserAudit",
         R"({"kind": "AuditElementData", "successAudit": ["open", "exec"], "failAudit": "0x3"})"},
        {"update", "LocalComputer/LocalAudit/LocalAuditGroups/auditors",
         R"({"kind": "AuditElementData", "successAudit": "0x0", "failAudit": ["kill"]})"},
        {"update", users + "/bob/LocalUserAudit", R"({"kind": "AuditElementData", "valid": false})"},
        {"update", users + "/bob/LocalUserCapabilities",
         R"({"kind": "CapabilitiesElementData", "linuxCapabilities": "0x3000", "velcorCapabilities": "0x1"})"},
        {"update", users + "/bob/LocalUserCapabilities", R"({"kind": "CapabilitiesElementData", "valid": false})"},
        {"create", devices + "/LocalDeviceRules",
         R"({"kind": "RuleHeavyElementData", "name": "Cameras", "enabled": true,
             "expressions": ["KERNEL==\"video*\"", "SUBSYSTEM==\"video4linux\""]})"},
        {"create", devices + "/LocalDeviceDevices",
         R"({"kind": "DeviceHeavyElementData", "name": "Cameras for bob", "enabled": true, "user": "bob",
             "group": "users", "mode": "0640", "rules": ["Cameras"], "successAudit": ["open"],
             "failAudit": ["open", "write"]})"},
        {"update", devices + "/LocalDeviceDevices/Cameras for bob",
         R"({"kind": "DeviceHeavyElementData", "name": "Cameras of bob", "enabled": false})"},
        {"remove", devices + "/LocalDeviceDevices/Cameras of bob"},
        {"remove", devices + "/LocalDeviceRules/Cameras"},
        {"remove", "LocalComputer/LocalGroups/developers"},
        {"remove", users + "/carol"},
    };
    for (const QStringList &change : changes) {
        const ConsoleRun done = m_fixture.run(change, QStringLiteral(TESK_BUILT_PLUGIN_DIR));
        // All changes share this check, so the message carries the arguments and the console's
        // error output to tell which one failed.
        QVERIFY2(done.exitCode == 0,
                 qPrintable(change.join(QLatin1Char(' ')) + QLatin1Char('\n') + done.standardError));
    }
    // The widgets in the tests are given no path, so the root has to be set before the first of
    // them is built.
    SystemRoot::setRoot(m_fixture.root());
}

void tst_UserActionLogView::everyRecordInWords()
{
    UserActionLogWidget widget;
    const UserActionLogModel *model = widget.model();
    // Counted straight after construction with no event loop between, so the widget must have read
    // the log by then. initTestCase makes thirteen changes; fifteen rows therefore need a change
    // that writes several records, or records the sample log already had.
    QVERIFY(model->rowCount() >= 15);
    QSet<int> types;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex setting = model->index(row, UserActionLogModel::SettingColumn);
        const QString stored = setting.data(UserActionLogModel::StoredTextRole).toString();
        QVERIFY2(setting.data().toString() != stored, qPrintable(QStringLiteral("shown as stored: ") + stored));
        types.insert(setting.data(UserActionLogModel::TypeRole).toInt());
    }
    const QList<int> known = UserActionLogModel::knownTypes();
    // Equality works both ways: a row of a type the model does not list fails, and so does a
    // listed type that no row has. A type added to knownTypes() thus needs a record in this log.
    QCOMPARE(types, QSet<int>(known.cbegin(), known.cend()));
    photograph(QStringLiteral("en"));
}

void tst_UserActionLogView::russianWithoutStoredTokens()
{
    // The catalogs the window has in Russian: its own and every plug-in's.
    std::vector<std::unique_ptr<QTranslator>> translators;
    // The application keeps only the pointer it is given, so each translator lives on the heap,
    // where growth of the vector does not move it. They all go at the end of the test, after the
    // widget declared below them, and a destroyed QTranslator removes itself from the application.
    const auto install = [&translators](const QString &file, const QString &dir) {
        translators.push_back(std::make_unique<QTranslator>());
        return translators.back()->load(file, dir) && QCoreApplication::installTranslator(translators.back().get());
    };
    QVERIFY(install(QStringLiteral("tesk-console_ru"), QStringLiteral(TESK_CONSOLE_CATALOG_DIR)));
    const QStringList plugins = QDir(QStringLiteral(TESK_CATALOG_DIR)).entryList({QStringLiteral("*_ru.qm")});
    // Without a lower bound an empty or wrong folder would give no files, and the loop below would
    // pass without loading anything.
    QVERIFY(plugins.size() >= 6);
    for (const QString &file : plugins)
        QVERIFY2(install(file, QStringLiteral(TESK_CATALOG_DIR)), qPrintable(file));

    // Built only now, so that texts the widget fixes at construction are already translated.
    UserActionLogWidget widget;
    const UserActionLogModel *model = widget.model();
    static const QRegularExpression token(QStringLiteral("\\b(on|off|default)\\b|0x|^[ugo]:|-:-"));
    // Names stay as they are: accounts, the rule, expressions, capabilities.
    static const QRegularExpression names(
        QStringLiteral("\\b(alice|bob|carol|auditors|developers|users|Cameras|Linux|velcor)\\b|"
                       "(cap|velcor)_\\w+|[A-Z]+==\"[^\"]*\""));
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString shown = model->index(row, UserActionLogModel::SettingColumn).data().toString();
        // Looks at the whole text, before any name is cut out: "0x3" anywhere or "u:" at the start
        // fails, while "on" counts only as a whole word.
        QVERIFY2(!token.match(shown).hasMatch(), qPrintable(shown));
        // Works on a copy, as remove() edits in place and the message needs the full text.
        // KERNEL=="video*" goes as one piece, quoted part included, and a capability such as
        // velcor_x goes whole because the underscore is a word character. One Latin letter left
        // over fails the row.
        QVERIFY2(!QString(shown).remove(names).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                 qPrintable(QStringLiteral("left in English: ") + shown));
        const QString type = model->index(row, UserActionLogModel::TypeColumn).data().toString();
        QVERIFY2(type.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"))), qPrintable(type));
    }
    photograph(QStringLiteral("ru"));
}

// The language only names the file; the texts follow the translators the caller has installed, so
// call this while they are alive.
void tst_UserActionLogView::photograph(const QString &language)
{
    UserActionLogWidget widget;
    widget.resize(1024, 768);
    widget.view()->resizeColumnToContents(UserActionLogModel::SuccessColumn);
    widget.show();
    // Lets the window get its final layout before it is drawn into the picture.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QString file = QStringLiteral(TESK_SCREENSHOT_DIR "/user-action-log-%1.png").arg(language);
    // save() does not create folders; mkpath() also succeeds when the folder is already there.
    QVERIFY(QDir().mkpath(QStringLiteral(TESK_SCREENSHOT_DIR)));
    QVERIFY2(widget.grab().save(file), qPrintable(file));
    qInfo("screenshot: %s", qPrintable(file));
}

QTEST_MAIN(tst_UserActionLogView)
#include "tst_useractionlogview.moc"

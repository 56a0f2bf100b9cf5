// Export and apply through tesk-console's scripting interface, with the MAC
// and login policy plug-ins (and, where a test adds them, the capabilities
// and audit plug-ins): settings changed on one copy of the sample system are
// exported, planned and carried to a second copy, after which a second apply
// finds nothing to do.

#include "consolerun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// The files whose text snapshot() compares before and after a run, as absolute paths inside a
// fixture's root. A test that changes some other file, such as the capabilities database or
// /etc/fstab, has to read that file itself, because a change there does not show in a snapshot.
const QStringList settingFiles = {"/var/lib/velcor/cat", "/var/lib/velcor/lev",     "/var/lib/velcor/mac",
                                  "/var/lib/velcor/mic", "/etc/velcor/velcor.conf", "/etc/apache2/apache2.conf"};

// Returns true only if the file opens and takes the full byte count, so callers can wrap it in
// QVERIFY.
bool writeBytes(const QString &fileName, const QByteArray &bytes)
{
    // WriteOnly truncates, so a shorter document written over a longer one leaves no tail of the
    // old JSON behind; dependencyOrder writes settings.json twice. The QFile closes the file as it
    // goes out of scope, before the caller starts a run that reads it.
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// path -> action of the steps that change something.
QMap<QString, QString> changes(const QJsonObject &output)
{
    // Keyed by path, so the plan's order is lost here; use changedPaths() where order matters.
    // Everything but "unchanged" is taken, which includes "skip" steps. Output with no "plan"
    // member gives an empty map, just as a plan with nothing to do does, so callers test the exit
    // code first.
    QMap<QString, QString> steps;
    for (const QJsonValue &value : output.value(QStringLiteral("plan")).toArray()) {
        const QJsonObject step = value.toObject();
        if (step.value(QStringLiteral("action")).toString() != QLatin1String("unchanged"))
            steps.insert(step.value(QStringLiteral("path")).toString(),
                         step.value(QStringLiteral("action")).toString());
    }
    return steps;
}

// The paths of the steps that change something, in the plan's order.
QStringList changedPaths(const QJsonObject &output)
{
    // Same filter as changes(), but a list keeps the sequence in which the plan means to carry the
    // steps out.
    QStringList paths;
    for (const QJsonValue &value : output.value(QStringLiteral("plan")).toArray()) {
        const QJsonObject step = value.toObject();
        if (step.value(QStringLiteral("action")).toString() != QLatin1String("unchanged"))
            paths.append(step.value(QStringLiteral("path")).toString());
    }
    return paths;
}

// Gives the reason the plan holds against the step for this path. A step that is there but not
// refused gives an empty string, and a missing step gives "(no step)", so a failed comparison
// shows which of the two happened.
QString refusalOf(const QJsonObject &output, const QString &path)
{
    for (const QJsonValue &value : output.value(QStringLiteral("plan")).toArray()) {
        const QJsonObject step = value.toObject();
        if (step.value(QStringLiteral("path")).toString() == path)
            return step.value(QStringLiteral("refused")).toString();
    }
    return QStringLiteral("(no step)");
}

// Lets two copies of a database be compared by their entries alone: an entry that was dropped and
// made again may stand on another line. Empty lines are left out, so a trailing newline makes no
// difference either.
QStringList sortedLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

// The members the plan says would change in the step for this path, with dots for nesting, for
// example "properties.maxLevel". No step and a step without fields both give an empty list.
QStringList fieldsOf(const QJsonObject &output, const QString &path)
{
    // The first step with the path decides.
    for (const QJsonValue &value : output.value(QStringLiteral("plan")).toArray()) {
        const QJsonObject step = value.toObject();
        if (step.value(QStringLiteral("path")).toString() == path)
            return step.value(QStringLiteral("fields")).toVariant().toStringList();
    }
    return {};
}

} // namespace

// Each test works on two separate copies of the sample system. Settings are usually changed or
// just exported on m_source, the exported JSON is written to a file in m_target, and "apply" is
// run there, first with --check and then for real. The tests judge a run by its exit code, the
// JSON on standard output, the messages on standard error and the files in the fixture's root. An
// exit code of 1 goes with a plan in which a page refuses a value, 2 with a document or command
// line that cannot be used on this system.
class tst_SettingsExport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one, so no
    // test may count on changes left by another.
    void init();
    void roundTrip();
    void itemsAreKeyedByTheirTitles();
    void onlyItemIsKeyedByItsTitle();
    void refusalStopsTheApply();
    void dependencyOrder();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row; renaming one means renaming both.
    void removalsOnlyForCoveredLists_data();
    void removalsOnlyForCoveredLists();
    void userSettingsAreHeldOnce_data();
    void userSettingsAreHeldOnce();
    void listHeldSettingsAreWhatTheReadsGive();
    void entriesWithoutPlaceAreNamed();
    void missingAccountsAreSkipped();
    void documentErrors_data();
    void documentErrors();
    void wholeSystemRoundTrip();

private:
    // Fills the fixture and adds the two plug-ins that all tests share. It reports failure by its
    // return value because QVERIFY returns without a value and so cannot stand in a function
    // returning bool.
    bool setUpFixture(ConsoleFixture *fixture);
    static bool addPlugin(const ConsoleFixture &fixture, const QString &plugin);
    // The text of each file in settingFiles, in that order, so two snapshots can be compared
    // directly, whether of one system at two times or of two systems.
    QStringList snapshot(const ConsoleFixture &fixture) const;

    // The system the settings come from.
    ConsoleFixture m_source;
    // The system a document is applied to; tests that need no export use this one alone.
    ConsoleFixture m_target;
};

bool tst_SettingsExport::setUpFixture(ConsoleFixture *fixture)
{
    QString error;
    if (!fixture->setUp(&error)) {
        // The caller sees only false, so the reason has to be put in the test log here.
        qWarning("%s", qPrintable(error));
        return false;
    }
    // The MAC and login policy pages come from these two. Tests needing the device, capabilities
    // or audit pages add those plug-ins themselves, after init() and before their first run.
    for (const char *plugin : {"libtesk-local-mac-plugin.so", "libtesk-local-policy-zu-plugin.so"}) {
        if (!addPlugin(*fixture, QLatin1String(plugin)))
            return false;
    }
    return true;
}

bool tst_SettingsExport::addPlugin(const ConsoleFixture &fixture, const QString &plugin)
{
    // QFile::copy does not overwrite, so adding a plug-in that is already in the fixture's
    // directory returns false and fails the test.
    return QFile::copy(QStringLiteral(TESK_BUILT_PLUGIN_DIR "/") + plugin,
                       fixture.pluginDirectory() + QLatin1Char('/') + plugin);
}

QStringList tst_SettingsExport::snapshot(const ConsoleFixture &fixture) const
{
    QStringList contents;
    for (const QString &file : settingFiles)
        contents.append(readTextFile(fixture.rootFile(file)));
    return contents;
}

void tst_SettingsExport::init()
{
    // A failed check in init() makes Qt Test leave out the test function, so the tests can take
    // both systems as ready.
    QVERIFY(setUpFixture(&m_source));
    QVERIFY(setUpFixture(&m_target));
}

void tst_SettingsExport::roundTrip()
{
    // On the source: a new category, a label naming it, a level gone, the
    // login policy changed.
    const QString categories = QStringLiteral("LocalComputer/LocalMac/LocalMacCategories");
    // In the mask 0x100005 set below, 0x100000 is bit 20 and 0x5 is bits 2 and 0. The label thus
    // names category 20, which the change before it creates.
    const QString bobLabel = QStringLiteral("LocalComputer/LocalUsers/bob/LocalUserMac");
    for (const QStringList &change :
         {QStringList{"create", categories, "{\"kind\": \"MacElementData\", \"value\": 20, \"synonym\": \"Design\"}"},
          QStringList{"update", bobLabel, "{\"properties\": {\"maxLevel\": 3, \"maxCategory\": \"0x100005\"}}"},
          QStringList{"remove", "LocalComputer/LocalMac/LocalMacLevels/2"},
          QStringList{"update", "LocalComputer/LocalPolicyAccount/VelcorLocalLogin",
                      "{\"kind\": \"VelcorLocalLoginData\", \"value\": 3}"}}) {
        // The changes run one by one in list order, each as its own run, so a later one meets what
        // the earlier ones stored.
        const ConsoleRun changed = m_source.run(change);
        QVERIFY2(changed.exitCode == 0, qPrintable(change.join(' ') + changed.standardError));
    }

    const ConsoleRun exported = m_source.run({QStringLiteral("export")});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.standardError));
    const QJsonObject settings = exported.output.value(QStringLiteral("settings")).toObject();
    // An item's key is its list's path and its title: the category created with value 20 stands
    // under ".../LocalMacCategories/20".
    QCOMPARE(settings.value(categories + QStringLiteral("/20")).toObject().value(QStringLiteral("synonym")).toString(),
             QStringLiteral("Design"));
    QCOMPARE(settings.value(bobLabel)
                 .toObject()
                 .value(QStringLiteral("properties"))
                 .toObject()
                 .value(QStringLiteral("maxCategory"))
                 .toString(),
             QStringLiteral("0x100005"));
    QVERIFY(settings.contains(QStringLiteral("LocalComputer/Mac")));
    // "lists" names the lists the document covers in full. Only for such a list does an item
    // missing from "settings" mean that it is to be removed, which is how the loss of level 2
    // reaches the target.
    QVERIFY(exported.output.value(QStringLiteral("lists")).toArray().contains(categories));
    const QString file = m_target.filePath(QStringLiteral("settings.json"));
    // The export's output is written byte for byte, which also shows that it can serve as an apply
    // document without any change.
    QVERIFY(writeBytes(file, exported.standardOutput));

    // The plan, and nothing changed by --check.
    const QStringList before = snapshot(m_target);
    const ConsoleRun planned = m_target.run({QStringLiteral("apply"), file, QStringLiteral("--check")});
    QVERIFY2(planned.exitCode == 0, qPrintable(planned.standardError));
    // One step for each of the four changes made on the source. The comparison is with the whole
    // map, so a step for anything that was not changed fails the test as well.
    const QMap<QString, QString> expected{
        {categories + QStringLiteral("/20"), QStringLiteral("create")},
        {bobLabel, QStringLiteral("update")},
        {QStringLiteral("LocalComputer/LocalMac/LocalMacLevels/2"), QStringLiteral("remove")},
        {QStringLiteral("LocalComputer/LocalPolicyAccount/VelcorLocalLogin"), QStringLiteral("update")}};
    QCOMPARE(changes(planned.output), expected);
    // Both members of the label differ on the target, and the plan names them in sorted order, not
    // in the order in which the update gave them.
    QCOMPARE(fieldsOf(planned.output, bobLabel), (QStringList{"properties.maxCategory", "properties.maxLevel"}));
    // "applied" belongs to a real run only; with --check the member is absent, not empty.
    QVERIFY(!planned.output.contains(QStringLiteral("applied")));
    QCOMPARE(snapshot(m_target), before);

    // Carried out, the target's settings are the source's.
    const ConsoleRun applied = m_target.run({QStringLiteral("apply"), file});
    QVERIFY2(applied.exitCode == 0, qPrintable(applied.standardError));
    // Each planned change has to be reported as carried out: four steps planned, four paths
    // applied.
    QCOMPARE(applied.output.value(QStringLiteral("applied")).toArray().size(), expected.size());
    // Compares the text of the files, not just the values in them, so the apply must also write
    // the target's files in the same form and order as the single changes wrote the source's.
    QCOMPARE(snapshot(m_target), snapshot(m_source));

    // A second apply finds nothing to do.
    const ConsoleRun again = m_target.run({QStringLiteral("apply"), file});
    QVERIFY2(again.exitCode == 0, qPrintable(again.standardError));
    // The document still lists level 2's list as covered, but the level is gone now, so not even a
    // removal is left to plan.
    QCOMPARE(changes(again.output), (QMap<QString, QString>()));
    QVERIFY(again.output.value(QStringLiteral("applied")).toArray().isEmpty());
}

void tst_SettingsExport::itemsAreKeyedByTheirTitles()
{
    // The first item of a list is picked by its operation type too, but on
    // another system that picks another item.
    const ConsoleRun exported = m_source.run({QStringLiteral("export")});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.standardError));
    const QJsonObject settings = exported.output.value(QStringLiteral("settings")).toObject();
    const QString levels = QStringLiteral("LocalComputer/LocalMac/LocalMacLevels");
    // The key ends in the level's value, not in the operation type "LocalMacLevel", and a user's
    // node goes by the user's name in the same way.
    QVERIFY(settings.contains(levels + QStringLiteral("/0")));
    QVERIFY(!settings.contains(levels + QStringLiteral("/LocalMacLevel")));
    QVERIFY(settings.contains(QStringLiteral("LocalComputer/LocalUsers/root/LocalUserMac")));
    QVERIFY(!settings.contains(QStringLiteral("LocalComputer/LocalUsers/LocalUser/LocalUserMac")));

    // Where level 0 is gone, the plan makes it again and leaves level 1.
    const ConsoleRun removed = m_target.run({QStringLiteral("remove"), levels + QStringLiteral("/0")});
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.standardError));
    const QString file = m_target.filePath(QStringLiteral("settings.json"));
    QVERIFY(writeBytes(file, exported.standardOutput));
    const ConsoleRun planned = m_target.run({QStringLiteral("apply"), file, QStringLiteral("--check")});
    QVERIFY2(planned.exitCode == 0, qPrintable(planned.standardError));
    // Just the one creation: an update of level 1 would show as a second entry and fail the
    // comparison.
    QCOMPARE(changes(planned.output),
             (QMap<QString, QString>{{levels + QStringLiteral("/0"), QStringLiteral("create")}}));
}

void tst_SettingsExport::onlyItemIsKeyedByItsTitle()
{
    // A list with one item left: its type alone would pick it here, but the
    // first of the items on a system with more, so that the apply there
    // would remove the item the document holds.
    for (ConsoleFixture *fixture : {&m_source, &m_target})
        QVERIFY(addPlugin(*fixture, QStringLiteral("libtesk-local-device-plugin.so")));
    const QString rules = QStringLiteral("LocalComputer/LocalDevice/LocalDeviceRules");
    // Leaves "USB storage devices" as the only rule on the source, while the target keeps both
    // rules of the sample.
    const ConsoleRun removed = m_source.run({QStringLiteral("remove"), rules + QStringLiteral("/Card readers")});
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.standardError));
    // A path given to "export" narrows the document to what lies under it, here one list, so the
    // keys can be checked in full.
    const ConsoleRun exported = m_source.run({QStringLiteral("export"), rules});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.standardError));
    QCOMPARE(exported.output.value(QStringLiteral("settings")).toObject().keys(),
             QStringList{rules + QStringLiteral("/USB storage devices")});

    const QString file = m_target.filePath(QStringLiteral("settings.json"));
    QVERIFY(writeBytes(file, exported.standardOutput));
    const ConsoleRun planned = m_target.run({QStringLiteral("apply"), file, QStringLiteral("--check")});
    QVERIFY2(planned.exitCode == 0, qPrintable(planned.standardError));
    // The target holds the document's rule unchanged, so the only step is the removal of the rule
    // the source no longer has.
    QCOMPARE(changes(planned.output),
             (QMap<QString, QString>{{rules + QStringLiteral("/Card readers"), QStringLiteral("remove")}}));
}

void tst_SettingsExport::refusalStopsTheApply()
{
    // A document asking for a category the page refuses, and a level after
    // it: the plan refuses the category, --check as the real run, and the
    // level is not made.
    const QString file = m_target.filePath(QStringLiteral("settings.json"));
    // Written by hand because no export could hold category 70: the accepted digits are 0 to 63.
    // The empty "lists" keeps removals out of the plan. Category 70 comes before level 9 in path
    // order, so the level would be the step after the refused one.
    QVERIFY(writeBytes(file, R"({"format": "tesk-console-settings", "version": 1, "path": "",
        "lists": [], "settings": {
          "LocalComputer/LocalMac/LocalMacCategories/70": {"kind": "MacElementData", "value": 70, "synonym": "Far"},
          "LocalComputer/LocalMac/LocalMacLevels/9": {"kind": "MacElementData", "value": 9, "synonym": "Nine"}}})"));
    const QStringList before = snapshot(m_target);
    // The run with --check comes first and the real one second. Neither may change a file, so the
    // one snapshot taken before the loop serves for both.
    for (const bool check : {true, false}) {
        QStringList arguments{QStringLiteral("apply"), file};
        if (check)
            arguments.append(QStringLiteral("--check"));
        const ConsoleRun applied = m_target.run(arguments);
        // The document itself is sound and each entry has its place; it is the page that turns
        // down a value, which gives 1 and not the 2 of documentErrors.
        QCOMPARE(applied.exitCode, 1);
        // The page's reason must be found in two places: in the step of the plan, for scripts, and
        // on standard error, for people.
        QCOMPARE(refusalOf(applied.output, QStringLiteral("LocalComputer/LocalMac/LocalMacCategories/70")),
                 QStringLiteral("Digit 70 is outside the range 0 to 63."));
        QVERIFY2(applied.standardError.contains(QStringLiteral("Digit 70 is outside the range 0 to 63.")),
                 qPrintable(applied.standardError));
        // A missing "applied" reads as an empty array too, so this line fits both passes. Level 9
        // has nothing wrong with it, yet it must not be applied.
        QVERIFY(applied.output.value(QStringLiteral("applied")).toArray().isEmpty());
        QCOMPARE(snapshot(m_target), before);
    }
}

void tst_SettingsExport::dependencyOrder()
{
    // Device records name rules, which gives the test a dependency between two lists of one
    // plug-in.
    QVERIFY(addPlugin(m_target, QStringLiteral("libtesk-local-device-plugin.so")));
    // Taken before any change: it is the base for the edited documents below and the state to
    // which the target is brought back.
    const ConsoleRun original = m_target.run({QStringLiteral("export")});
    QVERIFY2(original.exitCode == 0, qPrintable(original.standardError));
    // The lists in the other order, the MAC lists first: the order of the
    // removals does not follow it.
    QJsonObject originalDocument = original.output;
    // Prepending turns the order round: lists [A, B, C] become [C, B, A].
    QJsonArray lists;
    for (const QJsonValue &list : original.output.value(QStringLiteral("lists")).toArray())
        lists.prepend(list);
    originalDocument.insert(QStringLiteral("lists"), lists);
    const QString originalFile = m_target.filePath(QStringLiteral("original.json"));
    QVERIFY(writeBytes(originalFile, QJsonDocument(originalDocument).toJson()));

    // A new record naming a new rule, which comes after it in path order,
    // and a new category: the rule and the category are made first.
    const QString rules = QStringLiteral("LocalComputer/LocalDevice/LocalDeviceRules");
    const QString records = QStringLiteral("LocalComputer/LocalDevice/LocalDeviceDevices");
    QJsonObject document = original.output;
    // A QJsonObject is copied by value and keeps its keys sorted. The edited settings therefore
    // have to be put back into the document, and the order of the inserts below has no effect on
    // the file.
    QJsonObject settings = document.value(QStringLiteral("settings")).toObject();
    settings.insert(rules + QStringLiteral("/Cams"),
                    QJsonDocument::fromJson(R"({"kind": "RuleHeavyElementData", "name": "Cams", "enabled": true,
                        "expressions": ["KERNEL==\"video*\""]})")
                        .object());
    settings.insert(records + QStringLiteral("/Cams for bob"),
                    QJsonDocument::fromJson(R"({"kind": "DeviceHeavyElementData", "name": "Cams for bob",
                        "enabled": true, "user": "bob", "group": "users", "mode": "0640", "rules": ["Cams"]})")
                        .object());
    settings.insert(
        QStringLiteral("LocalComputer/LocalMac/LocalMacCategories/20"),
        QJsonDocument::fromJson(R"({"kind": "MacElementData", "value": 20, "synonym": "Design"})").object());
    document.insert(QStringLiteral("settings"), settings);
    const QString file = m_target.filePath(QStringLiteral("settings.json"));
    QVERIFY(writeBytes(file, QJsonDocument(document).toJson()));
    // Path order would be the exact reverse: LocalDeviceDevices, then LocalDeviceRules, then
    // LocalMac. The expected order can therefore come only from what depends on what, not from the
    // sorting of the keys.
    const QStringList made{QStringLiteral("LocalComputer/LocalMac/LocalMacCategories/20"),
                           rules + QStringLiteral("/Cams"), records + QStringLiteral("/Cams for bob")};
    const ConsoleRun planned = m_target.run({QStringLiteral("apply"), file, QStringLiteral("--check")});
    QVERIFY2(planned.exitCode == 0, qPrintable(planned.standardError));
    // With --check the rule "Cams" does not exist yet, but the record naming it is accepted
    // because an earlier step of the same plan makes it.
    QCOMPARE(changedPaths(planned.output), made);
    const ConsoleRun applied = m_target.run({QStringLiteral("apply"), file});
    QVERIFY2(applied.exitCode == 0, qPrintable(applied.standardError));
    // The real run reports its steps in the order in which it carried them out, and that has to be
    // the planned order.
    QCOMPARE(applied.output.value(QStringLiteral("applied")).toVariant().toStringList(), made);
    // Shows that the new rule's expression reached the generated udev file, which is not among the
    // files of a snapshot.
    QVERIFY(readTextFile(m_target.rootFile(QStringLiteral("/etc/udev/rules.d/70-klov-device-access.rules")))
                .contains(QStringLiteral("video")));

    // Back to the original: the record goes before the rule it names.
    const ConsoleRun back = m_target.run({QStringLiteral("apply"), originalFile});
    QVERIFY2(back.exitCode == 0, qPrintable(back.standardError));
    // The order of making turned round: were the rule to go first, a record would for a while name
    // a rule that is not there.
    QCOMPARE(back.output.value(QStringLiteral("applied")).toVariant().toStringList(),
             (QStringList{records + QStringLiteral("/Cams for bob"), rules + QStringLiteral("/Cams"),
                          QStringLiteral("LocalComputer/LocalMac/LocalMacCategories/20")}));

    // A record naming a rule that nothing makes: --check refuses it as the
    // real run does.
    settings = original.output.value(QStringLiteral("settings")).toObject();
    settings.insert(records + QStringLiteral("/Cams for bob"),
                    QJsonDocument::fromJson(R"({"kind": "DeviceHeavyElementData", "name": "Cams for bob",
                        "enabled": true, "rules": ["Cams"]})")
                        .object());
    document.insert(QStringLiteral("settings"), settings);
    QVERIFY(writeBytes(file, QJsonDocument(document).toJson()));
    const QStringList before = snapshot(m_target);
    // Both passes must give the same refusal. A --check that looked at the record alone, without
    // the rules the plan leaves in place, would let it through.
    for (const bool check : {true, false}) {
        QStringList arguments{QStringLiteral("apply"), file};
        if (check)
            arguments.append(QStringLiteral("--check"));
        const ConsoleRun refused = m_target.run(arguments);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refusalOf(refused.output, records + QStringLiteral("/Cams for bob")),
                 QStringLiteral("There is no rule \"Cams\"."));
        QCOMPARE(snapshot(m_target), before);
    }
}

void tst_SettingsExport::removalsOnlyForCoveredLists_data()
{
    // The rows differ in what "lists" says while "settings" stays empty in each, so whatever the
    // plan does comes from the coverage alone.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("removed"); // the lists all of whose items go

    const QString categories = QStringLiteral("LocalComputer/LocalMac/LocalMacCategories");
    // Leaving "lists" out means the same as an empty one: nothing is covered, so nothing is
    // removed.
    QTest::newRow("no lists") << QByteArray(R"({"format": "tesk-console-settings", "version": 1, "settings": {}})")
                              << QStringList();
    QTest::newRow("an empty list of lists")
        << QByteArray(R"({"format": "tesk-console-settings", "version": 1, "path": "", "lists": [], "settings": {}})")
        << QStringList();
    // The path takes in the whole MAC page, but only the categories are named as covered. The
    // levels lie under the path too and must stay.
    QTest::newRow("one list named") << QByteArray(
        R"({"format": "tesk-console-settings", "version": 1, "path": "LocalComputer/LocalMac",
             "lists": ["LocalComputer/LocalMac/LocalMacCategories"], "settings": {}})")
                                    << QStringList{categories};
}

void tst_SettingsExport::removalsOnlyForCoveredLists()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, removed);
    const QString file = m_target.filePath(QStringLiteral("settings.json"));
    QVERIFY(writeBytes(file, document));
    const ConsoleRun planned = m_target.run({QStringLiteral("apply"), file, QStringLiteral("--check")});
    QVERIFY2(planned.exitCode == 0, qPrintable(planned.standardError));
    QSet<QString> lists;
    const QMap<QString, QString> steps = changes(planned.output);
    for (auto it = steps.cbegin(); it != steps.cend(); ++it) {
        // With empty settings there is nothing to create or update, so any other action is wrong.
        QCOMPARE(it.value(), QStringLiteral("remove"));
        // Cuts the item's title off at the last slash: ".../LocalMacCategories/3" gives
        // ".../LocalMacCategories". The set then holds each list once, however many of its items
        // go.
        lists.insert(it.key().left(it.key().lastIndexOf(QLatin1Char('/'))));
    }
    QCOMPARE(lists, QSet<QString>(removed.cbegin(), removed.cend()));
    // Removing every item of a list is said in a warning.
    const QJsonArray warnings = planned.output.value(QStringLiteral("warnings")).toArray();
    // One warning for each list that would be emptied, and none in the rows where nothing is
    // removed.
    QCOMPARE(warnings.size(), removed.size());
    for (const QString &list : qAsConst(removed)) {
        // The 6 is the number of categories in the sample system; it changes if the sample does.
        const QString warning = QStringLiteral("the plan removes every item of \"%1\" (6 items)").arg(list);
        // The rows name one list at most, so the first warning is the one for it.
        QCOMPARE(warnings.first().toString(), warning);
        QVERIFY2(planned.standardError.contains(QStringLiteral("warning: ") + warning),
                 qPrintable(planned.standardError));
    }
}

void tst_SettingsExport::userSettingsAreHeldOnce_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("userNode"); // under each user
    // Its items are the users who have an entry, so the same data can be reached by two paths:
    // through this list and through the node under the user.
    QTest::addColumn<QString>("list");     // the users with personal settings
    QTest::addColumn<QString>("noEntry");  // the update that drops alice's entry
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("olderDocument");

    const QString capabilities = QStringLiteral("libtesk-local-capabilities-plugin.so");
    const QString noCapabilities = QStringLiteral("{\"kind\": \"CapabilitiesElementData\", \"valid\": false}");
    const QString audit = QStringLiteral("libtesk-local-audit-plugin.so");
    const QString noAudit = QStringLiteral("{\"kind\": \"AuditElementData\", \"valid\": false}");
    // Each plug-in runs twice, with the document as exported and with one rebuilt in the older
    // form. The row names become "audit" and "audit, older document".
    for (const bool older : {false, true}) {
        const char *form = older ? ", older document" : "";
        QTest::addRow("capabilities%s", form)
            << capabilities << "LocalUserCapabilities"
            << "LocalComputer/LocalCapabilitiesUsers" << noCapabilities << "/var/lib/velcor/cap" << older;
        QTest::addRow("audit%s", form) << audit << "LocalUserAudit"
                                       << "LocalComputer/LocalAudit/LocalAuditUsers" << noAudit << "/var/lib/velcor/aud"
                                       << older;
    }
}

void tst_SettingsExport::userSettingsAreHeldOnce()
{
    QFETCH(QString, plugin);
    QFETCH(QString, userNode);
    QFETCH(QString, list);
    QFETCH(QString, noEntry);
    QFETCH(QString, database);
    QFETCH(bool, olderDocument);
    // Both systems need the plug-in before their first run: the source to export the entries, the
    // target to apply them.
    QVERIFY(addPlugin(m_source, plugin));
    QVERIFY(addPlugin(m_target, plugin));

    // A user's entry is the setting of the node under the user, which also
    // says when the user has none; the list of users with entries repeats
    // nothing of it.
    const ConsoleRun exported = m_source.run({QStringLiteral("export")});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.standardError));
    QJsonObject settings = exported.output.value(QStringLiteral("settings")).toObject();
    const QString alice = QStringLiteral("LocalComputer/LocalUsers/alice/") + userNode;
    QVERIFY(settings.value(alice).toObject().value(QStringLiteral("valid")).toBool());
    // The default of true makes a missing member fail: bob's node has to say outright that he has
    // no entry.
    QCOMPARE(settings.value(QStringLiteral("LocalComputer/LocalUsers/bob/") + userNode)
                 .toObject()
                 .value(QStringLiteral("valid"))
                 .toBool(true),
             false);
    // No key may lie under the list, or the same entry would stand in the document twice.
    for (const QString &key : settings.keys())
        QVERIFY2(!key.startsWith(list + QLatin1Char('/')), qPrintable(key));
    QJsonObject document = exported.output;
    if (olderDocument) {
        // An earlier export held each entry in the list too.
        for (const QString &key : settings.keys()) {
            const QJsonObject value = settings.value(key).toObject();
            // Only users with an entry were in the list, hence the test of "valid". For alice, the
            // value of "LocalUsers/alice/" and the user node is put under the list's path and
            // "/alice" as well, named by the value's own "name".
            if (key.endsWith(QLatin1Char('/') + userNode) && value.value(QStringLiteral("valid")).toBool())
                settings.insert(list + QLatin1Char('/') + value.value(QStringLiteral("name")).toString(), value);
        }
        // Makes sure the loop did add something; without this the older row could pass while
        // testing the current form again.
        QVERIFY(settings.contains(list + QStringLiteral("/alice")));
        document.insert(QStringLiteral("settings"), settings);
    }
    const QString file = m_target.filePath(QStringLiteral("settings.json"));
    QVERIFY(writeBytes(file, QJsonDocument(document).toJson()));

    // On the system it came from there is nothing to do.
    const QString sourceFile = m_source.filePath(QStringLiteral("settings.json"));
    QVERIFY(writeBytes(sourceFile, QJsonDocument(document).toJson()));
    // The source's database before the apply. It is the measure for "nothing changed" on the
    // source and, further down, for the target's restored entry.
    const QString stored = readTextFile(m_source.rootFile(database));
    const ConsoleRun same = m_source.run({QStringLiteral("apply"), sourceFile});
    QVERIFY2(same.exitCode == 0, qPrintable(same.standardError));
    QCOMPARE(changes(same.output), (QMap<QString, QString>()));
    // Compared without sorting: with nothing to do, not even the order of the lines may change.
    QCOMPARE(readTextFile(m_source.rootFile(database)), stored);

    // Where alice has no entry, the apply makes it again.
    const ConsoleRun dropped = m_target.run({QStringLiteral("update"), alice, noEntry});
    QVERIFY2(dropped.exitCode == 0, qPrintable(dropped.standardError));
    // Proves that the update really dropped the entry, so that the apply has something to restore.
    QVERIFY(sortedLines(readTextFile(m_target.rootFile(database))) != sortedLines(stored));
    const ConsoleRun applied = m_target.run({QStringLiteral("apply"), file});
    QVERIFY2(applied.exitCode == 0, qPrintable(applied.standardError));
    // An update, not a creation: alice's node stays under her even when she has no entry. For the
    // older document this also shows that the copy in the list adds no step of its own, though the
    // target's list lacks alice at this point.
    QCOMPARE(changes(applied.output), (QMap<QString, QString>{{alice, QStringLiteral("update")}}));
    QCOMPARE(sortedLines(readTextFile(m_target.rootFile(database))), sortedLines(stored));
    // The list takes its items from the stored entries, so alice must be back in it although the
    // apply worked through her own node.
    const ConsoleRun listed = m_target.run({QStringLiteral("read"), list});
    QVERIFY2(listed.exitCode == 0, qPrintable(listed.standardError));
    QVERIFY(childTitles(listed.output.value(QStringLiteral("node")).toObject()).contains(QStringLiteral("alice")));

    // For the older document this also checks that the entry held twice does not keep the plan
    // busy once the target matches.
    const ConsoleRun again = m_target.run({QStringLiteral("apply"), file});
    QVERIFY2(again.exitCode == 0, qPrintable(again.standardError));
    QCOMPARE(changes(again.output), (QMap<QString, QString>()));
}

void tst_SettingsExport::listHeldSettingsAreWhatTheReadsGive()
{
    // An export of the whole system takes users' capabilities and the
    // personal audit settings of users and groups from the lists of
    // entries; an export of one account reads that account's nodes. Both
    // give the same settings: for accounts with and without entries, and
    // for a name that is not plain ASCII, which is read from its node.
    for (const char *plugin : {"libtesk-local-capabilities-plugin.so", "libtesk-local-audit-plugin.so"})
        QVERIFY(addPlugin(m_source, QLatin1String(plugin)));
    // Reads the file and writes it back with the lines added. The argument is evaluated before
    // writeBytes() opens the file, so the old text is in memory by the time the file is truncated.
    const auto append = [this](const QString &file, const QByteArray &lines) {
        const QString path = m_source.rootFile(file);
        return writeBytes(path, readTextFile(path).toUtf8() + lines);
    };
    // The bytes c3 ab are the letter of the name in UTF-8; the colon after them ends the hex
    // escape. The account needs lines in passwd and group as well as its entries below, since the
    // nodes compared here lie under the user and the group.
    QVERIFY(append(QStringLiteral("/etc/passwd"), "zo\xc3\xab:x:1600:1600::/home/zoe:/bin/sh\n"));
    QVERIFY(append(QStringLiteral("/etc/group"), "zo\xc3\xab:x:1600:\n"));
    QVERIFY(append(QStringLiteral("/var/lib/velcor/cap"), "zo\xc3\xab:0x2:0x40\n"));
    // The same name once as a user and once as a group, with different values, so a mix-up of the
    // two kinds would show in the comparison.
    QVERIFY(append(QStringLiteral("/var/lib/velcor/aud"), "user:zo\xc3\xab:0x3:0x1\ngroup:zo\xc3\xab:0x4:0x0\n"));

    const ConsoleRun whole = m_source.run({QStringLiteral("export")});
    QVERIFY2(whole.exitCode == 0, qPrintable(whole.standardError));
    const QJsonObject settings = whole.output.value(QStringLiteral("settings")).toObject();
    // The same name as in the files, here as the code point U+00EB, since paths are compared as
    // QString.
    const QString zoe = QStringLiteral("zo\u00eb");
    // The last field of the line added to the capabilities file, which shows that the entry was
    // read under its proper name and not passed over.
    QCOMPARE(settings.value(QStringLiteral("LocalComputer/LocalUsers/%1/LocalUserCapabilities").arg(zoe))
                 .toObject()
                 .value(QStringLiteral("linuxCapabilities"))
                 .toString(),
             QStringLiteral("0x40"));
    // Counts the settings compared, since an export that came back empty would pass the loop
    // without a single check. The least number is 4 users × 2 settings + 3 groups × 1 = 11; it is
    // a lower bound because an account can have other settings too, such as its MAC label.
    int compared = 0;
    for (const QString &account :
         {QStringLiteral("LocalUsers/alice"), QStringLiteral("LocalUsers/bob"), QStringLiteral("LocalUsers/frank"),
          QStringLiteral("LocalUsers/") + zoe, QStringLiteral("LocalGroups/developers"),
          QStringLiteral("LocalGroups/users"), QStringLiteral("LocalGroups/") + zoe}) {
        const ConsoleRun one = m_source.run({QStringLiteral("export"), QStringLiteral("LocalComputer/") + account});
        QVERIFY2(one.exitCode == 0, qPrintable(one.standardError));
        const QJsonObject own = one.output.value(QStringLiteral("settings")).toObject();
        // Goes from the single account to the whole: each setting the account's own export gives
        // must be in the full export with an equal value.
        for (auto it = own.begin(); it != own.end(); ++it) {
            QVERIFY2(settings.contains(it.key()), qPrintable(it.key()));
            QCOMPARE(settings.value(it.key()), it.value());
            ++compared;
        }
    }
    // Capabilities and audit settings of four users, audit settings of
    // three groups.
    QVERIFY(compared >= 11);
}

void tst_SettingsExport::entriesWithoutPlaceAreNamed()
{
    // Settings of two users this system does not have, beside a category it
    // could make: every such entry is named, and nothing is begun.
    const QString file = m_target.filePath(QStringLiteral("settings.json"));
    // The category could be made without trouble. It is there to show that one entry without a
    // place holds back the rest as well.
    QVERIFY(writeBytes(file, R"({"format": "tesk-console-settings", "version": 1, "path": "",
        "lists": [], "settings": {
          "LocalComputer/LocalMac/LocalMacCategories/20": {"kind": "MacElementData", "value": 20, "synonym": "Design"},
          "LocalComputer/LocalUsers/yan/LocalUserMac": {"kind": "ElementData", "name": "yan"},
          "LocalComputer/LocalUsers/zed/LocalUserMac": {"kind": "ElementData", "name": "zed"}}})"));
    const QStringList before = snapshot(m_target);
    for (const bool check : {true, false}) {
        QStringList arguments{QStringLiteral("apply"), file};
        if (check)
            arguments.append(QStringLiteral("--check"));
        const ConsoleRun applied = m_target.run(arguments);
        // 2 and not 1: the document does not fit this system, which is a different case from a
        // page refusing a value.
        QCOMPARE(applied.exitCode, 2);
        for (const QString &user : {QStringLiteral("yan"), QStringLiteral("zed")}) {
            const QString path = QStringLiteral("LocalComputer/LocalUsers/%1/LocalUserMac").arg(user);
            // The reason names the first part of the path that is missing, the user, and not the
            // MAC node below it.
            const QString reason = QStringLiteral("no node \"%1\" under \"LocalComputer/LocalUsers\"").arg(user);
            QVERIFY2(applied.standardError.contains(QStringLiteral("\"%1\" is not there: %2").arg(path, reason)),
                     qPrintable(applied.standardError));
            // Stays empty if the plan has no step for the path, and the comparison after the loop
            // then fails. Both users are checked, so a run that stops at the first missing one
            // does not pass.
            QJsonObject step;
            for (const QJsonValue &value : applied.output.value(QStringLiteral("plan")).toArray()) {
                if (value.toObject().value(QStringLiteral("path")).toString() == path)
                    step = value.toObject();
            }
            QCOMPARE(step.value(QStringLiteral("refused")).toString(), QStringLiteral("not there: ") + reason);
        }
        // The real run has to have the member, though empty, to say that nothing was carried out;
        // with --check it has to be absent.
        QCOMPARE(applied.output.contains(QStringLiteral("applied")), !check);
        QVERIFY(applied.output.value(QStringLiteral("applied")).toArray().isEmpty());
        QCOMPARE(snapshot(m_target), before);
    }
}

void tst_SettingsExport::missingAccountsAreSkipped()
{
    // With --missing skip the entries of a user and a group this system
    // lacks are skipped steps with a warning each; the category is made.
    const QString category = QStringLiteral("LocalComputer/LocalMac/LocalMacCategories/20");
    // Path and expected reason of each skipped step. The wording differs by case: for "zed" itself
    // the parent is there but takes no new items, while for the nodes below "zed" and "ghosts" the
    // account on the way is missing.
    const QMap<QString, QString> missing{
        {QStringLiteral("LocalComputer/LocalUsers/zed/LocalUserMac"),
         QStringLiteral("not there: no node \"zed\" under \"LocalComputer/LocalUsers\"")},
        {QStringLiteral("LocalComputer/LocalUsers/zed"),
         QStringLiteral("not there, and \"LocalComputer/LocalUsers\" takes no new items")},
        {QStringLiteral("LocalComputer/LocalGroups/ghosts/LocalGroupMac"),
         QStringLiteral("not there: no node \"ghosts\" under \"LocalComputer/LocalGroups\"")}};
    const QString file = m_target.filePath(QStringLiteral("settings.json"));
    QVERIFY(writeBytes(file, R"({"format": "tesk-console-settings", "version": 1, "path": "",
        "lists": [], "settings": {
          "LocalComputer/LocalMac/LocalMacCategories/20": {"kind": "MacElementData", "value": 20, "synonym": "Design"},
          "LocalComputer/LocalUsers/zed": {"kind": "ElementData", "name": "zed"},
          "LocalComputer/LocalUsers/zed/LocalUserMac": {"kind": "ElementData", "name": "zed", "properties": {"maxLevel": 1}},
          "LocalComputer/LocalGroups/ghosts/LocalGroupMac": {"kind": "ElementData", "name": "ghosts"}}})"));
    const QStringList before = snapshot(m_target);
    for (const bool check : {true, false}) {
        // The choice has to follow --missing directly, so --check is put in at index 2, before it:
        // apply, file, --check, --missing, skip.
        QStringList arguments{QStringLiteral("apply"), file, QStringLiteral("--missing"), QStringLiteral("skip")};
        if (check)
            arguments.insert(2, QStringLiteral("--check"));
        const ConsoleRun applied = m_target.run(arguments);
        QVERIFY2(applied.exitCode == 0, qPrintable(applied.standardError));
        QMap<QString, QString> skipped;
        for (const QJsonValue &value : applied.output.value(QStringLiteral("plan")).toArray()) {
            const QJsonObject step = value.toObject();
            if (step.value(QStringLiteral("action")).toString() == QLatin1String("skip"))
                skipped.insert(step.value(QStringLiteral("path")).toString(),
                               step.value(QStringLiteral("skipped")).toString());
            // A skipped step carries its reason in "skipped" and must not count as refused, as a
            // refusal would stop the category from being made.
            QVERIFY2(!step.contains(QStringLiteral("refused")),
                     qPrintable(step.value(QStringLiteral("path")).toString()));
        }
        QCOMPARE(skipped, missing);
        // The output also lists the skipped paths by themselves. They are sorted here because
        // keys() of a QMap comes in ascending order.
        QStringList listed = applied.output.value(QStringLiteral("skipped")).toVariant().toStringList();
        listed.sort();
        QCOMPARE(listed, missing.keys());
        for (const QString &path : missing.keys())
            QVERIFY2(applied.standardError.contains(QStringLiteral("warning: skipped: \"%1\" is not there").arg(path)),
                     qPrintable(applied.standardError));
        // changes() holds the skipped steps too, so only the category is looked up and the map is
        // not compared as a whole.
        QCOMPARE(changes(applied.output).value(category), QStringLiteral("create"));
        if (check) {
            QCOMPARE(snapshot(m_target), before);
        } else {
            // Skipped paths do not appear among the applied ones: of the four entries only the
            // category was carried out.
            QCOMPARE(applied.output.value(QStringLiteral("applied")).toArray(), QJsonArray{category});
            QVERIFY(readTextFile(m_target.rootFile(QStringLiteral("/var/lib/velcor/cat")))
                        .contains(QStringLiteral("Design")));
        }
    }
}

void tst_SettingsExport::documentErrors_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("options");
    // A part of the message is enough, as the test looks for it anywhere in the standard error
    // output.
    QTest::addColumn<QString>("message");

    const QStringList skip{QStringLiteral("--missing"), QStringLiteral("skip")};
    QTest::newRow("no JSON") << QByteArray("{") << QStringList() << "is no JSON object";
    QTest::newRow("another document") << QByteArray(R"({"records": []})") << QStringList() << "is no settings document";
    // Without --missing skip an absent user is an error, since the list of users takes no new
    // items.
    QTest::newRow("a node that cannot be made")
        << QByteArray(R"({"format": "tesk-console-settings", "version": 1, "lists": [],
             "settings": {"LocalComputer/LocalUsers/zed": {"kind": "ElementData"}}})")
        << QStringList()
        << "\"LocalComputer/LocalUsers/zed\" is not there and \"LocalComputer/LocalUsers\" takes no new items";
    // A document that says nothing of what it covers removes nothing.
    for (const char *settings : {"null", "[]", "\"all\"", "{\"LocalComputer/Mac\": []}"}) {
        QTest::addRow("settings %s", settings)
            << QStringLiteral(R"({"format": "tesk-console-settings", "version": 1, "path": "",
                 "lists": ["LocalComputer/LocalMac/LocalMacCategories"], "settings": %1})")
                   .arg(QLatin1String(settings))
                   .toUtf8()
            << QStringList() << "must be an object";
    }
    // A missing member is as dangerous as a wrong one, for the same reason, and must not pass for
    // an empty object.
    QTest::newRow("settings missing") << QByteArray(R"({"format": "tesk-console-settings", "version": 1, "path": "",
             "lists": ["LocalComputer/LocalMac/LocalMacCategories"]})")
                                      << QStringList() << "\"settings\" must be an object";
    // A plain string is refused even though it is the path of a real list; one list still has to
    // be given as an array.
    QTest::newRow("lists not a list") << QByteArray(
        R"({"format": "tesk-console-settings", "version": 1, "lists": "LocalComputer/LocalMac/LocalMacLevels",
             "settings": {}})") << QStringList()
                                      << "\"lists\" must be a list of paths";
    // The path says which part of the system the document speaks for, so a covered list outside it
    // contradicts the document, and removing that list's items on its word would be wrong.
    QTest::newRow("a list outside the path")
        << QByteArray(R"({"format": "tesk-console-settings", "version": 1, "path": "LocalComputer/LocalPolicyAccount",
             "lists": ["LocalComputer/LocalMac/LocalMacLevels"], "settings": {}})")
        << QStringList()
        << "the list \"LocalComputer/LocalMac/LocalMacLevels\" is not under the document's path "
           "\"LocalComputer/LocalPolicyAccount\"";
    // Unknown members are errors, as a typing mistake would otherwise drop the value without a
    // word. The message lists the members the kind does have.
    QTest::newRow("a misspelt member")
        << QByteArray(R"({"format": "tesk-console-settings", "version": 1, "lists": [],
             "settings": {"LocalComputer/LocalMac/LocalMacLevels/0": {"kind": "MacElementData", "synonim": "x"}}})")
        << QStringList()
        << "MacElementData has no member \"synonim\"; its members are kind, name, properties, synonym, users, value";
    QTest::newRow("data of no known kind")
        << QByteArray(R"({"format": "tesk-console-settings", "version": 1, "lists": [],
             "settings": {"LocalComputer/Mac": {"kind": "NoSuchData"}}})")
        << QStringList() << "invalid element data for \"LocalComputer/Mac\"";
    // Only what lies under a missing account is skipped: a plug-in's node
    // that is not there still stops the plan.
    QTest::newRow("a missing node that is no account, with skip")
        << QByteArray(R"({"format": "tesk-console-settings", "version": 1, "lists": [],
             "settings": {"LocalComputer/LocalNoSuchPlugin/Thing": {"kind": "ElementData"}}})")
        << skip << "\"LocalComputer/LocalNoSuchPlugin/Thing\" is not there: no node \"LocalNoSuchPlugin\"";
    // "fail" spelled out: the same kind of entry that "skip" would pass over stops the apply.
    QTest::newRow("a missing node under an account, with fail")
        << QByteArray(R"({"format": "tesk-console-settings", "version": 1, "lists": [],
             "settings": {"LocalComputer/LocalUsers/zed/LocalUserMac": {"kind": "ElementData"}}})")
        << QStringList{QStringLiteral("--missing"), QStringLiteral("fail")}
        << "\"LocalComputer/LocalUsers/zed/LocalUserMac\" is not there";
    QTest::newRow("no such choice for missing")
        << QByteArray(R"({"format": "tesk-console-settings", "version": 1, "lists": [], "settings": {}})")
        << QStringList{QStringLiteral("--missing"), QStringLiteral("maybe")} << "usage: tesk-console";
    // In the pass that appends --check, the word after --missing is "--check". It must not be
    // taken for the choice, so both passes end with the usage text.
    QTest::newRow("missing without a choice")
        << QByteArray(R"({"format": "tesk-console-settings", "version": 1, "lists": [], "settings": {}})")
        << QStringList{QStringLiteral("--check"), QStringLiteral("--missing")} << "usage: tesk-console";
}

void tst_SettingsExport::documentErrors()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    const QString file = m_target.filePath(QStringLiteral("settings.json"));
    QVERIFY(writeBytes(file, document));
    const QStringList before = snapshot(m_target);
    for (const bool check : {true, false}) {
        // The row's options come straight after the file, and --check, where used, after them.
        QStringList arguments = QStringList{QStringLiteral("apply"), file} + options;
        if (check)
            arguments.append(QStringLiteral("--check"));
        const ConsoleRun applied = m_target.run(arguments);
        // Each row ends with 2, with and without --check, and before anything is written.
        QCOMPARE(applied.exitCode, 2);
        QVERIFY2(applied.standardError.contains(message), qPrintable(applied.standardError));
        QCOMPARE(snapshot(m_target), before);
    }
}

// Every plug-in on the whole sample system: a setting changed on each page
// is exported, carried to a fresh copy and exported again, and the two
// documents are equal. The clean-memory policy's export holds every fstab
// row (not only changed ones), and the plan names the row that differs.
void tst_SettingsExport::wholeSystemRoundTrip()
{
    // Handed to each run below as its second argument, so this test does not copy further plug-ins
    // with addPlugin().
    const QString all = QStringLiteral(TESK_BUILT_PLUGIN_DIR);
    const QString memory = QStringLiteral("LocalComputer/LocalSecurity/LocalPolicyCleanMemory");
    // One change for each page, each giving only what it sets. The first names a single mount
    // point; the other rows of the table are left out of the update but must still be in the
    // export.
    for (
        const QStringList &change :
        {QStringList{"update", memory, R"({"records": [{"mountPoint": "/var/backup", "cleanType": 2, "cleanCount": 7}],
                                           "swapCleanupEnabled": true})"},
         QStringList{"create", "LocalComputer/LocalMac/LocalMacCategories",
                     R"({"kind": "MacElementData", "value": 20, "synonym": "Design"})"},
         QStringList{
             "update", "LocalComputer/LocalUsers/bob/LocalUserCapabilities",
             R"({"kind": "CapabilitiesElementData", "name": "bob", "linuxCapabilities": "0x3000", "velcorCapabilities": "0x1"})"},
         QStringList{"update", "LocalComputer/LocalUsers/bob/LocalUserAudit",
                     R"({"kind": "AuditElementData", "successAudit": "0x101", "failAudit": "0x3", "valid": true})"},
         QStringList{"update", "LocalComputer/LocalPolicyAccount/VelcorLocalLogin",
                     R"({"kind": "VelcorLocalLoginData", "value": 3})"}}) {
        const ConsoleRun changed = m_source.run(change, all);
        QVERIFY2(changed.exitCode == 0, qPrintable(change.join(' ') + changed.standardError));
    }
    const ConsoleRun exported = m_source.run({QStringLiteral("export")}, all);
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.standardError));
    const QJsonObject settings = exported.output.value(QStringLiteral("settings")).toObject();
    const QJsonArray rows = settings.value(memory).toObject().value(QStringLiteral("records")).toArray();
    // Every file system of the sample fstab, changed or not.
    QCOMPARE(rows.size(), 8);
    // The row's position is looked up, not assumed, because the plan names a changed row by its
    // index in "records".
    int backup = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).toObject().value(QStringLiteral("mountPoint")).toString() == QLatin1String("/var/backup"))
            backup = i;
    }
    QVERIFY(backup >= 0);
    // The count set above, read back from the export, before it is looked for in the target's
    // fstab.
    QCOMPARE(rows.at(backup).toObject().value(QStringLiteral("cleanCount")).toInt(), 7);
    const QString file = m_target.filePath(QStringLiteral("settings.json"));
    QVERIFY(writeBytes(file, exported.standardOutput));

    const ConsoleRun planned = m_target.run({QStringLiteral("apply"), file, QStringLiteral("--check")}, all);
    QVERIFY2(planned.exitCode == 0, qPrintable(planned.standardError));
    // If, say, the row stands at index 5, the field is "records[5]". The other seven rows are
    // equal on both systems and must not be named.
    QCOMPARE(fieldsOf(planned.output, memory),
             (QStringList{QStringLiteral("records[%1]").arg(backup), "swapCleanupEnabled"}));

    const ConsoleRun applied = m_target.run({QStringLiteral("apply"), file}, all);
    QVERIFY2(applied.exitCode == 0, qPrintable(applied.standardError));
    // Count 7 ends up as "secdelrnd=7" in the mount options. The text before it shows that the
    // options already there are kept, and the space after it closes the field, so that a value
    // such as 70 would not match.
    QVERIFY(
        readTextFile(m_target.rootFile(QStringLiteral("/etc/fstab"))).contains(QLatin1String("noatime,secdelrnd=7 ")));
    const ConsoleRun again = m_target.run({QStringLiteral("export")}, all);
    QVERIFY2(again.exitCode == 0, qPrintable(again.standardError));
    // The members that make up the settings document, compared one by one so that a failure says
    // which of them differs.
    for (const QString &key : {QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("path"),
                               QStringLiteral("lists"), QStringLiteral("settings")}) {
        // For a member that is no object, such as the lists, both a and b stay empty and the loop
        // over the paths checks nothing; the comparison of the whole value at the end decides.
        const QJsonObject a
            = exported.output.value(key).isObject() ? exported.output.value(key).toObject() : QJsonObject();
        const QJsonObject b = again.output.value(key).isObject() ? again.output.value(key).toObject() : QJsonObject();
        // The keys of both sides are taken, so a path found in only one of the documents is
        // noticed too. Comparing path by path first puts the differing path in the failure
        // message.
        for (const QString &path : a.keys() + b.keys())
            QVERIFY2(a.value(path) == b.value(path), qPrintable(key + QLatin1Char(' ') + path));
        QVERIFY2(exported.output.value(key) == again.output.value(key), qPrintable(key));
    }
}

// Guiless gives the tests a QCoreApplication, so they run without a display. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_SettingsExport)
#include "tst_settingsexport.moc"

// tesk-console effective USER on a copy of the sample system with every
// plug-in: each item of the document is checked against what the plug-in's
// own read of the node it names says (a second console run of "read PATH"),
// not against a copy of the expected values.

#include "capabilitynames.h"
#include "consolerun.h"
#include "processaudit.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

namespace {

// Turns a plain literal into a QString one byte at a time, so the literals passed here must stay
// ASCII: a UTF-8 letter would come out as several characters. Joined macros such as
// TESK_BUILT_PLUGIN_DIR "/name" work too, as they form one literal before the call.
QString str(const char *text)
{
    return QString::fromLatin1(text);
}

// Reads a bit mask given either as a JSON number or as "0x..." text, so both sides of a comparison
// can use either form. Anything unreadable, a missing value included, gives all 64 bits set, so it
// cannot pass for the empty set.
quint64 hexValue(const QJsonValue &value)
{
    // A JSON number is held as a double, which is exact for whole numbers up to 2^53.
    if (value.isDouble())
        return quint64(value.toDouble());
    bool ok = false;
    // Drops the two characters "0x" without looking at them and reads the rest as hexadecimal:
    // "0x105" becomes 261.
    const quint64 result = value.toString().mid(2).toULongLong(&ok, 16);
    return ok ? result : ~quint64(0);
}

// A value that is no array gives an empty list. An item that is no string stays in the list as an
// empty text, so the number of items is kept.
QStringList strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list.append(item.toString());
    return list;
}

// The names of the events in a mask, in the order ProcessAudit puts them into its comma-separated
// text.
QStringList eventNames(quint64 mask)
{
    const QString text = ProcessAudit::instance()->auditToString(mask);
    // Splitting an empty text would give a list with one empty name, which would not equal the
    // empty array a mask without events is compared with.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

// Names follow the order of the known list, and bits that no known capability has are passed over.
// With set 0x5, the capabilities of bits 0 and 2 are named.
QStringList capabilityNames(const QList<CapabilityNames::Capability> &known, quint64 set)
{
    QStringList names;
    for (const CapabilityNames::Capability &capability : known) {
        // The one is widened to 64 bits before the shift, as shifting a plain int would be
        // undefined for the high bits.
        if (set & (quint64(1) << capability.bit))
            names.append(capability.name);
    }
    return names;
}

// Without a "node" in the output this is an empty object, and lookups in it give empty defaults
// instead of failing.
QJsonObject node(const ConsoleRun &run)
{
    return run.output.value(str("node")).toObject();
}

} // namespace

// The test functions run "effective" once and hand its sections to the compare functions, which
// follow each "path" with read(). The Qt Test macros return only from the function they stand in:
// after a failed check in a compare function the test counts as failed, but its caller still goes
// on to the next section.
class tst_EffectiveCommand : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void everyItemIsWhatThePluginsRead_data();
    void everyItemIsWhatThePluginsRead();
    void switchesAndPolicyAreFollowed_data();
    void switchesAndPolicyAreFollowed();
    void unknownUserIsAUsageError();
    void missingPluginsLeaveTheirSectionsNull();

private:
    // Runs the command under test, by default with all built plug-ins. Another directory limits
    // which sections can be filled.
    ConsoleRun effective(const QString &user, const QString &pluginDir = str(TESK_BUILT_PLUGIN_DIR),
                         bool paranoid = false) const
    {
        QStringList arguments{str("effective"), user};
        // The option goes in front of the command word: "--paranoid effective carol".
        if (paranoid)
            arguments.prepend(str("--paranoid"));
        return m_fixture.run(arguments, pluginDir);
    }
    // "read PATH" with every plug-in; the node it prints.
    QJsonObject read(const QString &path) const
    {
        // Reads with all built plug-ins and without "--paranoid", whatever effective() was run
        // with, so the reference stays the same for every row.
        const ConsoleRun run = m_fixture.run({str("read"), path}, str(TESK_BUILT_PLUGIN_DIR));
        // A failed read does not end the test here. The warning puts the path and the console's
        // message into the log, next to the comparison that then fails on the missing data.
        if (run.exitCode != 0)
            qWarning("read %s: %s", qPrintable(path), qPrintable(run.standardError));
        return node(run);
    }
    QJsonObject readData(const QString &path) const { return read(path).value(str("data")).toObject(); }

    void compareMac(const QJsonObject &mac);
    void compareAudit(const QJsonObject &audit, const QJsonArray &groups);
    void compareCapabilities(const QJsonObject &capabilities);
    void compareLoginAndGroups(const QString &user, const QJsonObject &document);
    void compareDevices(const QString &user, const QJsonObject &document);

    // One object serves every test and row; init() sets it up again before each of them. The
    // console runs of one test share its files, so changes made in the root are seen by the runs
    // after them.
    ConsoleFixture m_fixture;
};

// Qt Test calls this before every test function and every data row. If a check fails here, that
// row is not run.
void tst_EffectiveCommand::init()
{
    QString error;
    QVERIFY2(m_fixture.setUp(&error), qPrintable(error));
}

void tst_EffectiveCommand::everyItemIsWhatThePluginsRead_data()
{
    QTest::addColumn<QString>("user");
    // Whether the user is expected to have settings of their own or through a group; the end of
    // the test holds every section against it.
    QTest::addColumn<bool>("settings");
    QTest::addColumn<bool>("paranoid");
    // alice has a label, an integrity level, personal audit settings and
    // capabilities, is an administrator and is named by device records;
    // carol's groups have audit settings and records; oscar has nothing.
    // "Paranoid" reads every list again, the users' and groups' included.
    QTest::newRow("alice") << str("alice") << true << false;
    QTest::newRow("carol") << str("carol") << true << false;
    QTest::newRow("oscar") << str("oscar") << false << false;
    QTest::newRow("carol, paranoid") << str("carol") << true << true;
}

// Runs "effective" once, compares each section with separate reads, then checks against the
// "settings" column that the sample really exercises them. Without that last part, sections that
// were empty on both sides could agree unnoticed.
void tst_EffectiveCommand::everyItemIsWhatThePluginsRead()
{
    QFETCH(QString, user);
    QFETCH(bool, settings);
    QFETCH(bool, paranoid);
    const ConsoleRun run = effective(user, str(TESK_BUILT_PLUGIN_DIR), paranoid);
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    const QJsonObject document = run.output;
    QCOMPARE(document.value(str("user")).toString(), user);
    // The path must lead to the node of this very user, as its title shows;
    // compareLoginAndGroups() later takes the primary group from the same path.
    QCOMPARE(read(document.value(str("path")).toString()).value(str("title")).toString(), user);

    compareMac(document.value(str("mac")).toObject());
    // The groups go along because the audit section must have one setting for each of them, in the
    // same order.
    compareAudit(document.value(str("audit")).toObject(), document.value(str("groups")).toArray());
    compareCapabilities(document.value(str("capabilities")).toObject());
    compareLoginAndGroups(user, document);
    compareDevices(user, document);

    // A user with settings has them in every section; one without has none.
    const QJsonObject audit = document.value(str("audit")).toObject();
    QCOMPARE(document.value(str("capabilities")).toObject().value(str("personal")).toBool(), settings);
    QCOMPARE(!document.value(str("devices")).toArray().isEmpty(), settings);
    // A missing set would read as all bits set, so for oscar it fails here instead of passing for
    // "no categories".
    QCOMPARE(hexValue(document.value(str("mac")).toObject().value(str("maxCategorySet"))) != 0, settings);
    // Audit settings may be the user's own or come from one of the groups, as with carol, so one
    // personal setting among them all is enough.
    bool anyAudit = audit.value(str("user")).toObject().value(str("personal")).toBool();
    for (const QJsonValue &group : audit.value(str("groups")).toArray())
        anyAudit = anyAudit || group.toObject().value(str("personal")).toBool();
    QCOMPARE(anyAudit, settings);
}

// Takes the label from the node the section names and checks the raw sets first, then each level
// and category listed by name.
void tst_EffectiveCommand::compareMac(const QJsonObject &mac)
{
    // An absent section would turn into an empty object and its lookups into defaults, so presence
    // is checked before any value. The other compare functions begin the same way for their
    // sections.
    QVERIFY(!mac.isEmpty());
    const QJsonObject label = readData(mac.value(str("path")).toString()).value(str("properties")).toObject();
    QVERIFY(!label.isEmpty());
    QCOMPARE(hexValue(mac.value(str("minCategorySet"))), hexValue(label.value(str("minCategory"))));
    QCOMPARE(hexValue(mac.value(str("maxCategorySet"))), hexValue(label.value(str("maxCategory"))));
    // Each item named is the list's item of that number, by its own read.
    const auto compareItem = [this](const QJsonObject &item, int number) {
        // The number must agree with the label, and the node behind the item's path must carry the
        // same number. The document's "name" is what the plug-in calls "synonym".
        QCOMPARE(item.value(str("number")).toInt(), number);
        const QJsonObject data = readData(item.value(str("path")).toString());
        QCOMPARE(data.value(str("value")).toInt(), number);
        QCOMPARE(item.value(str("name")).toString(), data.value(str("synonym")).toString());
    };
    compareItem(mac.value(str("minLevel")).toObject(), label.value(str("minLevel")).toInt());
    compareItem(mac.value(str("maxLevel")).toObject(), label.value(str("maxLevel")).toInt());
    // The document's single integrity level is the label's maximum, "maxILevel".
    compareItem(mac.value(str("integrityLevel")).toObject(), label.value(str("maxILevel")).toInt());
    for (const char *set : {"minCategories", "maxCategories"}) {
        const quint64 mask = hexValue(label.value(
            QLatin1String(set) == QLatin1String("minCategories") ? str("minCategory") : str("maxCategory")));
        const QJsonArray items = mac.value(QLatin1String(set)).toArray();
        // As many items as the mask has bits: for 0x5 two are wanted, and only the numbers 0 and 2
        // pass the bit check in the loop.
        QCOMPARE(items.size(), qPopulationCount(mask));
        for (const QJsonValue &item : items) {
            const int bit = item.toObject().value(str("number")).toInt();
            // A 64-bit one is shifted because category numbers go up to 63.
            QVERIFY2(mask & (quint64(1) << bit), set);
            compareItem(item.toObject(), bit);
        }
    }
}

// Checks the user's setting, the default and those of the groups by the same rule, each against
// the node its own path names.
void tst_EffectiveCommand::compareAudit(const QJsonObject &audit, const QJsonArray &groups)
{
    QVERIFY(!audit.isEmpty());
    // No precedence is fixed: nothing is marked as the setting applied.
    QCOMPARE(audit.value(str("rule")).toString(), str("none"));
    QVERIFY(audit.value(str("applied")).isNull());
    const auto compareSetting = [this](const QJsonObject &setting) {
        const QJsonObject data = readData(setting.value(str("path")).toString());
        QCOMPARE(data.value(str("kind")).toString(), str("AuditElementData"));
        QCOMPARE(setting.value(str("name")).toString(), data.value(str("name")).toString());
        // The document says "personal" where the plug-in's data says "valid".
        QCOMPARE(setting.value(str("personal")).toBool(), data.value(str("valid")).toBool());
        for (const char *mask : {"successAudit", "failAudit"}) {
            QCOMPARE(hexValue(setting.value(QLatin1String(mask))), hexValue(data.value(QLatin1String(mask))));
            // Each mask has a matching list of names, "successAudit" with "successEvents" and
            // "failAudit" with "failEvents". The names expected are worked out from the mask the
            // plug-in read, not from the document's own.
            const QString events
                = QLatin1String(mask) == QLatin1String("successAudit") ? str("successEvents") : str("failEvents");
            QCOMPARE(strings(setting.value(events)), eventNames(hexValue(data.value(QLatin1String(mask)))));
        }
    };
    compareSetting(audit.value(str("user")).toObject());
    compareSetting(audit.value(str("default")).toObject());
    const QJsonArray settings = audit.value(str("groups")).toArray();
    // Groups without settings of their own are listed too, so both arrays have the same length and
    // the loop can pair them by index.
    QCOMPARE(settings.size(), groups.size());
    for (int i = 0; i < settings.size(); ++i) {
        const QJsonObject setting = settings.at(i).toObject();
        QCOMPARE(setting.value(str("name")).toString(), groups.at(i).toObject().value(str("name")).toString());
        compareSetting(setting);
    }
}

// Linux and velcor capabilities are two separate sets with their own name tables. Each is compared
// twice, as a mask and as names in the order of its table.
void tst_EffectiveCommand::compareCapabilities(const QJsonObject &capabilities)
{
    QVERIFY(!capabilities.isEmpty());
    const QJsonObject data = readData(capabilities.value(str("path")).toString());
    QCOMPARE(data.value(str("kind")).toString(), str("CapabilitiesElementData"));
    QCOMPARE(capabilities.value(str("personal")).toBool(), data.value(str("valid")).toBool());
    const quint64 linuxSet = hexValue(data.value(str("linuxCapabilities")));
    const quint64 velcorSet = hexValue(data.value(str("velcorCapabilities")));
    QCOMPARE(hexValue(capabilities.value(str("linuxCapabilities"))), linuxSet);
    QCOMPARE(hexValue(capabilities.value(str("velcorCapabilities"))), velcorSet);
    QCOMPARE(strings(capabilities.value(str("linux"))),
             capabilityNames(CapabilityNames::linuxCapabilities(), linuxSet));
    QCOMPARE(strings(capabilities.value(str("velcor"))),
             capabilityNames(CapabilityNames::velcorCapabilities(), velcorSet));
}

// Works out the user's groups from the groups list, then derives from them whether the user is an
// administrator and may log in.
void tst_EffectiveCommand::compareLoginAndGroups(const QString &user, const QJsonObject &document)
{
    // The groups: every group the groups list shows with the user as a
    // member or as the primary group.
    const int gid = readData(document.value(str("path")).toString())
                        .value(str("properties"))
                        .toObject()
                        .value(str("gid"))
                        .toInt();
    QStringList expected;
    // The children of the list carry their own data, so one read gives the members and numbers of
    // all groups.
    for (const QJsonValue &value : read(str("LocalComputer/LocalGroups")).value(str("children")).toArray()) {
        const QJsonObject properties
            = value.toObject().value(str("data")).toObject().value(str("properties")).toObject();
        // One condition covers both ways of belonging, so a group that is the primary one and also
        // lists the user as a member is expected once.
        if (properties.value(str("gid")).toInt() == gid || strings(properties.value(str("members"))).contains(user))
            expected.append(value.toObject().value(str("title")).toString());
    }
    QStringList named;
    for (const QJsonValue &group : document.value(str("groups")).toArray()) {
        named.append(group.toObject().value(str("name")).toString());
        QCOMPARE(read(group.toObject().value(str("path")).toString()).value(str("title")).toString(), named.last());
    }
    // The lists are compared in order: the document must name the groups as the groups list does,
    // without repeats.
    QCOMPARE(named, expected);
    QCOMPARE(read(document.value(str("groupsPath")).toString()).value(str("type")).toString(), str("LocalGroups"));

    const QJsonObject login = document.value(str("login")).toObject();
    QVERIFY(!login.isEmpty());
    const int value = readData(login.value(str("path")).toString()).value(str("value")).toInt();
    QCOMPARE(login.value(str("value")).toInt(), value);
    const bool administrator = expected.contains(str("orvel-admin"));
    QCOMPARE(login.value(str("administrator")).toBool(), administrator);
    // The path of the administrators' group is expected for every user, member or not.
    QCOMPARE(read(login.value(str("administratorsGroupPath")).toString()).value(str("title")).toString(),
             str("orvel-admin"));
    // With 0 or 1 everybody may log in, with 2 only administrators, with another value nobody. For
    // the value 2, alice is allowed and oscar is not.
    QCOMPARE(login.value(str("allowed")).toBool(), value == 0 || value == 1 || (value == 2 && administrator));
}

// Expects every device record that names the user or one of the document's groups, in the order of
// the devices list. compareLoginAndGroups() checks that those groups are right.
void tst_EffectiveCommand::compareDevices(const QString &user, const QJsonObject &document)
{
    QStringList groups;
    for (const QJsonValue &group : document.value(str("groups")).toArray())
        groups.append(group.toObject().value(str("name")).toString());
    QStringList expected;
    for (const QJsonValue &value :
         read(str("LocalComputer/LocalDevice/LocalDeviceDevices")).value(str("children")).toArray()) {
        const QJsonObject data = value.toObject().value(str("data")).toObject();
        // A record that matches by user and by group is still expected once.
        if (data.value(str("user")).toString() == user || groups.contains(data.value(str("group")).toString()))
            expected.append(data.value(str("name")).toString());
    }
    QStringList named;
    for (const QJsonValue &value : document.value(str("devices")).toArray()) {
        const QJsonObject device = value.toObject();
        named.append(device.value(str("name")).toString());
        const QJsonObject data = readData(device.value(str("path")).toString());
        QCOMPARE(data.value(str("kind")).toString(), str("DeviceHeavyElementData"));
        QCOMPARE(device.value(str("name")).toString(), data.value(str("name")).toString());
        QCOMPARE(device.value(str("enabled")).toBool(), data.value(str("enabled")).toBool());
        // The document writes the mode as octal text, the plug-in gives the number: "660" is 432.
        QCOMPARE(device.value(str("mode")).toString().toInt(nullptr, 8), data.value(str("mode")).toInt());
        QCOMPARE(strings(device.value(str("rules"))), strings(data.value(str("rules"))));
        QCOMPARE(device.value(str("user")).toString(), data.value(str("user")).toString());
        QCOMPARE(device.value(str("group")).toString(), data.value(str("group")).toString());
    }
    QCOMPARE(named, expected);
    QCOMPARE(read(document.value(str("devicesPath")).toString()).value(str("type")).toString(),
             str("LocalDeviceDevices"));
}

// The MAC and integrity switches of the running system, and the login
// policy against the user's membership of the administrators.
void tst_EffectiveCommand::switchesAndPolicyAreFollowed_data()
{
    // "mic" and "policy" are written into the copy before the run; "integrity" and "allowed" are
    // what the document must then say.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("mic");
    QTest::addColumn<QString>("policy");
    QTest::addColumn<bool>("integrity");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("admin, admins only") << str("alice") << str("on") << str("admin") << true << true;
    QTest::newRow("no admin, admins only") << str("oscar") << str("off") << str("admin") << false << false;
    QTest::newRow("no admin, all") << str("oscar") << str("on") << str("all") << true << true;
    QTest::newRow("admin, nobody") << str("alice") << str("on") << str("no") << true << false;
    // An empty policy takes the setting out of the file, and login is then expected to be allowed.
    QTest::newRow("not set") << str("oscar") << str("on") << QString() << true << true;
}

// Changes the two files in the copy first and runs the console afterwards, so that it starts with
// the switch and policy of the row.
void tst_EffectiveCommand::switchesAndPolicyAreFollowed()
{
    QFETCH(QString, user);
    QFETCH(QString, mic);
    QFETCH(QString, policy);
    QFETCH(bool, integrity);
    QFETCH(bool, allowed);
    QFile state(m_fixture.rootFile(str("/var/lib/orvel/mic-running")));
    QVERIFY(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
    state.write(mic.toLatin1() + '\n');
    // Closing writes out what is still buffered; the console is another process and would
    // otherwise find an incomplete file. The same holds for the configuration file below.
    state.close();
    const QString conf = m_fixture.rootFile(str("/etc/velcor/velcor.conf"));
    QString text = readTextFile(conf);
    // The pattern takes in the line breaks on both sides, so the replacement has to put them back.
    // An empty policy leaves one break, which removes the whole line and joins its neighbours
    // correctly.
    text.replace(QRegularExpression(str("\\nlogin_local [a-z]+\\n")),
                 policy.isEmpty() ? str("\n") : str("\nlogin_local ") + policy + str("\n"));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();

    const ConsoleRun run = effective(user);
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    const QJsonObject mac = run.output.value(str("mac")).toObject();
    QCOMPARE(mac.value(str("integrityEnabled")).toBool(), integrity);
    // The MAC switch stays on in every row, also where integrity is off: the two are reported
    // independently.
    QCOMPARE(mac.value(str("macEnabled")).toBool(), true);
    const QJsonObject login = run.output.value(str("login")).toObject();
    QCOMPARE(login.value(str("allowed")).toBool(), allowed);
    // The value is read from the same changed copy, so document and plug-in must both follow the
    // new policy.
    QCOMPARE(login.value(str("value")).toInt(),
             readData(login.value(str("path")).toString()).value(str("value")).toInt());
}

// A wrong user name ends with exit code 2, a message on standard error and no document at all.
void tst_EffectiveCommand::unknownUserIsAUsageError()
{
    const ConsoleRun run = effective(str("zed"));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.standardError.contains(str("unknown user \"zed\"")), qPrintable(run.standardError));
    QVERIFY(run.output.isEmpty());
    // A group of that name is no user either.
    const ConsoleRun group = effective(str("developers"));
    QCOMPARE(group.exitCode, 2);
}

// With the MAC plug-in alone, the command still succeeds and fills what it can.
void tst_EffectiveCommand::missingPluginsLeaveTheirSectionsNull()
{
    QVERIFY(QFile::copy(str(TESK_BUILT_PLUGIN_DIR "/libtesk-local-mac-plugin.so"),
                        m_fixture.pluginDirectory() + str("/libtesk-local-mac-plugin.so")));
    const ConsoleRun run = effective(str("alice"), m_fixture.pluginDirectory());
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QVERIFY(run.output.value(str("mac")).isObject());
    // A key that is absent would be undefined, not null, so this also demands that the sections
    // stay in the document.
    for (const char *section : {"audit", "capabilities", "login", "devices"})
        QVERIFY2(run.output.value(QLatin1String(section)).isNull(), section);
    // The groups do not depend on the plug-ins left out.
    QVERIFY(!run.output.value(str("groups")).toArray().isEmpty());
}

QTEST_MAIN(tst_EffectiveCommand)
#include "tst_effectivecommand.moc"

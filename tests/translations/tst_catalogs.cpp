// The catalogs: each is complete (every text of its sources, as lupdate
// finds them now, has a finished translation), each built catalog loads and
// translates its texts, and leaves alone the words the MAC state object
// searches the control program's answers for (a translated search word would
// never be found); and the window's user-action log shows each record's
// setting in Russian words, not in its stored tokens.

#include "mlog.h"
#include "systemroot.h"
#include "useractionlogmodel.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// What readCatalog() collects from one .ts file. Both members use the same key form, and an
// unfinished entry is in both, so it does not count as missing as well.
struct Catalog
{
    QSet<QString> messages; // "context|source|comment"
    QStringList unfinished; // the same for entries without a finished translation
};

// Reads the messages of a .ts file; false when it cannot be read.
bool readCatalog(const QString &fileName, Catalog *catalog, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    QString comment;
    bool finished = true;
    bool hasTranslation = false;
    // atEnd() also turns true on a parse error, so the loop ends on a broken file and hasError()
    // tells the two ends apart. What was read before the error stays in the catalog, so callers
    // must check the result first.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("context")) {
                context.clear();
            } else if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                // A comment is optional in a .ts file: without the reset, a message lacking one
                // would be filed under the comment of the message before it. A message with no
                // translation element keeps hasTranslation false and ends up as unfinished.
                source.clear();
                comment.clear();
                finished = true;
                hasTranslation = false;
            } else if (name == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                comment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                // Has to come before readElementText(), which moves the reader past the start tag
                // and its attributes. Any type counts as not finished: "unfinished", but also
                // "vanished" or "obsolete", so entries marked as dropped fail the test too.
                const QStringRef type = xml.attributes().value(QLatin1String("type"));
                if (!type.isEmpty())
                    finished = false;
                // Plural messages hold their texts in numerusform child elements, on which the
                // default mode of readElementText() would raise an error. The forms are joined
                // into one string, so a single filled form is enough to count as translated.
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                hasTranslation = !text.trimmed().isEmpty();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // The key is complete only at the closing tag. The context QObject and the source
            // "Read MAC categories" without a comment give "QObject|Read MAC categories|".
            const QString key = context + QLatin1Char('|') + source + QLatin1Char('|') + comment;
            catalog->messages.insert(key);
            if (!finished || !hasTranslation)
                catalog->unfinished << key;
        }
    }
    if (xml.hasError()) {
        *error = xml.errorString();
        return false;
    }
    return true;
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same base name once per
// row it added. The paths come from the TESK_ macros: the .ts files and their sources for
// completeness, the built .qm files for the other tests.
class tst_Catalogs : public QObject
{
    Q_OBJECT
private slots:
    void catalogsAreComplete_data();
    void catalogsAreComplete();
    void catalogsLoad_data();
    void catalogsLoad();
    void searchWordsStayAsTheyAre();
    void textsShownTogetherStayApart_data();
    void textsShownTogetherStayApart();
    void logSettingsInRussian_data();
    void logSettingsInRussian();
};

void tst_Catalogs::catalogsAreComplete_data()
{
    QTest::addColumn<QString>("ts");
    QTest::addColumn<QStringList>("sources");

    QFile manifest(QStringLiteral(TESK_CATALOG_MANIFEST));
    QVERIFY2(manifest.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(manifest.fileName()));
    const QStringList lines = QString::fromUtf8(manifest.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines) {
        const QString ts = line.section(QLatin1Char('|'), 0, 0);
        const QStringList sources = line.section(QLatin1Char('|'), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QTest::newRow(qPrintable(QFileInfo(ts).fileName())) << ts << sources;
    }
}

// A text the code shows but the catalog lacks (or has unfinished) stays in
// English in the Russian interface.
void tst_Catalogs::catalogsAreComplete()
{
    QFETCH(QString, ts);
    QFETCH(QStringList, sources);

    QVERIFY2(QFileInfo::exists(ts), qPrintable(QStringLiteral("missing catalog %1").arg(ts)));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // lupdate merges into a catalog that already exists. A new file in the temporary folder gets
    // just the texts found in the sources now, and the stored catalog stays untouched.
    const QString fresh = dir.filePath(QFileInfo(ts).fileName());
    QProcess lupdate;
    lupdate.start(QStringLiteral(TESK_LUPDATE), QStringList{QStringLiteral("-silent"), QStringLiteral("-no-obsolete"),
                                                            QStringLiteral("-locations"), QStringLiteral("none")}
                                                    + sources + QStringList{QStringLiteral("-ts"), fresh});
    // Also false when lupdate could not be started, so the exit code is read only after a real
    // run.
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);

    Catalog stored;
    Catalog found;
    QString error;
    QVERIFY2(readCatalog(ts, &stored, &error), qPrintable(error));
    QVERIFY2(readCatalog(fresh, &found, &error), qPrintable(error));
    QStringList missing;
    // Compares in one direction only: a stored text that the sources no longer have is no failure
    // here.
    for (const QString &message : qAsConst(found.messages)) {
        if (!stored.messages.contains(message))
            missing << message;
    }
    // The order of a QSet can change from run to run; sorting keeps the message stable.
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 lacks (refresh with the lupdate target): %2")
                                               .arg(ts, missing.join(QStringLiteral("; ")))));
    stored.unfinished.sort();
    QVERIFY2(
        stored.unfinished.isEmpty(),
        qPrintable(
            QStringLiteral("%1 has unfinished entries: %2").arg(ts, stored.unfinished.join(QStringLiteral("; ")))));
}

// Each row names a catalog without its suffix, a context and a source text. Context and source
// together are the lookup key and must match the entry exactly, so when a text is reworded in the
// code, its row has to follow.
void tst_Catalogs::catalogsLoad_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");

    QTest::newRow("mac") << "tesk-local-mac-plugin_ru"
                         << "LocalMacCategoriesElement"
                         << "MAC categories";
    QTest::newRow("mac task") << "tesk-local-mac-plugin_ru"
                              << "QObject"
                              << "Read MAC categories";
    QTest::newRow("mac page") << "tesk-local-mac-plugin_ru"
                              << "MacElementWidget"
                              << "Mandatory Access Control subsystem";
    QTest::newRow("capabilities") << "tesk-local-capabilities-plugin_ru"
                                  << "LocalCapabilitiesUsersElement"
                                  << "Users with personal capabilities";
    QTest::newRow("capabilities task") << "tesk-local-capabilities-plugin_ru"
                                       << "QObject"
                                       << "Update user capabilities";
    // The page is the framework's, its texts travel with the plug-in.
    QTest::newRow("capabilities page") << "tesk-local-capabilities-plugin_ru"
                                       << "CapabilitiesElementWidget"
                                       << "Personal capabilities";
    QTest::newRow("audit") << "tesk-local-audit-plugin_ru"
                           << "LocalDefaultAuditElement"
                           << "Default audit settings";
    QTest::newRow("audit task") << "tesk-local-audit-plugin_ru"
                                << "QObject"
                                << "Update user audit settings";
    QTest::newRow("audit page") << "tesk-local-audit-plugin_ru"
                                << "ObjectAuditElementWidget"
                                << "Personal settings";
    QTest::newRow("audit event") << "tesk-local-audit-plugin_ru"
                                 << "ProcessAudit"
                                 << "Open a file";
    QTest::newRow("login policy") << "tesk-local-policy-zu-plugin_ru"
                                  << "VelcorLocalLoginWidget"
                                  << "Allowed to all";
    QTest::newRow("memory") << "tesk-local-memory-plugin_ru"
                            << "LocalPolicyCleanMemoryElement"
                            << "Clean memory policy";
    // The first letter of this source is U+0421, the Cyrillic letter that looks like a Latin C. It
    // makes another key than the same words in Latin letters, and the source has to reach the
    // translator as UTF-8 to be found.
    QTest::newRow("memory caption") << "tesk-local-memory-plugin_ru"
                                    << "LocalPolicyCleanMemoryElement" << QString::fromUtf8("\u0421lean memory policy");
    QTest::newRow("memory task") << "tesk-local-memory-plugin_ru"
                                 << "QObject"
                                 << "An error occurred while updating fstab.";
    // The About box lists every plug-in by its name (the class's context).
    QTest::newRow("mac name") << "tesk-local-mac-plugin_ru"
                              << "LocalMacPlugin"
                              << "LocalMACPlugin";
    QTest::newRow("capabilities name") << "tesk-local-capabilities-plugin_ru"
                                       << "LocalCapabilitiesPlugin"
                                       << "LocalCapabilitiesPlugin";
    QTest::newRow("memory name") << "tesk-local-memory-plugin_ru"
                                 << "LocalMemoryPlugin"
                                 << "LocalMemoryPlugin";
    QTest::newRow("login policy name") << "tesk-local-policy-zu-plugin_ru"
                                       << "LocalPolicyZuPlugin"
                                       << "LocalPolicyZuPlugin";
    QTest::newRow("device name") << "tesk-local-device-plugin_ru"
                                 << "LocalDevicePlugin"
                                 << "LocalDevicePlugin";
    QTest::newRow("audit name") << "tesk-local-audit-plugin_ru"
                                << "LocalAuditPlugin"
                                << "LocalAuditPlugin";
    // The framework's line handler reports the plug-in's file errors.
    QTest::newRow("memory file errors") << "tesk-local-memory-plugin_ru"
                                        << "RegExpHandler"
                                        << "Cannot read \"%1\": %2";
}

void tst_Catalogs::catalogsLoad()
{
    QFETCH(QString, catalog);
    QFETCH(QString, context);
    QFETCH(QString, source);

    QTranslator translator;
    QVERIFY2(translator.load(catalog, QStringLiteral(TESK_CATALOG_DIR)), qPrintable(catalog));
    // Asks this translator directly without installing it, so no other catalog can supply the
    // answer. An empty result means that the key has no entry.
    const QString translated = translator.translate(context.toLatin1().constData(), source.toUtf8().constData());
    QVERIFY2(!translated.isEmpty(), qPrintable(source));
    QVERIFY(translated != source);
}

void tst_Catalogs::searchWordsStayAsTheyAre()
{
    // Takes whatever catalogs the folder holds, so a new one is covered without a change here. The
    // check that follows keeps an empty folder from passing.
    const QStringList catalogs = QDir(QStringLiteral(TESK_CATALOG_DIR)).entryList({QStringLiteral("*.qm")});
    QVERIFY(!catalogs.isEmpty());
    for (const QString &file : catalogs) {
        QTranslator translator;
        QVERIFY(translator.load(file, QStringLiteral(TESK_CATALOG_DIR)));
        for (const char *word : {"INACTIVE", "ENABLE"}) {
            const QString translated = translator.translate("QObject", word);
            // An empty answer means no entry, and tr() then falls back to the source text, so the
            // word stays as it is. An entry equal to the word has the same effect.
            QVERIFY2(translated.isEmpty() || translated == QLatin1String(word), qPrintable(file + ": " + word));
        }
    }
}

void tst_Catalogs::textsShownTogetherStayApart_data()
{
    QTest::addColumn<QStringList>("first"); // catalog, context, source
    QTest::addColumn<QStringList>("second");

    // The tree shows both under "Local computer"; the audit page's event
    // group beside the capabilities node read as the same thing.
    QTest::newRow("capabilities node, audit event group")
        << QStringList{"tesk-local-capabilities-plugin_ru", "LocalCapabilitiesUsersElement", "Capabilities"}
        << QStringList{"tesk-local-audit-plugin_ru", "ProcessAudit", "Privileges"};
    QTest::newRow("capabilities log type, audit event group")
        << QStringList{"tesk-console_ru", "UserActionLogModel", "Capabilities"}
        << QStringList{"tesk-local-audit-plugin_ru", "ProcessAudit", "Privileges"};
}

// Two different things the window shows side by side keep two different
// names in Russian.
void tst_Catalogs::textsShownTogetherStayApart()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QStringList texts;
    for (const QStringList &text : {first, second}) {
        QTranslator translator;
        const QString dir = text.at(0) == QLatin1String("tesk-console_ru") ? QStringLiteral(TESK_CONSOLE_CATALOG_DIR)
                                                                           : QStringLiteral(TESK_CATALOG_DIR);
        QVERIFY2(translator.load(text.at(0), dir), qPrintable(text.at(0)));
        texts << translator.translate(text.at(1).toLatin1().constData(), text.at(2).toUtf8().constData());
        // A missing entry gives an empty text, which would differ from the other one and pass the
        // comparison.
        QVERIFY2(!texts.last().isEmpty(), qPrintable(text.join(QLatin1Char(' '))));
    }
    QVERIFY2(texts.at(0).compare(texts.at(1), Qt::CaseInsensitive) != 0, qPrintable(texts.join(QStringLiteral(" = "))));
}

// Each row is one setting as the log stores it. An empty names list means that no Latin letter at
// all may be left in the shown text.
void tst_Catalogs::logSettingsInRussian_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("stored");
    // What may stay in Latin letters: names of users, groups, rules and
    // capabilities, expressions, and the names Linux and velcor.
    QTest::addColumn<QStringList>("names");

    // Each form the plug-ins' tasks write.
    QTest::newRow("MAC label") << int(MLog::UserMacLabel) << "0:3:0x0:0x5" << QStringList();
    QTest::newRow("MAC label removed") << int(MLog::UserMacLabel) << "-:-:-:-" << QStringList();
    QTest::newRow("integrity level") << int(MLog::UserIntegrityLevel) << "0:63" << QStringList();
    QTest::newRow("integrity level removed") << int(MLog::UserIntegrityLevel) << "-:-" << QStringList();
    QTest::newRow("user audit") << int(MLog::AuditSettings) << "u:open,create:exec,0x100000000" << QStringList();
    QTest::newRow("default audit, nothing") << int(MLog::AuditSettings) << "o::" << QStringList();
    QTest::newRow("group audit dropped") << int(MLog::AuditSettings) << "g:default" << QStringList();
    QTest::newRow("default audit dropped") << int(MLog::AuditSettings) << "o:default" << QStringList();
    // 0x3001 has the bits 0, 12 and 13 set, Linux's numbers for cap_chown, cap_net_admin and
    // cap_net_raw. The second mask uses bit 63 and so needs all 64 bits. velcor_mac_relabel has to
    // stand before velcor, because the names are cut out in this order: cutting velcor first would
    // leave "_mac_relabel" behind.
    QTest::newRow("capabilities") << int(MLog::Capabilities) << "u:l0x3001:v0x8000000000000001"
                                  << QStringList{"cap_chown",          "cap_net_admin", "cap_net_raw",
                                                 "velcor_mac_relabel", "Linux",         "velcor"};
    QTest::newRow("capabilities removed") << int(MLog::Capabilities) << "u:default" << QStringList();
    QTest::newRow("device rule") << int(MLog::DeviceAccessRules) << "on [SUBSYSTEM==\"usb\"]"
                                 << QStringList{"SUBSYSTEM==\"usb\""};
    QTest::newRow("device rule off") << int(MLog::DeviceAccessRules) << "off []" << QStringList();
    // The operations from open to umount are not among the names, so none of them may be left in
    // English.
    QTest::newRow("device record") << int(MLog::DeviceAccessRecords)
                                   << "on 2:0x5 alice:users:660 [KERNEL==\"sdb\"] "
                                      "open,create,read,write,exec,delete,chmod,chown,mount,umount:0x400"
                                      " [Cameras]"
                                   << QStringList{"alice", "users", "KERNEL==\"sdb\"", "Cameras"};
    QTest::newRow("device record off") << int(MLog::DeviceAccessRecords) << "off 0:0x0 ::600 [] : []" << QStringList();
    QTest::newRow("device record removed") << int(MLog::DeviceAccessRecords) << "off 0:0x0 :: [] : []" << QStringList();
    QTest::newRow("local user removed") << int(MLog::LocalUserAccount) << "-" << QStringList();
    QTest::newRow("local group removed") << int(MLog::LocalGroupAccount) << "-" << QStringList();
}

// The log view with the catalogs the window loads in Russian (the console's,
// and the audit and device plug-ins' for the event names): no "on"/"off",
// "0x..." mask, kind letter or other stored token and no English word is
// left; the stored text stays in the tool tip.
void tst_Catalogs::logSettingsInRussian()
{
    QFETCH(int, type);
    QFETCH(QString, stored);
    QFETCH(QStringList, names);

    // A new root for each row keeps the log to the single record written here, which the row count
    // of 1 relies on.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    SystemRoot::setRoot(root.path());
    QVERIFY(MLog::instance()->writeUserLog(MLog::MLogLogType(type), true, QStringLiteral("alice"), stored, QString()));

    const QList<QPair<QString, QString>> catalogs{
        {QStringLiteral("tesk-console_ru"), QStringLiteral(TESK_CONSOLE_CATALOG_DIR)},
        {QStringLiteral("tesk-local-audit-plugin_ru"), QStringLiteral(TESK_CATALOG_DIR)},
        {QStringLiteral("tesk-local-device-plugin_ru"), QStringLiteral(TESK_CATALOG_DIR)}};
    // The application keeps plain pointers to the installed translators, so each lives on the heap
    // and keeps its address while the vector grows.
    std::vector<std::unique_ptr<QTranslator>> translators;
    for (const auto &catalog : catalogs) {
        translators.push_back(std::make_unique<QTranslator>());
        QVERIFY2(translators.back()->load(catalog.first, catalog.second), qPrintable(catalog.first));
        // The translator installed last is asked first, so the plug-ins' catalogs come before the
        // console's for a key that several hold.
        QVERIFY(QCoreApplication::installTranslator(translators.back().get()));
    }
    UserActionLogModel model;
    model.refresh();
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex setting = model.index(0, UserActionLogModel::SettingColumn);
    // Both texts are fetched while the translators are still installed; a later data() call could
    // come back in English.
    const QString shown = setting.data().toString();
    const QString toolTip = setting.data(Qt::ToolTipRole).toString();
    // Destroying a QTranslator also removes it from the application.
    translators.clear();
    // Put back before the texts are checked, because a failing check returns at once and would
    // leave the root pointing at a deleted folder.
    SystemRoot::setRoot(QString());

    // Finds on, off and default as whole words, 0x anywhere, a kind letter with its colon at the
    // start only, and the dashes of a removed value; a raw "g:default" would match twice over. It
    // runs before the names are cut out, so a name cannot hide a token.
    static const QRegularExpression token(QStringLiteral("\\b(on|off|default)\\b|0x|^[ugo]:|-:-"));
    QVERIFY2(!token.match(shown).hasMatch(), qPrintable(shown));
    QString rest = shown;
    for (const QString &name : qAsConst(names))
        rest.remove(name);
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
    QVERIFY2(!latin.match(rest).hasMatch(), qPrintable(QStringLiteral("left in English: ") + shown));
    // An empty text or one of digits alone passes the checks before this one, which asks for at
    // least one character of the Cyrillic block.
    QVERIFY2(shown.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"))), qPrintable(shown));
    QVERIFY2(toolTip.contains(stored) && toolTip != stored, qPrintable(toolTip));
}

// Makes a QCoreApplication, which installTranslator() needs, but no GUI, so the tests run without
// a display. The moc include is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_Catalogs)
#include "tst_catalogs.moc"

// The catalogs: each is complete (every text of its sources, as lupdate
// finds them now, has a finished translation), each built catalog loads and
// translates its texts, and leaves alone the words the MAC state object
// searches the control program's answers for (a translated search word would
// never be found).

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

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
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("context")) {
                context.clear();
            } else if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                source.clear();
                comment.clear();
                finished = true;
                hasTranslation = false;
            } else if (name == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                comment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                const QStringRef type = xml.attributes().value(QLatin1String("type"));
                if (!type.isEmpty())
                    finished = false;
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                hasTranslation = !text.trimmed().isEmpty();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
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
    const QString fresh = dir.filePath(QFileInfo(ts).fileName());
    QProcess lupdate;
    lupdate.start(QStringLiteral(TESK_LUPDATE), QStringList{QStringLiteral("-silent"), QStringLiteral("-no-obsolete"),
                                                            QStringLiteral("-locations"), QStringLiteral("none")}
                                                    + sources + QStringList{QStringLiteral("-ts"), fresh});
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);

    Catalog stored;
    Catalog found;
    QString error;
    QVERIFY2(readCatalog(ts, &stored, &error), qPrintable(error));
    QVERIFY2(readCatalog(fresh, &found, &error), qPrintable(error));
    QStringList missing;
    for (const QString &message : qAsConst(found.messages)) {
        if (!stored.messages.contains(message))
            missing << message;
    }
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 lacks (refresh with the lupdate target): %2")
                                               .arg(ts, missing.join(QStringLiteral("; ")))));
    stored.unfinished.sort();
    QVERIFY2(
        stored.unfinished.isEmpty(),
        qPrintable(
            QStringLiteral("%1 has unfinished entries: %2").arg(ts, stored.unfinished.join(QStringLiteral("; ")))));
}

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
    const QString translated = translator.translate(context.toLatin1().constData(), source.toUtf8().constData());
    QVERIFY2(!translated.isEmpty(), qPrintable(source));
    QVERIFY(translated != source);
}

void tst_Catalogs::searchWordsStayAsTheyAre()
{
    const QStringList catalogs = QDir(QStringLiteral(TESK_CATALOG_DIR)).entryList({QStringLiteral("*.qm")});
    QVERIFY(!catalogs.isEmpty());
    for (const QString &file : catalogs) {
        QTranslator translator;
        QVERIFY(translator.load(file, QStringLiteral(TESK_CATALOG_DIR)));
        for (const char *word : {"INACTIVE", "ENABLE"}) {
            const QString translated = translator.translate("QObject", word);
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
        QVERIFY2(!texts.last().isEmpty(), qPrintable(text.join(QLatin1Char(' '))));
    }
    QVERIFY2(texts.at(0).compare(texts.at(1), Qt::CaseInsensitive) != 0, qPrintable(texts.join(QStringLiteral(" = "))));
}

QTEST_GUILESS_MAIN(tst_Catalogs)
#include "tst_catalogs.moc"

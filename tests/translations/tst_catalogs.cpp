// The plug-ins' built catalogs: each loads, translates its texts, and leaves
// alone the words the MAC state object searches the control program's
// answers for (a translated search word would never be found).

#include <QDir>
#include <QTranslator>
#include <QtTest>

class tst_Catalogs : public QObject
{
    Q_OBJECT
private slots:
    void catalogsLoad_data();
    void catalogsLoad();
    void searchWordsStayAsTheyAre();
};

void tst_Catalogs::catalogsLoad_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");

    QTest::newRow("mac") << "tesk-local-mac-plugin_ru" << "LocalMacCategoriesElement" << "MAC categories";
    QTest::newRow("mac task") << "tesk-local-mac-plugin_ru" << "QObject" << "Read MAC categories";
    QTest::newRow("mac page") << "tesk-local-mac-plugin_ru" << "MacElementWidget" << "Mandatory Access Control subsystem";
    QTest::newRow("login policy") << "tesk-local-policy-zu-plugin_ru" << "VelcorLocalLoginWidget" << "Allowed to all";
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

QTEST_GUILESS_MAIN(tst_Catalogs)
#include "tst_catalogs.moc"

/*
 * Checks that a CaptionTemplate gives the same text as translating the source text and calling
 * QString::arg(), also when it is filled again, when catalogs come and go, and from another
 * thread. TableTranslator supplies the translations from memory, and filled() and expected() take
 * the same arguments along the two ways that are compared. Installed translators belong to the
 * whole application, so each test takes its own out again and the next one starts from the source
 * texts.
 */
#include "captiontemplate.h"

#include <QtTest>

#include <QHash>
#include <QTranslator>

#include <thread>

namespace {

// Shared by the captions and the table's filter: a caption with another context would find no
// translation.
constexpr char context[] = "tst_CaptionTemplate";

// A catalog given as a table: installing or removing it changes the
// application's translations as a loaded catalog does.
class TableTranslator : public QTranslator
{
public:
    explicit TableTranslator(QHash<QByteArray, QString> texts)
        : m_texts(std::move(texts))
    {
    }

    QString translate(const char *translationContext, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // The application asks an installed translator for texts of every context. A null string
        // means "not mine" and sends the search on to the next translator.
        if (qstrcmp(translationContext, context) != 0)
            return QString();
        // A text that is not in the table gives a null string too, so the source text is used when
        // no other translator knows it.
        return m_texts.value(sourceText);
    }

    // The inherited version looks at loaded catalog data, of which there is none here;
    // installTranslator() would then return false.
    bool isEmpty() const override { return m_texts.isEmpty(); }

private:
    QHash<QByteArray, QString> m_texts;
};

QString expected(const char *sourceText, const QStringList &arguments)
{
    const QString text = QCoreApplication::translate(context, sourceText);
    // Both arguments go into one arg() call, which does not look for markers in inserted text.
    // Chained calls would turn "%1 and %2" with "%2" and "b" into "b and b".
    return arguments.size() == 1 ? text.arg(arguments.at(0)) : text.arg(arguments.at(0), arguments.at(1));
}

QString filled(const CaptionTemplate &caption, const QStringList &arguments)
{
    return arguments.size() == 1 ? caption.arg(arguments.at(0)) : caption.arg(arguments.at(0), arguments.at(1));
}

} // namespace

class tst_CaptionTemplate : public QObject
{
    Q_OBJECT
private slots:
    void sameAsArg_data();
    void sameAsArg();
    void followsTheCatalogs();
    void anotherThreadTranslatesItself();
};

void tst_CaptionTemplate::sameAsArg_data()
{
    QTest::addColumn<QString>("translation"); // empty: none installed
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("result");

    const QStringList one{QStringLiteral("alice")};
    const QStringList two{QStringLiteral("Secret"), QStringLiteral("s")};
    QTest::newRow("source text") << QString() << one << QStringLiteral("Caption: alice");
    QTest::newRow("marker at the end") << QStringLiteral("Пользователь: %1") << one
                                       << QStringLiteral("Пользователь: alice");
    QTest::newRow("marker only") << QStringLiteral("%1") << one << QStringLiteral("alice");
    QTest::newRow("marker twice") << QStringLiteral("%1 (%1)") << one << QStringLiteral("alice (alice)");
    QTest::newRow("argument holding a marker")
        << QStringLiteral("%1 and %2") << QStringList{"%2", "b"} << QStringLiteral("%2 and b");
    QTest::newRow("markers swapped") << QStringLiteral("%2 before %1") << two << QStringLiteral("s before Secret");
    // A single argument fills only the lowest marker, so %2 stays in the text.
    QTest::newRow("two markers, one argument") << QStringLiteral("%1:%2") << one << QStringLiteral("alice:%2");
    QTest::newRow("locale marker") << QStringLiteral("%L1!") << one << QStringLiteral("alice!");
    // A marker may have two digits: %10 is marker ten, not %1 followed by a zero.
    QTest::newRow("two-digit marker") << QStringLiteral("%1%10") << one << QStringLiteral("alice%10");
    QTest::newRow("percent sign") << QStringLiteral("100% %1") << one << QStringLiteral("100% alice");
    QTest::newRow("percent at the end") << QStringLiteral("%1 %") << one << QStringLiteral("alice %");
    // Zero counts as a marker and is the lowest, so it takes the argument and %1 stays.
    QTest::newRow("marker zero") << QStringLiteral("%0 %1") << one << QStringLiteral("alice %1");
}

void tst_CaptionTemplate::sameAsArg()
{
    QFETCH(QString, translation);
    QFETCH(QStringList, arguments);
    QFETCH(QString, result);

    const char *const sourceText = arguments.size() == 1 ? "Caption: %1" : "Caption: %1 %2";
    TableTranslator translator({{sourceText, translation}});
    // Rows without a translation leave the table out, so the source text itself is filled.
    if (!translation.isEmpty())
        QVERIFY(QCoreApplication::installTranslator(&translator));
    const CaptionTemplate caption(context, sourceText);
    QCOMPARE(filled(caption, arguments), result);
    // Filled again from what was kept, the same as QString::arg().
    QCOMPARE(filled(caption, arguments), expected(sourceText, arguments));
    QCOMPARE(filled(caption, arguments), expected(sourceText, arguments));
    QCOMPARE(caption.text(), QCoreApplication::translate(context, sourceText));
    // For a translator that was not installed this changes nothing and returns false, which is why
    // the result is not checked.
    QCoreApplication::removeTranslator(&translator);
}

void tst_CaptionTemplate::followsTheCatalogs()
{
    // One caption lives through all the changes below and has to notice each at its next arg()
    // call, as nothing else tells it.
    const CaptionTemplate caption(context, "User: %1");
    const QString name = QStringLiteral("bob");
    QCOMPARE(caption.arg(name), QStringLiteral("User: bob"));

    TableTranslator russian({{"User: %1", QStringLiteral("Пользователь %1")}});
    QVERIFY(QCoreApplication::installTranslator(&russian));
    QCOMPARE(caption.arg(name), QStringLiteral("Пользователь bob"));

    {
        TableTranslator german({{"User: %1", QStringLiteral("Benutzer %1")}});
        // The translator installed last is asked first, so German hides Russian until the block
        // ends.
        QVERIFY(QCoreApplication::installTranslator(&german));
        QCOMPARE(caption.arg(name), QStringLiteral("Benutzer bob"));
        // Destroyed, a translator takes itself out.
    }
    QCOMPARE(caption.arg(name), QStringLiteral("Пользователь bob"));
    QVERIFY(QCoreApplication::removeTranslator(&russian));
    QCOMPARE(caption.arg(name), QStringLiteral("User: bob"));
}

void tst_CaptionTemplate::anotherThreadTranslatesItself()
{
    TableTranslator russian({{"Group: %1", QStringLiteral("Группа %1")}});
    QVERIFY(QCoreApplication::installTranslator(&russian));
    const CaptionTemplate caption(context, "Group: %1");
    QString inThread;
    // Joining at once makes it safe to read inThread without a lock. The caption is first filled
    // in the other thread and only then in this one, so both orders of use are not mixed.
    std::thread([&caption, &inThread] { inThread = caption.arg(QStringLiteral("staff")); }).join();
    QCOMPARE(inThread, QStringLiteral("Группа staff"));
    QCOMPARE(caption.arg(QStringLiteral("staff")), QStringLiteral("Группа staff"));
    QVERIFY(QCoreApplication::removeTranslator(&russian));
}

QTEST_GUILESS_MAIN(tst_CaptionTemplate)
#include "tst_captiontemplate.moc"

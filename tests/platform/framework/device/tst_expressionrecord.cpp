/*
 * Checks how ExpressionRecord parses a single match expression of a udev rule and how it behaves
 * as an editable table row. Valid texts are split into key, optional attribute, operator and
 * value, then written back in a normal form without outer blanks. Texts that fromString() refuses
 * with null can still be typed into a row through setData(), where they are kept but make the row
 * invalid.
 */
#include "expressionrecord.h"

#include <QtTest>

#include <memory>

class tst_ExpressionRecord : public QObject
{
    Q_OBJECT

private slots:
    void valid_data();
    void valid();
    void invalid_data();
    void invalid();
};

void tst_ExpressionRecord::valid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("attribute");
    // True stands for == and false for !=, the two operators that the valid rows use.
    QTest::addColumn<bool>("equal");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("plain");
    QTest::newRow("plain key") << "SUBSYSTEM==\"usb\""
                               << "SUBSYSTEM"
                               << "" << true << "usb"
                               << "SUBSYSTEM==\"usb\"";
    QTest::newRow("attribute") << "ATTRS{idVendor}==\"0781\""
                               << "ATTRS"
                               << "idVendor" << true << "0781"
                               << "ATTRS{idVendor}==\"0781\"";
    QTest::newRow("not equal, glob") << "ENV{ID_SERIAL}!=\"x*\""
                                     << "ENV"
                                     << "ID_SERIAL" << false << "x*"
                                     << "ENV{ID_SERIAL}!=\"x*\"";
    // Blanks around the expression and its operator are dropped in the written form, so the result
    // can differ from the input.
    QTest::newRow("blanks around") << "  KERNEL == \"sd[a-z]|sr?\"  "
                                   << "KERNEL"
                                   << "" << true << "sd[a-z]|sr?"
                                   << "KERNEL==\"sd[a-z]|sr?\"";
    QTest::newRow("empty value") << "DRIVER==\"\""
                                 << "DRIVER"
                                 << "" << true << ""
                                 << "DRIVER==\"\"";
    // Inside the quotes nothing is trimmed or changed: the blank belongs to the value.
    QTest::newRow("blanks and UTF-8 in value") << "ATTR{name}==\"Флешка 1\""
                                               << "ATTR"
                                               << "name" << true << "Флешка 1"
                                               << "ATTR{name}==\"Флешка 1\"";
}

void tst_ExpressionRecord::valid()
{
    QFETCH(QString, text);
    // The caller owns the result of fromString(), here through the unique_ptr, and must test it
    // for null before use.
    const std::unique_ptr<ExpressionRecord> record(ExpressionRecord::fromString(text));
    QVERIFY2(record, qPrintable(text));
    QTEST(record->key(), "key");
    QTEST(record->attribute(), "attribute");
    QFETCH(bool, equal);
    QCOMPARE(record->op(), equal ? ExpressionRecord::Equal : ExpressionRecord::NotEqual);
    QTEST(record->value(), "value");
    QTEST(record->toString(), "plain");
    // The table shows the normal form in column 0, the same text that toString() gives.
    QTEST(record->data(0, Qt::DisplayRole).toString(), "plain");
    QVERIFY(record->isValid());
    QVERIFY(!record->isEmpty());
    QVERIFY(record->isEditable(0));
    // A copy has to write the same text as its source.
    QCOMPARE(ExpressionRecord(*record).toString(), record->toString());
}

void tst_ExpressionRecord::invalid_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    // A single = assigns and does not match, so it is refused, as is += below.
    QTest::newRow("assignment") << "OWNER=\"root\"";
    QTest::newRow("append") << "SUBSYSTEM+=\"usb\"";
    QTest::newRow("unquoted value") << "SUBSYSTEM==usb";
    QTest::newRow("unclosed quote") << "SUBSYSTEM==\"usb";
    QTest::newRow("quote in value") << "SUBSYSTEM==\"a\"b\"";
    QTest::newRow("backslash in value") << "SUBSYSTEM==\"a\\\"";
    QTest::newRow("line break in value") << "SUBSYSTEM==\"a\nb\"";
    // A record holds one expression; a comma-separated list has to be split before it gets here.
    QTest::newRow("two expressions") << "SUBSYSTEM==\"usb\", KERNEL==\"sd*\"";
    QTest::newRow("trailing text") << "SUBSYSTEM==\"usb\" x";
    QTest::newRow("lower-case key") << "subsystem==\"usb\"";
    QTest::newRow("unknown key") << "COLOUR==\"red\"";
    // This row and the next two are well formed and fail on their key alone.
    QTest::newRow("program runs") << "PROGRAM==\"/bin/sh -c x\"";
    QTest::newRow("result") << "RESULT==\"x\"";
    QTest::newRow("import") << "IMPORT{program}==\"x\"";
    // ATTRS needs a name in braces, while SUBSYSTEM in the next row must not have one.
    QTest::newRow("attribute key without name") << "ATTRS==\"x\"";
    QTest::newRow("plain key with name") << "SUBSYSTEM{x}==\"usb\"";
    // A name that could climb out of its directory is refused.
    QTest::newRow("name with slash") << "ATTR{../../x}==\"1\"";
    QTest::newRow("empty name") << "ENV{}==\"1\"";
}

void tst_ExpressionRecord::invalid()
{
    QFETCH(QString, text);
    const std::unique_ptr<ExpressionRecord> record(ExpressionRecord::fromString(text));
    QVERIFY2(!record, qPrintable(text));

    // As a table row the text is kept as typed, and the row is not valid.
    ExpressionRecord row;
    QVERIFY(row.isEmpty());
    // setData() reports success even for a text that does not parse. Validity has to be asked
    // separately through isValid().
    QVERIFY(row.setData(0, text));
    QVERIFY(!row.isValid());
    QVERIFY(row.isChanged());
    QCOMPARE(row.data(0, Qt::EditRole).toString(), text);
    // A valid text typed over the bad one clears the invalid state, and toString() gives it
    // without the blanks around the operator.
    QVERIFY(row.setData(0, QStringLiteral("SUBSYSTEM == \"usb\"")));
    QVERIFY(row.isValid());
    QCOMPARE(row.toString(), QStringLiteral("SUBSYSTEM==\"usb\""));
    // The row has one editable column, 0, so a write to column 1 is refused.
    QVERIFY(!row.setData(1, text));
}

QTEST_GUILESS_MAIN(tst_ExpressionRecord)
#include "tst_expressionrecord.moc"

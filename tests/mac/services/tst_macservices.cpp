#include "apacheservice.h"
#include "serviceinfo.h"
#include "servicemodel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The MAC mode directives of the services' configuration files, read and
// rewritten byte for byte, and the table model of the MAC page.
class tst_MacServices : public QObject
{
    Q_OBJECT
private slots:
    // Makes a new folder for each test and each data row. Replacing the pointer deletes the former
    // folder with its contents, so no row finds the file of the one before.
    void init();

    void readAndWrite_data();
    void readAndWrite();
    void unreadableFile_data();
    void unreadableFile();
    void errorClearedByNextRead();

    void modelData();
    void modelFlags();
    void modelSetData();
    void modelHeader();

private:
    // The text "<unreadable>" stands for a file that cannot be opened, so that case never looks
    // like an empty file in a comparison.
    QByteArray contents() const;
    bool putFile(const QByteArray &text) const;
    // Only gives the path. The file does not exist until putFile() is called, and the tests for
    // missing files rely on that.
    QString file() const { return m_dir->filePath("apache2.conf"); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_MacServices::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QByteArray tst_MacServices::contents() const
{
    QFile in(file());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
}

bool tst_MacServices::putFile(const QByteArray &text) const
{
    // The file is closed when the object goes out of scope, so the service under test opens it
    // with the full text on disk.
    QFile out(file());
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size();
}

void tst_MacServices::readAndWrite_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("commented out, switched on") << QByteArray("Listen 80\n#OrvelMode off\nTimeout 5\n") << false << true
                                                << QByteArray("Listen 80\nOrvelMode on\nTimeout 5\n");
    QTest::newRow("commented out with a blank, on")
        << QByteArray("# OrvelMode on\n") << false << false << QByteArray("OrvelMode off\n");
    QTest::newRow("twice: first wins, both rewritten") << QByteArray("OrvelMode off\nX 1\n  OrvelMode on\n") << false
                                                       << true << QByteArray("OrvelMode on\nX 1\nOrvelMode on\n");
    QTest::newRow("indented, tab separated")
        << QByteArray("  OrvelMode\ton\n") << true << false << QByteArray("OrvelMode off\n");
    QTest::newRow("missing: appended") << QByteArray("Listen 80\n") << false << true
                                       << QByteArray("Listen 80\n\nOrvelMode on\n");
    QTest::newRow("missing, no final line break")
        << QByteArray("Listen 80") << false << false << QByteArray("Listen 80\nOrvelMode off\n");
    QTest::newRow("empty file") << QByteArray() << false << true << QByteArray("\nOrvelMode on\n");
    QTest::newRow("blank lines before go with it")
        << QByteArray("A 1\n\n\n   \nOrvelMode off\nB 2\n") << false << true << QByteArray("A 1\nOrvelMode on\nB 2\n");
    QTest::newRow("rest of the line kept")
        << QByteArray("OrvelMode off # set by hand\n") << false << true << QByteArray("OrvelMode on # set by hand\n");
    QTest::newRow("longer directive is another one")
        << QByteArray("OrvelModeExtra on\n") << false << true << QByteArray("OrvelModeExtra on\n\nOrvelMode on\n");
    QTest::newRow("value word must end") << QByteArray("OrvelMode onward\nOrvelMode on\n") << true << true
                                         << QByteArray("OrvelMode onward\nOrvelMode on\n");
    // The rewrite wants the word end that the read wants: "offline" is
    // neither value, so the directive is appended rather than turned into
    // "online".
    QTest::newRow("value word must end for the rewrite")
        << QByteArray("OrvelMode offline\n") << false << true << QByteArray("OrvelMode offline\n\nOrvelMode on\n");
    QTest::newRow("value word must end, no line break")
        << QByteArray("OrvelMode ono") << false << true << QByteArray("OrvelMode ono\nOrvelMode on\n");
    QTest::newRow("carriage return ends the value")
        << QByteArray("OrvelMode off\roff\n") << false << true << QByteArray("OrvelMode on\roff\n");
    // Bytes of any encoding stay as they were on the lines not replaced.
    QTest::newRow("latin-1 byte kept") << QByteArray("# Caf\xe9\nOrvelMode off\n\xff\xfe\n") << false << true
                                       << QByteArray("# Caf\xe9\nOrvelMode on\n\xff\xfe\n");
    QTest::newRow("other text untouched") << QByteArray("# caf\xc3\xa9\r\nOrvelMode on\r\nEnd\r\n") << true << false
                                          << QByteArray("# caf\xc3\xa9\r\nOrvelMode off\r\nEnd\r\n");
}

// Reads, writes and reads again with one service object. The last read proves that the written
// form is one the reader understands, which the comparison of bytes alone does not.
void tst_MacServices::readAndWrite()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, read);
    QFETCH(bool, on);
    QFETCH(QByteArray, output);

    QVERIFY(putFile(input));
    Mac::ApacheService service;
    QCOMPARE(service.readMode(file(), "OrvelMode"), read);
    QVERIFY(!service.hasError());

    QVERIFY(service.writeMode(file(), "OrvelMode", on));
    QVERIFY(!service.hasError());
    QCOMPARE(contents(), output);
    QCOMPARE(service.readMode(file(), "OrvelMode"), on);
}

// Two ways for opening to fail: nothing is there, or the path exists but is a folder.
void tst_MacServices::unreadableFile_data()
{
    QTest::addColumn<bool>("directory");
    QTest::newRow("missing") << false;
    QTest::newRow("a folder") << true;
}

// A failed read returns false, the same as "off", so callers have to ask hasError() to tell the
// two apart. Reading and writing report the same text.
void tst_MacServices::unreadableFile()
{
    QFETCH(bool, directory);
    if (directory)
        QVERIFY(QDir(m_dir->path()).mkdir("apache2.conf"));
    const QString expected = QStringLiteral("Can't open file %1!").arg(file());

    Mac::ApacheService service;
    QVERIFY(!service.readMode(file(), "OrvelMode"));
    QVERIFY(service.hasError());
    QCOMPARE(service.errorString(), expected);

    QVERIFY(!service.writeMode(file(), "OrvelMode", true));
    QVERIFY(service.hasError());
    QCOMPARE(service.errorString(), expected);
    // The failed write must leave things as they were: a missing file is not created, and a folder
    // is not replaced by a file.
    QCOMPARE(QFileInfo(file()).isDir(), directory);
    QCOMPARE(QFileInfo::exists(file()), directory);
}

void tst_MacServices::errorClearedByNextRead()
{
    // No file was put in place, so the first read fails and leaves its error in the object. A
    // reused service must not report that error after a read that worked.
    Mac::ApacheService service;
    service.readMode(file(), "OrvelMode");
    QVERIFY(service.hasError());
    QVERIFY(putFile("OrvelMode on\n"));
    QVERIFY(service.readMode(file(), "OrvelMode"));
    QVERIFY(!service.hasError());
    QVERIFY(service.errorString().isEmpty());
}

void tst_MacServices::modelData()
{
    ServiceModel model;
    model.setServices({{"Apache", true, false, ""}, {"Cups", false, true, "Can't open file x!"}});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 2);
    // The table is flat: a row has no children, so asking below a valid index gives 0 and not 2.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);

    QCOMPARE(model.data(model.index(0, 0)), QVariant("Apache"));
    QCOMPARE(model.data(model.index(1, 0)), QVariant("Cups"));
    QCOMPARE(model.data(model.index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model.data(model.index(1, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The reason for the error can be seen from either cell of the row, not just from the check
    // box.
    for (int column : {0, 1})
        QCOMPARE(model.data(model.index(1, column), Qt::ToolTipRole), QVariant("Can't open file x!"));
    // Nothing else answers.
    QVERIFY(!model.data(model.index(0, 1), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(model.index(0, 0), Qt::CheckStateRole).isValid());
    QVERIFY(!model.data(model.index(0, 0), Qt::EditRole).isValid());
    // An invalid index has to be turned away before it is used to look up an entry, whatever the
    // role.
    QVERIFY(!model.data(QModelIndex()).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::ToolTipRole).isValid());

    // The error text has to survive the way through the model, because the list is taken back from
    // it later.
    const Mac::ServiceInfoList list = model.services();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1).message, QString("Can't open file x!"));
}

// An entry in error loses only the enabled flag. Its second column stays checkable, so the box is
// still drawn but cannot be toggled by the user.
void tst_MacServices::modelFlags()
{
    ServiceModel model;
    model.setServices({{"Apache", true, false, ""}, {"Cups", false, true, "broken"}});
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    QCOMPARE(model.flags(model.index(0, 0)), base);
    QCOMPARE(model.flags(model.index(0, 1)), base | Qt::ItemIsUserCheckable);
    QCOMPARE(model.flags(model.index(1, 0)), base & ~Qt::ItemIsEnabled);
    QCOMPARE(model.flags(model.index(1, 1)), (base & ~Qt::ItemIsEnabled) | Qt::ItemIsUserCheckable);
    QCOMPARE(model.flags(QModelIndex()), Qt::ItemFlags(Qt::NoItemFlags));
}

void tst_MacServices::modelSetData()
{
    ServiceModel model;
    model.setServices({{"Apache", false, false, ""}, {"Cups", true, false, ""}});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    QVERIFY(model.setData(model.index(0, 1), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(1, 1), Qt::Unchecked, Qt::CheckStateRole));
    // One signal for each accepted change, and its two corners are the same index, so a view
    // repaints just that cell.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 1));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(0, 1));
    QVERIFY(model.services().at(0).enabled);
    QVERIFY(!model.services().at(1).enabled);

    // Only the check box of column 1 can be set.
    QVERIFY(!model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!model.setData(model.index(0, 1), false, Qt::EditRole));
    QVERIFY(!model.setData(model.index(0, 0), "Other", Qt::EditRole));
    QVERIFY(!model.setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
    // Still 2: a refused change must emit nothing, or listeners would take it for an edit.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(model.services().at(0).name, QString("Apache"));
    QVERIFY(model.services().at(0).enabled);

    // Replacing the list must go through a model reset, so that attached views drop their old rows
    // and indexes.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setServices({});
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 0);
}

void tst_MacServices::modelHeader()
{
    ServiceModel model;
    QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant("Service"));
    QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant("MAC"));
    QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // The alignment is answered even for section 5, which does not exist, and for the vertical
    // header, while the texts are limited to the two horizontal sections.
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical})
        for (int section : {0, 1, 5})
            QCOMPARE(model.headerData(section, orientation, Qt::TextAlignmentRole).toInt(),
                     int(Qt::AlignLeft | Qt::AlignVCenter));
}

// Uses a QCoreApplication only, so these tests run without a display; the model and the service
// need no widgets.
QTEST_GUILESS_MAIN(tst_MacServices)
#include "tst_macservices.moc"

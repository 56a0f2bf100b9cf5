// The user-action log table of the window: the records newest first with
// their type names, the text and type filters, and a refresh that reads the
// log again only when it changed.

#include "mlog.h"
#include "systemroot.h"
#include "useractionlogfilter.h"
#include "useractionlogmodel.h"
#include "useractionlogwidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

class tst_UserActionLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newestFirstWithTypeNames();
    void filters_data();
    void filters();
    void refreshReadsOnlyAChangedLog();

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

void tst_UserActionLog::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    SystemRoot::setRoot(m_root->path());
    MLog *log = MLog::instance();
    QVERIFY(
        log->writeUserLog(MLog::UserMacLabel, true, QStringLiteral("alice"), QStringLiteral("0:3:0x0:0x5"), QString()));
    QVERIFY(
        log->writeUserLog(MLog::UserIntegrityLevel, false, QStringLiteral("alice"), QStringLiteral("0:63"), QString()));
    QVERIFY(log->writeUserLog(MLog::Capabilities, true, QStringLiteral("bob"), QStringLiteral("0x3"), QString()));
    QVERIFY(log->writeUserLog(MLog::MLogLogType(0x42), true, QStringLiteral("dev0"), QStringLiteral("x"), QString()));
}

void tst_UserActionLog::cleanup()
{
    SystemRoot::setRoot(QString());
}

void tst_UserActionLog::newestFirstWithTypeNames()
{
    UserActionLogModel model;
    model.refresh();
    QCOMPARE(model.rowCount(), 4);
    const auto cell = [&model](int row, int column) { return model.index(row, column).data().toString(); };
    QCOMPARE(cell(0, UserActionLogModel::ObjectColumn), QStringLiteral("dev0"));
    QCOMPARE(cell(0, UserActionLogModel::TypeColumn), QStringLiteral("0x42"));
    QCOMPARE(cell(1, UserActionLogModel::TypeColumn), QStringLiteral("Capabilities"));
    QCOMPARE(cell(2, UserActionLogModel::TypeColumn), QStringLiteral("User integrity level"));
    QCOMPARE(cell(2, UserActionLogModel::SuccessColumn), QStringLiteral("No"));
    QCOMPARE(cell(3, UserActionLogModel::TypeColumn), QStringLiteral("User MAC label"));
    QCOMPARE(cell(3, UserActionLogModel::SettingColumn), QStringLiteral("0:3:0x0:0x5"));
    QCOMPARE(cell(3, UserActionLogModel::SuccessColumn), QStringLiteral("Yes"));
    QVERIFY(QDateTime::fromString(cell(3, UserActionLogModel::TimeColumn), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                .isValid());
    QCOMPARE(model.headerData(UserActionLogModel::SettingColumn, Qt::Horizontal).toString(),
             QStringLiteral("New setting"));
}

void tst_UserActionLog::filters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("objects");

    QTest::newRow("everything") << QString() << -1 << QStringList{"dev0", "bob", "alice", "alice"};
    QTest::newRow("text in the object, any case") << "ALI" << -1 << QStringList{"alice", "alice"};
    QTest::newRow("text in the setting") << "0x5" << -1 << QStringList{"alice"};
    QTest::newRow("text in the type name") << "integrity" << -1 << QStringList{"alice"};
    QTest::newRow("type") << QString() << int(MLog::Capabilities) << QStringList{"bob"};
    QTest::newRow("text and type") << "alice" << int(MLog::UserMacLabel) << QStringList{"alice"};
    QTest::newRow("nothing matches") << "carol" << -1 << QStringList();
}

void tst_UserActionLog::filters()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QStringList, objects);

    // Through the widget's controls, as a user filters.
    UserActionLogWidget widget;
    widget.filterEdit()->setText(text);
    const int index = widget.typeBox()->findData(type);
    QVERIFY(index >= 0);
    widget.typeBox()->setCurrentIndex(index);
    const QAbstractItemModel *shown = widget.view()->model();
    QStringList shownObjects;
    for (int row = 0; row < shown->rowCount(); ++row)
        shownObjects << shown->index(row, UserActionLogModel::ObjectColumn).data().toString();
    QCOMPARE(shownObjects, objects);
}

void tst_UserActionLog::refreshReadsOnlyAChangedLog()
{
    UserActionLogModel model;
    model.refresh();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.refresh();
    QCOMPARE(resets.count(), 0);

    QVERIFY(MLog::instance()->writeUserLog(MLog::LocalUserAccount, true, QStringLiteral("carol"), QStringLiteral("-"),
                                           QString()));
    model.refresh();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.index(0, UserActionLogModel::ObjectColumn).data().toString(), QStringLiteral("carol"));
    QCOMPARE(model.index(0, UserActionLogModel::TypeColumn).data().toString(), QStringLiteral("Local user"));
}

QTEST_MAIN(tst_UserActionLog)
#include "tst_useractionlog.moc"

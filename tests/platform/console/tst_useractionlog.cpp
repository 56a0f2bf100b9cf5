// The user-action log table of the window: the records newest first with
// their type names, each record's setting in words with the stored text at
// hand, the text and type filters, and a refresh that reads the log again
// only when it changed.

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

// Each test function, and each row of a data-driven one, runs between init() and cleanup(), so it
// starts from a new root whose log holds the same four records. Tests that need another log change
// it themselves: settingsInWords() deletes the file, refreshReadsOnlyAChangedLog() appends to it.
class tst_UserActionLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newestFirstWithTypeNames();
    void settingsInWords_data();
    void settingsInWords();
    void filters_data();
    void filters();
    void refreshReadsOnlyAChangedLog();

private:
    // Held by pointer so that init() can put a new directory in place of the last one; the
    // assignment destroys the old object, which removes its directory.
    std::unique_ptr<QTemporaryDir> m_root;
};

void tst_UserActionLog::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    SystemRoot::setRoot(m_root->path());
    MLog *log = MLog::instance();
    // Written oldest first, while the model lists newest first: this record ends up in row 3 and
    // the one written last in row 0. filters_data() also counts on these names and texts.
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
    // The stored 0:3:0x0:0x5 reads as minimum level, maximum level, minimum categories, maximum
    // categories. The categories are a bit mask: 0x0 has none set, and 0x5 is binary 101, so bits
    // 0 and 2 give categories 0, 2.
    QCOMPARE(cell(3, UserActionLogModel::SettingColumn),
             QStringLiteral("Minimum: level 0, no categories; maximum: level 3, categories 0, 2"));
    // A text of a type no part names stays as stored.
    QCOMPARE(cell(0, UserActionLogModel::SettingColumn), QStringLiteral("x"));
    QCOMPARE(cell(3, UserActionLogModel::SuccessColumn), QStringLiteral("Yes"));
    QVERIFY(QDateTime::fromString(cell(3, UserActionLogModel::TimeColumn), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                .isValid());
    QCOMPARE(model.headerData(UserActionLogModel::SettingColumn, Qt::Horizontal).toString(),
             QStringLiteral("New setting"));
}

// Each row pairs a stored text with the words expected for it. A row with an empty shown value
// expects the fallback, where a text that doesn't parse in full is displayed unchanged.
void tst_UserActionLog::settingsInWords_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown"); // empty: shown as stored

    // The forms the plug-ins' tasks write, and their removals.
    QTest::newRow("MAC label") << int(MLog::UserMacLabel) << "1:3:0x1:0x8000000000000005"
                               << "Minimum: level 1, categories 0; maximum: level 3, categories 0, 2, 63";
    QTest::newRow("MAC label removed") << int(MLog::UserMacLabel) << "-:-:-:-"
                                       << "Personal label removed";
    QTest::newRow("integrity level") << int(MLog::UserIntegrityLevel) << "0:63"
                                     << "Maximum integrity level 63";
    QTest::newRow("integrity level removed") << int(MLog::UserIntegrityLevel) << "-:-"
                                             << "Personal integrity level removed";
    // The letter tells whose settings these are, then come the success and the failure events,
    // split by colons. 0x100000000 is 1 shifted left by 32, an event with no name, so it is shown
    // as event bit 32; a mask held in 32 bits would lose it.
    QTest::newRow("user audit") << int(MLog::AuditSettings) << "u:open,create:exec,0x100000000"
                                << "User's personal settings \u2014 success: Open a file, Create a file or directory; "
                                   "failure: Run a program, event bit 32";
    QTest::newRow("group audit, nothing") << int(MLog::AuditSettings) << "g::"
                                          << "Group's personal settings \u2014 success: none; failure: none";
    QTest::newRow("default audit") << int(MLog::AuditSettings) << "o:kill:"
                                   << "Default settings \u2014 success: Send a signal; failure: none";
    QTest::newRow("user audit dropped") << int(MLog::AuditSettings) << "u:default"
                                        << "User's personal settings removed; the default settings apply";
    // 0x3001 has bits 0, 12 and 13 set, which are cap_chown, cap_net_admin and cap_net_raw in
    // Linux numbering. The l and v masks are worded separately, each with its own names.
    QTest::newRow("capabilities") << int(MLog::Capabilities) << "u:l0x3001:v0x1"
                                  << "Linux: cap_chown, cap_net_admin, cap_net_raw; velcor: velcor_mac_relabel";
    QTest::newRow("no capabilities, unknown bit") << int(MLog::Capabilities) << "u:l0x0:v0x8000000000000000"
                                                  << "Linux: none; velcor: bit 63";
    QTest::newRow("capabilities removed") << int(MLog::Capabilities) << "u:default"
                                          << "Personal capabilities removed";
    // Semicolons separate expressions only outside quotes: the one inside "04;6d" must not split
    // the value.
    QTest::newRow("device rule") << int(MLog::DeviceAccessRules) << "on [SUBSYSTEM==\"usb\";ATTRS{idVendor}==\"04;6d\"]"
                                 << "Enabled; expressions: SUBSYSTEM==\"usb\"; ATTRS{idVendor}==\"04;6d\"";
    QTest::newRow("device rule off") << int(MLog::DeviceAccessRules) << "off [KERNEL==\"sd*\"]"
                                     << "Disabled; expressions: KERNEL==\"sd*\"";
    QTest::newRow("device rule removed") << int(MLog::DeviceAccessRules) << "off []"
                                         << "Removed, or disabled with no expressions";
    // In order: state, level:categories, user:group:mode, expressions, success:failure events,
    // rule names. The 0x5 mask gives categories 0 and 2, 0x400 is bit 10, and the mode 660 is
    // octal and gains a leading 0. Event names here are the short device ones, Open rather than
    // Open a file.
    QTest::newRow("device record")
        << int(MLog::DeviceAccessRecords)
        << "on 2:0x5 alice:users:660 [KERNEL==\"sdb\"] open,create:read,0x400 [Card readers;Cameras]"
        << "Enabled; user alice; group users; access mode 0660; level 2, categories 0, 2; "
           "expressions: KERNEL==\"sdb\"; audit of success: Open, Create; audit of failure: Read, event bit 10; "
           "rules: Card readers, Cameras";
    QTest::newRow("device record, nothing set") << int(MLog::DeviceAccessRecords) << "off 0:0x0 ::0 [] : []"
                                                << "Disabled; no user; no group; access mode 00; level 0, no "
                                                   "categories; no expressions; audit of success: none; audit of "
                                                   "failure: none; no rules";
    // Differs from the row above by one character: with no mode after the last colon the record is
    // gone, while a mode of 0 is a record with nothing set.
    QTest::newRow("device record removed") << int(MLog::DeviceAccessRecords) << "off 0:0x0 :: [] : []"
                                           << "Removed";
    QTest::newRow("local user removed") << int(MLog::LocalUserAccount) << "-"
                                        << "Removed";
    QTest::newRow("local group removed") << int(MLog::LocalGroupAccount) << "-"
                                         << "Removed";

    // Anything else is shown as it is stored.
    QTest::newRow("unknown type") << 0x42 << "on" << QString();
    QTest::newRow("label cut short") << int(MLog::UserMacLabel) << "0:3:0x0" << QString();
    QTest::newRow("label, not hex") << int(MLog::UserMacLabel) << "0:3:0x0:0xz" << QString();
    QTest::newRow("integrity, other form") << int(MLog::UserIntegrityLevel) << "1:5" << QString();
    QTest::newRow("audit, unknown event") << int(MLog::AuditSettings) << "u:open,frobnicate:" << QString();
    QTest::newRow("audit, unknown kind") << int(MLog::AuditSettings) << "x:open:" << QString();
    QTest::newRow("capabilities, old form") << int(MLog::Capabilities) << "0x3" << QString();
    QTest::newRow("rule, other state") << int(MLog::DeviceAccessRules) << "maybe []" << QString();
    // kill is an event of the user audit settings, as the default audit row shows, but not one of
    // a device record.
    QTest::newRow("record, process event")
        << int(MLog::DeviceAccessRecords) << "on 0:0x0 a:b:600 [] kill: []" << QString();
    QTest::newRow("record, mode not octal") << int(MLog::DeviceAccessRecords) << "on 0:0x0 a:b:9 [] : []" << QString();
    QTest::newRow("account, other text") << int(MLog::LocalUserAccount) << "removed" << QString();
}

// Each record's setting in words, in the tool tip a part a line above the
// stored text (there whatever is shown), and found by the filter under
// either.
void tst_UserActionLog::settingsInWords()
{
    QFETCH(int, type);
    QFETCH(QString, stored);
    QFETCH(QString, shown);

    QVERIFY(QFile::remove(MLog::logFileName()));
    QVERIFY(MLog::instance()->writeUserLog(MLog::MLogLogType(type), true, QStringLiteral("carol"), stored, QString()));
    // Built after the write, with no refresh() call here: the widget has to load the log itself.
    UserActionLogWidget widget;
    UserActionLogModel *model = widget.model();
    QCOMPARE(model->rowCount(), 1);
    const QModelIndex setting = model->index(0, UserActionLogModel::SettingColumn);
    QCOMPARE(setting.data().toString(), shown.isEmpty() ? stored : shown);
    QCOMPARE(setting.data(UserActionLogModel::StoredTextRole).toString(), stored);
    const QString storedLine = QStringLiteral("Stored in the log as: ") + stored;
    // Each "; " ends a line of the tool tip, and QString(shown) makes a copy because replace()
    // changes its object. The semicolon in "04;6d" has no space after it and stays within its
    // line.
    QCOMPARE(setting.data(Qt::ToolTipRole).toString(),
             shown.isEmpty() ? storedLine : QString(shown).replace("; ", ";\n") + "\n\n" + storedLine);

    // In several rows the texts hold characters such as [ and *, so the filter has to take them
    // literally rather than as a pattern.
    for (const QString &text : {stored, setting.data().toString()}) {
        widget.filterEdit()->setText(text);
        QCOMPARE(widget.view()->model()->rowCount(), 1);
    }
}

// The type -1 stands for all types, and the objects are listed in the order shown, newest first,
// so a row checks order as well as selection.
void tst_UserActionLog::filters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("objects");

    QTest::newRow("everything") << QString() << -1 << QStringList{"dev0", "bob", "alice", "alice"};
    QTest::newRow("text in the object, any case") << "ALI" << -1 << QStringList{"alice", "alice"};
    // The label's words say categories 0, 2 and not 0x5, so this match can only come from the
    // stored text.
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
    // findData() gives the position, or -1 if no entry carries that data. Searching for the type
    // -1 is a different thing: it finds the entry for all types, at a position of 0 or more.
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
    // Attached after the first refresh(), whose reset would otherwise be counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.refresh();
    QCOMPARE(resets.count(), 0);

    // The log now differs from the one last read, so the next refresh() must reset the model once
    // and put this record on top of the other four.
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

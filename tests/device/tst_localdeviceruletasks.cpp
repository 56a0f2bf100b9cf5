/*
 * Runs the list, read, create, update and delete tasks for device access control rules against a
 * rules file under a DeviceTestRoot and compares messages, log texts, nodes, commit requests and,
 * for some cases, the bytes of the file. Rules are put in through the shared RulesFile instance or
 * as raw text, after the root is made. Tasks made with new are given to DeviceTestTree::perform()
 * where the after-run matters; elsewhere run() is enough. One test also fills the records file,
 * since a rule that records name is protected from removal and renaming.
 */
#include "devicetestsupport.h"

#include "localdevicerulecreatetask.h"
#include "localdeviceruledeletetask.h"
#include "localdevicerulereadtask.h"
#include "localdevicerulesreadtask.h"
#include "localdeviceruleupdatetask.h"

#include "element.h"
#include "expressionrecord.h"

#include <klov/devicesfile.h>
#include <klov/rulesfile.h>

#include <QtTest>

#include <memory>

namespace {

// Writes straight through the library, so no log record comes from it and tests can count those of
// the tasks alone. The rule gets no description and no expressions.
void store(const QString &name, bool enabled)
{
    KLOV::Rule rule;
    rule.setName(name.toStdString());
    rule.setEnabled(enabled);
    KLOV::RulesFile::instance().add(rule);
}

} // namespace

// The rule tasks follow the record tasks; these cases cover where they
// differ: the texts, the light data and the name clash, whose text the
// library gives and the tasks show unchanged.
class tst_LocalDeviceRuleTasks : public QObject
{
    Q_OBJECT

private slots:
    void listRead();
    void readOne();
    void readOneAllUnparsable();
    void logText_data();
    void logText();
    void nameClashNamesTheRule_data();
    void nameClashNamesTheRule();
    void renameWritesTwoRecords();
    void removeAndAfterRun();
    void namedRuleKept_data();
    void namedRuleKept();
    void updateKeepsUnparsableExpressions();
};

void tst_LocalDeviceRuleTasks::listRead()
{
    DeviceTestRoot root;
    // Stored in the reverse of the expected order, so a list that merely kept the order of storing
    // would fail.
    store(QStringLiteral("b"), true);
    store(QStringLiteral("a"), false);
    DeviceTestTree tree;
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceRulesReadTask(tree.rules, nullptr)).status, TaskStatus::Done);
    QCOMPARE(DeviceTestTree::titles(tree.rules), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    auto *first = static_cast<Element *>(tree.rules->childNodes().first());
    QCOMPARE(first->elementType(), QStringLiteral("LocalDeviceRule"));
    QCOMPARE(first->elementData()->kind(), QStringLiteral("RuleLightElementData"));
    // "a" was stored as disabled and "b" as enabled, so this also shows that each node got the
    // state of its own rule.
    QVERIFY(!static_cast<RuleLightElementData *>(first->elementData())->isEnabled());
    QCOMPARE(first->caption(), QStringLiteral("Device access control rule: a"));
}

void tst_LocalDeviceRuleTasks::readOne()
{
    DeviceTestRoot root;
    QVERIFY(root.setContent(DeviceTestRoot::rulesFile, "[rule]\nname=USB\nenabled=yes\ndescription=Sticks\n"
                                                       "expression=SUBSYSTEM==\"usb\"\n"));
    DeviceTestTree tree;
    // The node says disabled while the file says enabled; the value checked below must therefore
    // come from the file and not from the node.
    Element *node = tree.addRuleNode(ruleData(QStringLiteral("USB"), false));
    LocalDeviceRuleReadTask task(node);
    task.run();
    QCOMPARE(task.status(), TaskStatus::Done);
    const auto *data = dynamic_cast<const RuleHeavyElementData *>(task.data());
    QVERIFY(data);
    QVERIFY(data->isEnabled());
    QCOMPARE(data->description(), QStringLiteral("Sticks"));
    QCOMPARE(data->expressions().size(), 1);

    // The file holds only "USB", so the load works and the search for the name fails. The message
    // has the same form as the one for records.
    LocalDeviceRuleReadTask missing(tree.addRuleNode(ruleData(QStringLiteral("none"), true)));
    missing.run();
    QCOMPARE(missing.status(), TaskStatus::Failed);
    QCOMPARE(missing.message(), QStringLiteral("Device access control rule \"none\" not exists"));
}

// Even when no expression parses, the read is not a failure: it ends with a warning for each and
// gives data with an empty list.
void tst_LocalDeviceRuleTasks::readOneAllUnparsable()
{
    DeviceTestRoot root;
    QVERIFY(root.setContent(DeviceTestRoot::rulesFile,
                            "[rule]\nname=Old\nexpression=RUN==\"x\"\nexpression=ATTRS==\"y\"\n"));
    DeviceTestTree tree;
    LocalDeviceRuleReadTask task(tree.addRuleNode(ruleData(QStringLiteral("Old"), true)));
    task.run();
    QCOMPARE(task.status(), TaskStatus::DoneWithWarning);
    QCOMPARE(task.message(),
             QStringLiteral("Attribute is not valid:\n\"RUN==\"x\"\"\nAttribute is not valid:\n\"ATTRS==\"y\"\""));
    QVERIFY(dynamic_cast<const RuleHeavyElementData *>(task.data())->expressions().isEmpty());
}

// A rule's text is just its state and its expressions, joined with ";". The brackets stay when
// there are none.
void tst_LocalDeviceRuleTasks::logText_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("expressions");
    QTest::addColumn<QString>("text");
    QTest::newRow("no expressions") << false << QStringList() << QStringLiteral("off []");
    QTest::newRow("two expressions") << true
                                     << QStringList{QStringLiteral("SUBSYSTEM==\"usb\""),
                                                    QStringLiteral("ATTRS{idVendor}!=\"0781\"")}
                                     << QStringLiteral("on [SUBSYSTEM==\"usb\";ATTRS{idVendor}!=\"0781\"]");
}

// Besides the text, this covers the after-run of a successful create: a node with the new title
// and one commit request on the list.
void tst_LocalDeviceRuleTasks::logText()
{
    QFETCH(bool, enabled);
    QFETCH(QStringList, expressions);
    DeviceTestRoot root;
    DeviceTestTree tree;
    const RuleHeavyElementData data = ruleData(QStringLiteral("R"), enabled, expressions);
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceRuleCreateTask(tree.rules, &data)).status, TaskStatus::Done);
    const QList<MLog::Record> records = DeviceTestRoot::logRecords();
    QCOMPARE(records.size(), 1);
    // Differs from the 0xB3 expected for a record, so the log keeps rules and records apart by
    // type.
    QCOMPARE(records.first().type, 0xA3);
    QCOMPARE(records.first().object, QStringLiteral("R"));
    QTEST(records.first().text, "text");
    QCOMPARE(DeviceTestTree::titles(tree.rules), QStringList{QStringLiteral("R")});
    QCOMPARE(tree.commitRequests(), QStringList{QStringLiteral("LocalDeviceRules")});
}

void tst_LocalDeviceRuleTasks::nameClashNamesTheRule_data()
{
    QTest::addColumn<bool>("rename");
    QTest::newRow("create") << false;
    QTest::newRow("rename") << true;
}

void tst_LocalDeviceRuleTasks::nameClashNamesTheRule()
{
    QFETCH(bool, rename);
    DeviceTestRoot root;
    store(QStringLiteral("R"), true);
    // Needed for the rename row, which tries to turn S into the taken name R. The create row just
    // leaves it alone.
    store(QStringLiteral("S"), false);
    DeviceTestTree tree;
    const RuleHeavyElementData data = ruleData(QStringLiteral("R"), true);
    // Held by the base class so that both rows share the checks below. The tasks are driven with
    // run(), as only status, message and log matter here.
    std::unique_ptr<AbstractTask> task;
    if (rename)
        task = std::make_unique<LocalDeviceRuleUpdateTask>(tree.addRuleNode(ruleData(QStringLiteral("S"), false)),
                                                           &data);
    else
        task = std::make_unique<LocalDeviceRuleCreateTask>(tree.rules, &data);
    task->run();
    QCOMPARE(task->status(), TaskStatus::Failed);
    // The rule named is the one already there, R, not the S being renamed. The text for records,
    // in contrast, gives no name.
    QCOMPARE(task->message(), QStringLiteral("Device access control rule \"R\" already exists."));
    QVERIFY(!DeviceTestRoot::logRecords().last().success);
}

// The old name is logged with the blank text although the rule was enabled, then the new name with
// its full text. The node takes the new title and the commit is requested once, on the item.
void tst_LocalDeviceRuleTasks::renameWritesTwoRecords()
{
    DeviceTestRoot root;
    store(QStringLiteral("Old"), true);
    DeviceTestTree tree;
    Element *node = tree.addRuleNode(ruleData(QStringLiteral("Old"), true));
    const RuleHeavyElementData data = ruleData(QStringLiteral("New"), true, {QStringLiteral("KERNEL==\"sd*\"")});
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceRuleUpdateTask(node, &data)).status, TaskStatus::Done);
    const QList<MLog::Record> records = DeviceTestRoot::logRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).object, QStringLiteral("Old"));
    QCOMPARE(records.at(0).text, QStringLiteral("off []"));
    QCOMPARE(records.at(1).object, QStringLiteral("New"));
    QCOMPARE(records.at(1).text, QStringLiteral("on [KERNEL==\"sd*\"]"));
    QCOMPARE(node->title(), QStringLiteral("New"));
    QCOMPARE(tree.commitRequests(), QStringList{QStringLiteral("LocalDeviceRule")});
}

// A successful delete takes the node out of the list as well as logging the blank text. The log
// has one record here, against two for a rename.
void tst_LocalDeviceRuleTasks::removeAndAfterRun()
{
    DeviceTestRoot root;
    store(QStringLiteral("Gone"), true);
    DeviceTestTree tree;
    tree.addRuleNode(ruleData(QStringLiteral("Gone"), true));
    auto *node = static_cast<Element *>(tree.rules->childNodes().first());
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceRuleDeleteTask(node)).status, TaskStatus::Done);
    QVERIFY(tree.rules->childNodes().isEmpty());
    const QList<MLog::Record> records = DeviceTestRoot::logRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().text, QStringLiteral("off []"));
    QVERIFY(records.first().success);
}

// A rule that records name is neither removed nor renamed: every later
// commit would refuse those records.
void tst_LocalDeviceRuleTasks::namedRuleKept_data()
{
    QTest::addColumn<bool>("rename");
    QTest::newRow("remove") << false;
    QTest::newRow("rename") << true;
}

void tst_LocalDeviceRuleTasks::namedRuleKept()
{
    QFETCH(bool, rename);
    DeviceTestRoot root;
    store(QStringLiteral("Used"), true);
    // Stored as Scanner, then Disk, but expected as "Disk", "Scanner" in the message, so the names
    // must be listed in sorted order.
    for (const char *name : {"Scanner", "Disk"}) {
        KLOV::Dev record;
        record.setName(name);
        // The rule in question stands second, so a check that looked only at the first rule of a
        // record would miss it.
        record.rules() = {"Other", "Used"};
        KLOV::DevicesFile::instance().add(record);
    }
    // Taken before the task so that the file can be compared byte for byte: a refusal must not
    // rewrite it, not even with the same content in another form.
    const QByteArray before = root.content(DeviceTestRoot::rulesFile);
    DeviceTestTree tree;
    Element *node = tree.addRuleNode(ruleData(QStringLiteral("Used"), true));
    const RuleHeavyElementData renamed = ruleData(QStringLiteral("New name"), true);
    // The two branches are pointers to different classes, which the conditional operator cannot
    // bring together by itself; casting one to the base gives both a common type.
    AbstractTask *task = rename ? static_cast<AbstractTask *>(new LocalDeviceRuleUpdateTask(node, &renamed))
                                : new LocalDeviceRuleDeleteTask(node);
    const TaskDescription result = DeviceTestTree::perform(task);
    QCOMPARE(result.status, TaskStatus::Failed);
    QCOMPARE(result.message, QStringLiteral("The device access control rule \"Used\" is named by the records "
                                            "\"Disk\", \"Scanner\"; take it out of them first."));
    QCOMPARE(root.content(DeviceTestRoot::rulesFile), before);
    QCOMPARE(DeviceTestTree::titles(tree.rules), QStringList{QStringLiteral("Used")});
    QVERIFY(!DeviceTestRoot::logRecords().last().success);
    // Neither row may request a commit, and the node keeps its place and title, as nothing was
    // changed.
    QVERIFY(tree.commitRequests().isEmpty());
}

// As for records, an expression the page cannot show must survive an update made from data that
// lacks it.
void tst_LocalDeviceRuleTasks::updateKeepsUnparsableExpressions()
{
    DeviceTestRoot root;
    QVERIFY(
        root.setContent(DeviceTestRoot::rulesFile,
                        "[rule]\nname=R\nenabled=yes\nexpression=CONST{name}==\"x\"\nexpression=KERNEL==\"sd*\"\n"));
    DeviceTestTree tree;
    // Holds only the expression that parses and switches the rule off, so the block has to be
    // written anew.
    const RuleHeavyElementData data = ruleData(QStringLiteral("R"), false, {QStringLiteral("KERNEL==\"sd*\"")});
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceRuleUpdateTask(tree.addRuleNode(data), &data)).status,
             TaskStatus::Done);
    // The order shows how the update puts the list together: the expressions from the data come
    // first and the kept ones after them, so CONST, first in the file before, is now last. An
    // empty description is written out as an empty value, and a blank line ends the block.
    QVERIFY2(root.content(DeviceTestRoot::rulesFile)
                 .endsWith("enabled=no\ndescription=\nexpression=KERNEL==\"sd*\"\nexpression=CONST{name}==\"x\"\n\n"),
             root.content(DeviceTestRoot::rulesFile).constData());
}

// This source has its own main() too, so it cannot be linked into one program with the record
// tests.
QTEST_MAIN(tst_LocalDeviceRuleTasks)
#include "tst_localdeviceruletasks.moc"

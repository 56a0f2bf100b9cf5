#pragma once

#include "deviceheavyelementdata.h"
#include "mlog.h"
#include "module.h"
#include "ruleheavyelementdata.h"
#include "testsystemroot.h"
#include "testtasks.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

class Element;

// A temporary system root for one test case, made the process's system root
// (TESK_SYSROOT) for the life of the object. Its device storage starts
// empty; content() and setContent() reach any of its files.
class DeviceTestRoot : public TestSystemRoot
{
public:
    QByteArray content(const QString &absolute) const { return read(absolute); }
    bool setContent(const QString &absolute, const QByteArray &content) { return write(absolute, content); }
    // Puts a folder in place of the file, so that every read and write of
    // it fails, also for root.
    bool breakFile(const QString &absolute) { return makeUnusable(absolute); }
    // An executable shell script at the absolute path.
    bool installProgram(const QString &absolute, const QByteArray &script);

    // The user-action log records written so far.
    static QList<MLog::Record> logRecords();

    static const QString devicesFile; // "/var/lib/klov/devices"
    static const QString rulesFile;   // "/var/lib/klov/rules"
    static const QString logFile;     // the user-action log
};

// A device module stand-in with the two lists the tasks work on, as the
// plug-in's element classes. It records every request that reaches it
// instead of starting tasks, so a test sees the commit requests.
class DeviceTestTree : public TestTasks
{
public:
    explicit DeviceTestTree(bool paranoid = false, bool editable = true);
    ~DeviceTestTree();

    class RecordingModule : public Module
    {
    public:
        RecordingModule();
        void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;
        // (type of the context, code) of every request, in order.
        QList<QPair<QString, OperationType>> requests;
    };

    RecordingModule module;
    Element *rules;
    Element *devices;

    // The commit requests that reached the module, by context type.
    QStringList commitRequests() const;

    // A record node of the devices list holding a copy of data's light part.
    Element *addRecordNode(const DeviceLightElementData &data);
    Element *addRuleNode(const RuleLightElementData &data);
};

// Data for the tasks.
DeviceHeavyElementData recordData(const QString &name, const QStringList &expressions = {},
                                  const QStringList &rules = {});
RuleHeavyElementData ruleData(const QString &name, bool enabled, const QStringList &expressions = {});

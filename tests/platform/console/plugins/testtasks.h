/*
 * Declares the tasks of the test plug-in, one for each operation on its setting and its items.
 * File work belongs in run(); the two tasks that add nodes to the tree do so in afterRun().
 */
#pragma once

#include "createtask.h"
#include "deletetask.h"
#include "elementtask.h"
#include "readcontenttask.h"
#include "readpropertyheavytask.h"
#include "updatetask.h"

#include <QStringList>

// The files of the test plug-in inside the system root.
QString testFile(const QString &name);

class TestSettingReadTask : public ReadPropertyHeavyTask
{
public:
    explicit TestSettingReadTask(Element *element);
    void run() override;
};

class TestSettingUpdateTask : public UpdateTask
{
public:
    TestSettingUpdateTask(Element *element, const ElementData *data);
    void run() override;
};

class TestItemsReadTask : public ReadContentTask
{
public:
    explicit TestItemsReadTask(Element *element);
    void run() override;
    void afterRun() override;

private:
    // Filled by run() and turned into nodes by afterRun().
    QStringList m_items;
};

class TestItemCreateTask : public CreateTask
{
public:
    TestItemCreateTask(Element *container, const ElementData *data);
    void run() override;
    void afterRun() override;
};

class TestItemDeleteTask : public DeleteTask
{
public:
    explicit TestItemDeleteTask(Element *element);
    void run() override;

private:
    // The item's title, taken when the task is made; run() looks for this line in the file.
    QString m_name;
};

class TestItemsCommitTask : public ElementTask
{
public:
    explicit TestItemsCommitTask(Element *element);
    void run() override;
};

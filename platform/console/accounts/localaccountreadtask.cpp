/*
 * Looks one account up by the name it got at construction and hands the result on as element data.
 * Each path through run() sets status and message or read data first and ends in the base class's
 * run(); afterRun() then updates the node unless the read failed.
 */
#include "localaccountreadtask.h"

#include "element.h"

#include <QCoreApplication>

LocalAccountReadTask::LocalAccountReadTask(Element *account, LocalAccountFile::Kind kind)
    : ReadPropertyHeavyTask(account)
    , m_kind(kind)
    , m_name(account ? account->title() : QString())
{
    setDescription(kind == LocalAccountFile::Users
                       ? QCoreApplication::translate("QObject", "Read local user %1").arg(m_name)
                       : QCoreApplication::translate("QObject", "Read local group %1").arg(m_name));
}

void LocalAccountReadTask::run()
{
    LocalAccount account;
    bool found = false;
    QString error;
    // False means the file could not be read; a missing account still returns true and shows only
    // in found. The two counts are not wanted here.
    if (!LocalAccountFile::readOne(m_kind, m_name, &account, &found, nullptr, nullptr, &error)) {
        setStatus(TaskStatus::Failed);
        setMessage(error);
        ReadPropertyHeavyTask::run();
        return;
    }
    if (found) {
        setReadData(LocalAccountFile::toElementData(m_kind, account));
        setStatus(TaskStatus::Done);
        ReadPropertyHeavyTask::run();
        return;
    }
    setStatus(TaskStatus::Failed);
    setMessage(QCoreApplication::translate("QObject", "\"%1\" is not in \"%2\"")
                   .arg(m_name, LocalAccountFile::fileName(m_kind)));
    ReadPropertyHeavyTask::run();
}

void LocalAccountReadTask::afterRun()
{
    ReadPropertyHeavyTask::afterRun();
    Element *account = element();
    if (account && status() != TaskStatus::Failed && readData()) {
        // The node gets a copy, so it and the task never share one object.
        account->setElementData(readData()->clone());
        account->emitNodeDataChanged();
    }
}

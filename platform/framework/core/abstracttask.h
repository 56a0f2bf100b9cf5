#pragma once

#include "elementdata.h"
#include "taskdescription.h"

#include <QPointer>

class Element;
class Module;

// One piece of work the console runs for a request.
//
// run() does the work on a worker thread: it touches no node and no widget,
// sets the status and message, and ends with the base run(). afterRun() runs
// afterwards in the GUI thread and patches the tree or leaves the refresh to
// the console; it is skipped when the element went away in between.
//
// The task owns its data: the constructors copy the data they are given.
class TESK_FRAMEWORK_EXPORT AbstractTask
{
public:
    AbstractTask(Element *element, const ElementData *data);
    virtual ~AbstractTask();

    AbstractTask(const AbstractTask &) = delete;
    AbstractTask &operator=(const AbstractTask &) = delete;

    virtual void run();
    virtual void afterRun();

    // The target element; null once it was deleted.
    Element *element() const;
    Module *module() const;
    // The module data "paranoid" of the target element's module.
    bool isParanoid() const;

    ElementData *data() const { return m_data.get(); }
    void setData(ElementData *data) { m_data.reset(data); }
    ElementDataPtr takeData() { return std::move(m_data); }

    const TaskDescription &taskDescription() const { return m_description; }
    QString description() const { return m_description.description; }
    void setDescription(const QString &description) { m_description.description = description; }
    int status() const { return m_description.status; }
    void setStatus(int status) { m_description.status = status; }
    QString message() const { return m_description.message; }
    void setMessage(const QString &message) { m_description.message = message; }

    // True once the base run() was reached.
    bool hasRun() const { return m_ran; }

    // Called by the task observer after afterRun(); completes what the
    // console itself keeps for the task's kind.
    void finishAfterRun();

protected:
    // Hook for the bases' own book-keeping after the after-run.
    virtual void afterRunFinished() { }

private:
    friend class TaskObserver; // numbers the task when it takes it over

    QPointer<Element> m_element;
    ElementDataPtr m_data;
    TaskDescription m_description;
    bool m_ran = false;
};

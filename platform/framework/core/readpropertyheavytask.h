#pragma once

#include "abstracttask.h"

// Reads one element's full data (code 32).
//
// The base after-run hands the read data (or, when the run stored none, the
// task's data) to the element's page through afterSuccessfulRead(), unless
// the run failed.
class TESK_FRAMEWORK_EXPORT ReadPropertyHeavyTask : public AbstractTask
{
public:
    explicit ReadPropertyHeavyTask(Element *element, const ElementData *data = nullptr);

    void afterRun() override;

    ElementData *readData() const { return m_readData.get(); }
    // Stores what the read found; the task owns it.
    void setReadData(ElementData *data) { m_readData.reset(data); }

private:
    ElementDataPtr m_readData;
};

#pragma once

#include "framework_export.h"

#include <QVariant>

// One row of a RecordModel. A row class says what its columns show, which of
// them may be edited and which values it takes; the model asks it through
// the five operations below and never looks inside.
//
// The changed flag: a row sets it (setChanged(true)) when it takes an edited
// value, so that a page can hand over only the rows the user changed; the
// model clears it on RecordModel::unchange().
class TESK_FRAMEWORK_EXPORT Record
{
public:
    Record() = default;
    Record(const Record &) = default;
    Record &operator=(const Record &) = default;
    virtual ~Record();

    // True when the row holds nothing worth keeping.
    virtual bool isEmpty() const = 0;
    // True when the row's values fit together and may be applied.
    virtual bool isValid() const = 0;
    virtual bool isEditable(int column) const = 0;
    // The value of column for an item data role (Qt::ItemDataRole).
    virtual QVariant data(int column, int role) const = 0;
    // Takes value for column (an edit); false when it is refused.
    virtual bool setData(int column, const QVariant &value) = 0;

    bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

private:
    bool m_changed = false;
};

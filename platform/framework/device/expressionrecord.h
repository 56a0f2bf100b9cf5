#pragma once

#include "record.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// One attribute expression of a device access control record or rule, in
// the device manager's match syntax: a key, "==" or "!=", and a quoted value
// that may hold glob patterns, for example
//
//     SUBSYSTEM=="usb"   ATTRS{idVendor}=="0781"   ENV{ID_SERIAL}!="x*"
//
// Keys are the match keys that compare a device's properties (ACTION,
// DEVPATH, KERNEL, KERNELS, NAME, SYMLINK, SUBSYSTEM, SUBSYSTEMS, DRIVER,
// DRIVERS, TAG, TAGS) and the keyed ones ATTR{name}, ATTRS{name}, ENV{name}
// and CONST{name} (name "arch" or "virt", the device manager's only
// constants). Keys that run programs or import data (PROGRAM, RESULT,
// IMPORT, ...) are not expressions. docs/device-access.md has the whole
// syntax.
//
// As a row of a RecordModel (one column, the text) the record takes any
// edited text and is valid while the text is an expression, so a page can
// keep what the user typed and refuse to apply it.
class TESK_FRAMEWORK_EXPORT ExpressionRecord : public Record
{
public:
    enum Operator { Equal, NotEqual };

    // An empty row (for a table's new row).
    ExpressionRecord();
    ~ExpressionRecord() override;

    // A new record for text, or null when text is not a valid expression.
    // Blanks around the expression and around the operator are allowed.
    static ExpressionRecord *fromString(const QString &text);
    // The expression in its plain form, KEY{name}=="value"; the text as
    // given while it is no valid expression.
    QString toString() const;

    // The row's text; valid or not.
    void setText(const QString &text);

    QString key() const { return m_key; }
    // The name in braces, empty for keys without one.
    QString attribute() const { return m_attribute; }
    Operator op() const { return m_op; }
    QString value() const { return m_value; }

    // Record: column 0 is the text.
    bool isEmpty() const override;
    bool isValid() const override;
    bool isEditable(int column) const override;
    QVariant data(int column, int role) const override;
    bool setData(int column, const QVariant &value) override;

    // The rows of a page's expression table (all ExpressionRecord) as an
    // item's data takes them: copies of the rows that are not empty.
    static std::vector<std::unique_ptr<ExpressionRecord>> copiesOf(const QList<Record *> &rows);
    // The text of the first row that is neither empty nor a valid
    // expression, as typed; none when every such row is valid.
    static std::optional<QString> firstInvalid(const QList<Record *> &rows);

    // The table's columns, for RecordModel.
    static int columnCount();
    static QString header(int section);
    static Record *newRecord();

private:
    QString m_text;
    bool m_valid = false;
    QString m_key;
    QString m_attribute;
    Operator m_op = Equal;
    QString m_value;
};

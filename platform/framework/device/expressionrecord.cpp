/*
 * Parses, holds and prints one device match expression as a one-column table row. Text enters
 * through setText(), from an edited cell or from fromString(), and is matched there against a
 * pattern and the key lists. The parts and the valid flag stored at that moment are what
 * toString(), isValid() and data() work from. copiesOf() and firstInvalid() walk the rows of a
 * whole table for a page.
 */
#include "expressionrecord.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// The match keys without a name in braces, and those that need one.
const char *const plainKeys[] = {"ACTION",    "DEVPATH",    "KERNEL", "KERNELS", "NAME", "SYMLINK",
                                 "SUBSYSTEM", "SUBSYSTEMS", "DRIVER", "DRIVERS", "TAG",  "TAGS"};
const char *const namedKeys[] = {"ATTR", "ATTRS", "ENV", "CONST"};
const char *const constNames[] = {"arch", "virt"};

// N is deduced from the array, so a key added to a list needs no count changed.
template<std::size_t N> bool isOneOf(const QString &key, const char *const (&keys)[N])
{
    for (const char *known : keys) {
        if (key == QLatin1String(known))
            return true;
    }
    return false;
}

} // namespace

ExpressionRecord::ExpressionRecord() = default;

ExpressionRecord::~ExpressionRecord() = default;

// The caller owns the returned record.
ExpressionRecord *ExpressionRecord::fromString(const QString &text)
{
    auto *record = new ExpressionRecord;
    record->setText(text);
    if (record->isValid())
        return record;
    delete record;
    return nullptr;
}

void ExpressionRecord::setText(const QString &text)
{
    // KEY or KEY{name}, the operator, then a value in double quotes that
    // holds no quote, backslash or control character.
    static const QRegularExpression pattern(QStringLiteral(
        "^[ \\t]*([A-Z]+)(?:\\{([A-Za-z0-9_.:-]+)\\})?[ \\t]*(==|!=)[ \\t]*\"([^\"\\\\\\x00-\\x1f\\x7f]*)\"[ \\t]*$"));
    // Kept exactly as given, since toString() falls back on it when the text does not parse.
    m_text = text;
    const QRegularExpressionMatch match = pattern.match(text);
    const QString key = match.captured(1);
    const QString attribute = match.captured(2);
    // The pattern wants at least one character between braces, so an empty attribute means there
    // were none. KERNEL{x}=="a" and ATTR=="a" both match the pattern and are refused here.
    m_valid = match.hasMatch() && (attribute.isEmpty() ? isOneOf(key, plainKeys) : isOneOf(key, namedKeys));
    // The device manager knows only these two constants; it drops a whole
    // line that matches another, so the record would apply to nothing.
    if (m_valid && key == QLatin1String("CONST"))
        m_valid = isOneOf(attribute, constNames);
    // Without the reset the accessors would still return the parts of the previous expression.
    if (!m_valid) {
        m_key.clear();
        m_attribute.clear();
        m_op = Equal;
        m_value.clear();
        return;
    }
    m_key = key;
    m_attribute = attribute;
    m_op = match.captured(3) == QLatin1String("==") ? Equal : NotEqual;
    m_value = match.captured(4);
}

QString ExpressionRecord::toString() const
{
    if (!m_valid)
        return m_text;
    // Rebuilt from the parts, so blanks vanish: TAG == "a" becomes TAG=="a". The value needs no
    // escaping because the pattern admits no quote or backslash.
    QString text = m_key;
    if (!m_attribute.isEmpty())
        text += QLatin1Char('{') + m_attribute + QLatin1Char('}');
    text += m_op == Equal ? QLatin1String("==") : QLatin1String("!=");
    return text + QLatin1Char('"') + m_value + QLatin1Char('"');
}

std::vector<std::unique_ptr<ExpressionRecord>> ExpressionRecord::copiesOf(const QList<Record *> &rows)
{
    std::vector<std::unique_ptr<ExpressionRecord>> copies;
    for (const Record *row : rows) {
        // The cast is unchecked: another Record type among the rows would be undefined behaviour.
        // Invalid rows are copied too.
        const auto *expression = static_cast<const ExpressionRecord *>(row);
        if (!expression->isEmpty())
            copies.push_back(std::make_unique<ExpressionRecord>(*expression));
    }
    return copies;
}

std::optional<QString> ExpressionRecord::firstInvalid(const QList<Record *> &rows)
{
    for (const Record *row : rows) {
        const auto *expression = static_cast<const ExpressionRecord *>(row);
        // An empty row is not valid either, so it must be excluded first.
        if (!expression->isEmpty() && !expression->isValid())
            return expression->toString();
    }
    return std::nullopt;
}

bool ExpressionRecord::isEmpty() const
{
    return m_text.trimmed().isEmpty();
}

bool ExpressionRecord::isValid() const
{
    return m_valid;
}

bool ExpressionRecord::isEditable(int column) const
{
    return column == 0;
}

QVariant ExpressionRecord::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
        return toString();
    return QVariant();
}

bool ExpressionRecord::setData(int column, const QVariant &value)
{
    if (column != 0)
        return false;
    setText(value.toString());
    // Marked as changed even if the text is invalid or the same as before.
    setChanged(true);
    return true;
}

int ExpressionRecord::columnCount()
{
    return 1;
}

QString ExpressionRecord::header(int section)
{
    return section == 0 ? QCoreApplication::translate("ExpressionRecord", "Expression") : QString();
}

Record *ExpressionRecord::newRecord()
{
    return new ExpressionRecord;
}

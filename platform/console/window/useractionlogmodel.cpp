/*
 * Keeps the log's records in memory and serves them to views and the filter. refresh() is the one
 * place that fills m_records and m_settings, two lists of the same order and length, so data() can
 * look up both with one row number. The raw record stays reachable beside the display text:
 * TypeRole gives the type number, StoredTextRole the stored setting, and the tool tip shows both
 * forms together. Until refresh() is called the table is empty.
 */
#include "useractionlogmodel.h"

#include "useractionlogtext.h"

#include <QFileInfo>

#include <algorithm>

UserActionLogModel::UserActionLogModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

UserActionLogModel::~UserActionLogModel() = default;

QList<int> UserActionLogModel::knownTypes()
{
    return {MLog::UserMacLabel,      MLog::UserIntegrityLevel,  MLog::AuditSettings,    MLog::Capabilities,
            MLog::DeviceAccessRules, MLog::DeviceAccessRecords, MLog::LocalUserAccount, MLog::LocalGroupAccount};
}

QString UserActionLogModel::typeName(int type)
{
    switch (type) {
    case MLog::AuditSettings:
        return tr("Audit settings");
    case MLog::Capabilities:
        return tr("Capabilities");
    case MLog::UserMacLabel:
        return tr("User MAC label");
    case MLog::UserIntegrityLevel:
        return tr("User integrity level");
    case MLog::DeviceAccessRules:
        return tr("Device access rules");
    case MLog::DeviceAccessRecords:
        return tr("Device access records");
    case MLog::LocalUserAccount:
        return tr("Local user");
    case MLog::LocalGroupAccount:
        return tr("Local group");
    default:
        // A number with no name here still gets a distinct text: 26 becomes "0x1a".
        return QStringLiteral("0x%1").arg(type, 0, 16);
    }
}

void UserActionLogModel::refresh()
{
    const QFileInfo file(MLog::logFileName());
    const qint64 size = file.exists() ? file.size() : -1;
    const QDateTime modified = file.exists() ? file.lastModified() : QDateTime();
    // A missing file counts as size -1 with an invalid time, which is also the initial state, so a
    // log that does not exist yet causes no reset; one that disappears later does.
    if (size == m_size && modified == m_modified)
        return;
    // Noted before the records are read: if the file grows in between, the next call sees other
    // values and reads again.
    m_size = size;
    m_modified = modified;
    beginResetModel();
    m_records = MLog::instance()->records();
    std::reverse(m_records.begin(), m_records.end());
    // Described once here, not at every paint and filter pass.
    m_settings.clear();
    // Filled after the reversal, so that entry i belongs to record i.
    m_settings.reserve(m_records.size());
    for (const MLog::Record &record : qAsConst(m_records)) {
        const QString described = UserActionLogText::describe(record.type, record.text);
        m_settings.append(described.isEmpty() ? record.text : described);
    }
    endResetModel();
}

int UserActionLogModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: cells have no children, as Qt expects of a table model.
    return parent.isValid() ? 0 : m_records.size();
}

int UserActionLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UserActionLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size())
        return QVariant();
    const MLog::Record &record = m_records.at(index.row());
    // Answered before the column is looked at, so the filter can ask in column 0.
    if (role == TypeRole)
        return record.type;
    if (role == StoredTextRole && index.column() == SettingColumn)
        return record.text;
    // The whole description, a part a line (the column may cut it short),
    // and the stored text, never out of reach: it is what the log file
    // holds.
    if (role == Qt::ToolTipRole && index.column() == SettingColumn) {
        QString tip = tr("Stored in the log as: %1").arg(record.text);
        const QString &shown = m_settings.at(index.row());
        // With the setting "A; B" stored as "x" the tip reads "A;", "B", an empty line, then the
        // stored text. A setting shown as stored is not repeated.
        if (shown != record.text)
            tip.prepend(QString(shown).replace(QStringLiteral("; "), QStringLiteral(";\n")) + QStringLiteral("\n\n"));
        if (!record.extra.isEmpty())
            tip += QLatin1Char('\n') + record.extra;
        return tip;
    }
    // A long type or object name cut short by its column, whole.
    if (role == Qt::ToolTipRole && (index.column() == TypeColumn || index.column() == ObjectColumn))
        return data(index, Qt::DisplayRole);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case TimeColumn:
        return record.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case TypeColumn:
        return typeName(record.type);
    case ObjectColumn:
        return record.object;
    case SettingColumn:
        return m_settings.at(index.row());
    case SuccessColumn:
        return record.success ? tr("Yes") : tr("No");
    default:
        return QVariant();
    }
}

QVariant UserActionLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case TimeColumn:
        return tr("Time");
    case TypeColumn:
        return tr("Type");
    case ObjectColumn:
        return tr("Object");
    case SettingColumn:
        return tr("New setting");
    case SuccessColumn:
        return tr("Success");
    default:
        return QVariant();
    }
}

#pragma once

#include "framework_export.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QAbstractItemDelegate;
class QPushButton;
class QTableView;
class RecordModel;

// A table over a RecordModel. With a settings key it restores the state of
// its header (column sizes and order) from the application's settings when
// it gets its model, and saves it whenever the header changes, so the table
// looks the same the next time; without a kept state the columns fit the
// first rows the model shows. Where the model can make rows, "Add" and
// "Remove" buttons below the table add and remove rows. The table view is
// made when the widget is first polished or when view() is asked for: a
// console command builds every page and shows none.
class TESK_FRAMEWORK_EXPORT RecordWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RecordWidget(QWidget *parent = nullptr);
    ~RecordWidget() override;

    void setModel(RecordModel *model);
    RecordModel *model() const { return m_model.data(); }
    // The view, made on the first call.
    QTableView *view() const;

    void setItemDelegateForColumn(int column, QAbstractItemDelegate *delegate);

    // The settings key of the header state; empty (the default) keeps none.
    QString settingsKey() const { return m_settingsKey; }
    void setSettingsKey(const QString &key);

    // Whether the user may edit, add and remove rows.
    bool isEditEnabled() const { return m_editEnabled; }
    void setEditEnabled(bool enabled);

protected:
    bool event(QEvent *event) override;

private:
    void bindModel();
    void restoreHeaderState();
    void saveHeaderState() const;
    void fitColumnsToFirstRows();
    void updateButtons();
    void addRow();
    void removeSelectedRows();

    // Made on first use by view(), hence mutable.
    mutable QTableView *m_view = nullptr;
    QMap<int, QPointer<QAbstractItemDelegate>> m_delegates; // until the view is made
    QPushButton *m_addButton;
    QPushButton *m_removeButton;
    QPointer<RecordModel> m_model;
    QString m_settingsKey;
    bool m_editEnabled = true;
    bool m_restoring = false;
    // No header state was restored: the first rows set the column widths.
    bool m_fitPending = true;
};

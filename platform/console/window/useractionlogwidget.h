#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableView;
class UserActionLogFilter;
class UserActionLogModel;

// The user-action log in the window: a filter line and a type choice above
// the table of records, newest first.
class UserActionLogWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UserActionLogWidget(QWidget *parent = nullptr);
    ~UserActionLogWidget() override;

    // Reads the log again when it changed (the window calls it after every
    // task).
    void refresh();

    UserActionLogModel *model() const { return m_model; }
    UserActionLogFilter *filter() const { return m_filter; }
    QLineEdit *filterEdit() const { return m_filterEdit; }
    QComboBox *typeBox() const { return m_typeBox; }
    QTableView *view() const { return m_view; }

private:
    UserActionLogModel *m_model;
    UserActionLogFilter *m_filter;
    QLineEdit *m_filterEdit;
    QComboBox *m_typeBox;
    QTableView *m_view;
};

#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Closes every modal dialog that opens while it is armed and records its
// window title and text, so that tests of code showing a QMessageBox do not
// hang in the box's event loop.
class ModalDialogCloser : public QObject
{
    Q_OBJECT
public:
    explicit ModalDialogCloser(QObject *parent = nullptr);

    struct Seen
    {
        QString title;
        QString text;
    };
    const QList<Seen> &seen() const { return m_seen; }
    void clear() { m_seen.clear(); }

private:
    void closeModal();

    QTimer m_timer;
    QList<Seen> m_seen;
};

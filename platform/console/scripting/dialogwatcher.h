#pragma once

#include <QJsonArray>
#include <QObject>

class QDialog;

// Answers every dialog a page opens while the console runs headless, so that
// no modal box waits for a person who is not there.
//
// As soon as a dialog is shown it is answered from its own event loop: a
// message box with its escape button (else its Cancel, No or single button,
// else a reject role button), any other dialog with reject(). Each answered
// dialog is recorded as {"title", "text", "answer"}.
class DialogWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DialogWatcher(QObject *parent = nullptr);
    ~DialogWatcher() override;

    const QJsonArray &dialogs() const { return m_dialogs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void answer(QDialog *dialog);

    QJsonArray m_dialogs;
};

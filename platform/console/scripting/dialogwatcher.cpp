#include "dialogwatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {

const char answeredProperty[] = "_tesk_answered";

// The button a person would press to get out of the box without agreeing.
QAbstractButton *leavingButton(QMessageBox *box)
{
    if (QAbstractButton *button = box->escapeButton())
        return button;
    for (const QMessageBox::StandardButton standard : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort}) {
        if (QAbstractButton *button = box->button(standard))
            return button;
    }
    const QList<QAbstractButton *> buttons = box->buttons();
    if (buttons.size() == 1)
        return buttons.first();
    for (const QMessageBox::ButtonRole role : {QMessageBox::RejectRole, QMessageBox::NoRole}) {
        for (QAbstractButton *button : buttons) {
            if (box->buttonRole(button) == role)
                return button;
        }
    }
    return nullptr;
}

} // namespace

DialogWatcher::DialogWatcher(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

DialogWatcher::~DialogWatcher()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool DialogWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow() && !dialog->property(answeredProperty).toBool()) {
            dialog->setProperty(answeredProperty, true);
            // Answered from the dialog's own event loop: closing it while it
            // is being shown would leave exec() waiting.
            QPointer<QDialog> guard(dialog);
            QTimer::singleShot(0, this, [this, guard]() {
                if (guard)
                    answer(guard.data());
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void DialogWatcher::answer(QDialog *dialog)
{
    if (!dialog->isVisible())
        return; // closed by its own code already
    QJsonObject record;
    record.insert(QStringLiteral("title"), dialog->windowTitle());
    QString answerText;
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        QString text = box->text();
        if (!box->informativeText().isEmpty())
            text += QLatin1Char('\n') + box->informativeText();
        record.insert(QStringLiteral("text"), text);
        if (QAbstractButton *button = leavingButton(box)) {
            answerText = button->text().remove(QLatin1Char('&'));
            button->click();
        }
    } else {
        record.insert(QStringLiteral("text"), QString());
    }
    if (dialog->isVisible()) {
        if (answerText.isEmpty())
            answerText = QStringLiteral("reject");
        dialog->reject();
    }
    record.insert(QStringLiteral("answer"), answerText);
    m_dialogs.append(record);
}

/*
 * Polls every 10 ms for the active modal widget, records its title and closes it; a message box
 * also gives its text and ends with the result Ok.
 */
#include "modaldialogcloser.h"

#include <QApplication>
#include <QMessageBox>

ModalDialogCloser::ModalDialogCloser(QObject *parent)
    : QObject(parent)
{
    // The timer fires from the dialog's own event loop.
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalDialogCloser::closeModal);
    m_timer.start();
}

void ModalDialogCloser::closeModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_seen.append({box->windowTitle(), box->text()});
        box->done(QMessageBox::Ok);
    } else {
        // Text is specific to message boxes, so here it stays empty.
        m_seen.append({modal->windowTitle(), QString()});
        modal->close();
    }
}

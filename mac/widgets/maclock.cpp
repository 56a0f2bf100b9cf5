/*
 * Supplies the lock texts of the MAC pages and couples a page's lock to the MAC switch. The texts
 * are worked out from the current state at each call and stored nowhere, so a page has to ask
 * again after readOnlyReasonChanged().
 */
#include "maclock.h"

#include "element.h"
#include "mackernel.h"
#include "orvelsafepolicy.h"
#include "vieweditelementwidget.h"

#include <QPointer>

QString MacLock::reason()
{
    switch (Mac::MacKernel::instance()->status()) {
    case Mac::MacKernel::Status::Disabled:
        return tr("Read only: mandatory access control is off. Switch it on on the \"Mac\" page to change these "
                  "settings.");
    case Mac::MacKernel::Status::WillBeDisabled:
        return tr("Read only: mandatory access control will be switched off at the next boot.");
    // The remaining states give no lock, so a status added later counts as unlocked until it gets
    // a case here.
    default:
        return QString();
    }
}

QString MacLock::integrityReason()
{
    if (OrvelSafepolicy::isEnabled(QStringLiteral("orvel-mic-control")))
        return QString();
    return tr("Integrity control is off: integrity levels cannot be changed.");
}

void MacLock::follow(ViewEditElementWidget *page)
{
    QPointer<ViewEditElementWidget> guarded(page);
    // Queued: the state object may emit from a task's thread.
    QObject::connect(
        Mac::MacKernel::instance(), &Mac::MacKernel::enabledChanged, page,
        [guarded](bool enabled) {
            if (!guarded)
                return;
            if (!enabled) {
                guarded->blockEditWidget(true);
            } else {
                // The list disables its item page while MAC is off.
                guarded->setEnabled(true);
                Element *element = guarded->currentElement();
                // The block is not lifted here but by the read that reset() starts, so a read is
                // asked for only where the element supports it and the page is in its view and
                // edit role.
                if (element && guarded->role() == ViewEditRole
                    && (element->availableOperations() & Operation::ReadElement))
                    guarded->reset();
            }
            emit guarded->readOnlyReasonChanged();
        },
        Qt::QueuedConnection);
}

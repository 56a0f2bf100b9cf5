#pragma once

#include <QCoreApplication>
#include <QString>

class ViewEditElementWidget;

// How the MAC pages follow the MAC switch: why they are locked while
// mandatory access control is off (or switches off at the next boot), and
// unlocking them as soon as it is on again, without a visit to their list.
class MacLock
{
    Q_DECLARE_TR_FUNCTIONS(MacLock)
public:
    // The reason for the lock line while MAC is off or switching off; empty
    // while it is on.
    static QString reason();
    // The same for integrity control, for the pages that set integrity levels.
    static QString integrityReason();

    // Locks page when MAC goes off and reads its element again when MAC comes
    // back, so the read's after-run releases the lock; the page's lock line
    // follows (readOnlyReasonChanged()).
    static void follow(ViewEditElementWidget *page);
};

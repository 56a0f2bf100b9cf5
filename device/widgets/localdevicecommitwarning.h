#pragma once

#include <QLabel>

// The line at the top of a device page that tells that the last commit
// failed (LocalDeviceCommitState), with the commit's message; hidden while
// the last commit succeeded.
class LocalDeviceCommitWarning : public QLabel
{
    Q_OBJECT
public:
    // Puts itself first into page's layout.
    explicit LocalDeviceCommitWarning(QWidget *page);

private:
    void showState();
};

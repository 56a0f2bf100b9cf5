#include "localdevicecommitwarning.h"

#include "localdevicecommitstate.h"

#include <QBoxLayout>

LocalDeviceCommitWarning::LocalDeviceCommitWarning(QWidget *page)
    : QLabel(page)
{
    setObjectName(QStringLiteral("commitWarning"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setStyleSheet(QStringLiteral("QLabel { color: #a40000; }"));
    if (auto *box = qobject_cast<QBoxLayout *>(page->layout()))
        box->insertWidget(0, this);
    connect(LocalDeviceCommitState::instance(), &LocalDeviceCommitState::changed, this,
            &LocalDeviceCommitWarning::showState);
    showState();
}

void LocalDeviceCommitWarning::showState()
{
    const QString failure = LocalDeviceCommitState::instance()->failure();
    setText(failure.isEmpty() ? QString()
                              : tr("The last commit of the device rules failed; the device manager still has the "
                                   "rules of the commit before.\n%1")
                                    .arg(failure));
    setVisible(!failure.isEmpty());
}

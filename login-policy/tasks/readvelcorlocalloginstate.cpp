/*
 * Reads the policy file once and turns the outcome into task state: data on success, a message on
 * failure. The base run() comes last on both paths, after the status is set.
 */
#include "readvelcorlocalloginstate.h"

#include "velcorlocallogindata.h"

#include <QObject>
#include <QStringList>

ReadVelcorLocalLoginState::ReadVelcorLocalLoginState(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setDescription(QObject::tr("Read velcor login user rules"));
}

void ReadVelcorLocalLoginState::run()
{
    const VelcorConfFile::OperationResult result = VelcorConfFile::readLoginLocal();
    if (result.errors.isEmpty()) {
        // A file without the setting also counts as success and yields NotDefined (0).
        setReadData(new VelcorLocalLoginData(result.value));
        setStatus(TaskStatus::Done);
    } else {
        setStatus(TaskStatus::Failed);
        setMessage(errorMessage(result.errors));
    }
    ReadPropertyHeavyTask::run();
}

QString ReadVelcorLocalLoginState::errorMessage(const QList<VelcorConfFile::Error> &errors)
{
    QStringList lines;
    for (const VelcorConfFile::Error &error : errors) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the message stays
        // as it is.
        lines.append(error.details.isEmpty() ? error.message
                                             : QStringLiteral("%1: %2").arg(error.message, error.details));
    }
    return lines.join(QLatin1Char('\n'));
}

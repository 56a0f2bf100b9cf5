#include "orvelsafepolicy.h"

#include "systemroot.h"

#include <QFile>

namespace {

struct Feature
{
    const char *name;
    const char *runningStateFile;
};

// The running state of each feature; the files are written by the control
// programs of the sample system (orvel-mac-control reboot) or by hand.
constexpr Feature features[] = {
    {"orvel-mac-control", "/var/lib/orvel/mac-running"},
    {"orvel-mic-control", "/var/lib/orvel/mic-running"},
};

} // namespace

bool OrvelSafepolicy::isEnabled(const QString &name)
{
    for (const Feature &feature : features) {
        if (name != QLatin1String(feature.name))
            continue;
        QFile file(SystemRoot::path(QString::fromLatin1(feature.runningStateFile)));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // A state is one short word; more than 64 bytes is not a state.
        const QByteArray text = file.read(65);
        return text.size() <= 64 && text.trimmed() == "on";
    }
    return false;
}

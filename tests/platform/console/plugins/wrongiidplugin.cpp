// A Qt plug-in of another interface: the console must refuse it unloaded.
#include <QObject>

class WrongIidPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn-admin-other/1.0")
};

#include "wrongiidplugin.moc"

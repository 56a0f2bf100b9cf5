// A plug-in with the console's interface id whose root object is not a
// Plugin: the console must refuse it.
#include <QObject>

class PlainObjectPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn-admin-tesk/0.0")
};

#include "plainobjectplugin.moc"

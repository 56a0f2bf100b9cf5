// The floor of every whole console command: the start of an empty Qt widget
// program as a console command starts (the minimal platform, Qt's own event
// loop instead of GLib's, one malloc arena; see the console's main()), one
// pass of its event loop and its end. QT_QPA_PLATFORM or QT_NO_GLIB in the
// environment win, as they do for the console.
#include <QApplication>
#include <QTimer>

#include <malloc.h>

int main(int argc, char **argv)
{
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "minimal");
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

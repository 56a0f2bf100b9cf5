// The floor of every whole console command: the start of an empty Qt widget
// program on the platform the commands use (offscreen), one pass of its
// event loop and its end.
#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

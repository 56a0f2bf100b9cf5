// The floor of every whole console command: the start of an empty Qt widget
// program on the offscreen platform (unless QT_QPA_PLATFORM names another),
// one pass of its event loop and its end. The console's commands run on the
// lighter minimal platform, which loads no fonts; the floor keeps the
// offscreen start the goals were set against.
#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

// A bare Qt Widgets window that quits once shown: the baseline of the
// start-up benchmark.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1180, 760);
    window.show();
    QTimer::singleShot(0, &application, &QApplication::quit);
    return application.exec();
}

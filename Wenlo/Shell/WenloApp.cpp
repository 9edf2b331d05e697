#include "WenloApp.h"

#include "Shell/Brand.h"

#include <QApplication>
#include <QWidget>

namespace wenlo {

int runWenlo(int argc, char **argv)
{
    QApplication app(argc, argv);
    registerBrandFonts();
    QWidget window;
    window.show();
    return app.exec();
}

} // namespace wenlo

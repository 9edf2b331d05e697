#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/Spinner.h"

#include <QDir>
#include <QTest>

namespace wenlo::test {

void prepareWidgets()
{
    registerBrandFonts();
    setAnimationsEnabled(false);
    applyAppearance(Appearance::light);
    QFont font = brandFont(TextStyle::body);
    QApplication::setFont(font);
}

void settleEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QString screenshot(QWidget &widget, const QString &name, QSize size)
{
    if (size.isValid())
        widget.resize(size);
    widget.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(WENLO_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    widget.grab().save(path);
    return path;
}

} // namespace wenlo::test

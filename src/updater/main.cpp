#include "updater/update.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltrin"));

    Update window;
    window.show();
    window.raise();
    window.activateWindow();
    // The update runs at the window's first activation. Where no window manager hands out
    // activation (a headless start), it runs once the window is up.
    QTimer::singleShot(1000, &window, [&window] { window.Form_Activate(); });
    return app.exec();
}

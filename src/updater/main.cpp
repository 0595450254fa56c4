#include "updater/update.h"

#include <QApplication>
#include <QTimer>

#include <csignal>

int main(int argc, char** argv)
{
    // A write past the file-size limit then fails with EFBIG, which every command already
    // reports and cleans up after, instead of ending the program on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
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

// The yardstick of the start-up benchmark: a program that shows one maximised, empty main
// window and nothing else, timed by the same first-paint switch as the program.

#include "platform/ui/firstpaint.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    firstpaint::watchIfAsked(&window, "ZARARO_FIRST_PAINT_EXIT");
    window.showMaximized();
    return app.exec();
}

#include "filetools/toolwindows.h"
#include "filetools/uploadloader.h"
#include "platform/ui/deferrediconstyle.h"
#include "platform/ui/firstpaint.h"
#include "platform/ui/fontconfiguration.h"
#include "platform/ui/qtmessagehost.h"
#include "reporting/reportopener.h"
#include "workspace/student.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

int main(int argc, char** argv)
{
    // Read while the application and its main window are set up; their text waits for it.
    Start_Reading_Font_Configuration();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zararo"));
    // The style the application would draw with, making a few of Qt's icons when first used.
    QApplication::setStyle(new Deferred_Icon_Style(QStyleFactory::create(QApplication::style()->name())));
    QtMessageHost::install();
    Register_Upload_Module();
    Register_Report_Window();
    Register_File_Tool_Windows();

    // The window's first frame comes before what it does not show and before its
    // start-up work.
    Student::firstFrameFirst();
    Student& main = Student::instance();
    // ZARARO_FIRST_PAINT_EXIT=1: print the time of the first painted frame and end after
    // the start-up work.
    firstpaint::watchIfAsked(&main, "ZARARO_FIRST_PAINT_EXIT", [&main] { return main.startUpWorkDone(); });
    main.showMaximized();
    main.raise();
    main.activateWindow();
    // The start-up housekeeping runs at the window's first activation. Where no window
    // manager hands out activation (a headless start), it runs once the window is up.
    QTimer::singleShot(1000, &main, [&main] {
        if (main.First_Activation_Count == 0 && FormBase::activeForm() == nullptr)
            main.Form_Activate();
    });
    return app.exec();
}

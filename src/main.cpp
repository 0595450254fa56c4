#include "filetools/toolwindows.h"
#include "filetools/uploadloader.h"
#include "platform/ui/deferrediconstyle.h"
#include "platform/ui/firstpaint.h"
#include "platform/ui/qtmessagehost.h"
#include "reporting/reportopener.h"
#include "workspace/student.h"

#include <QApplication>

#include <csignal>

int main(int argc, char** argv)
{
    // A write past the file-size limit then fails with EFBIG, which every command already
    // reports and cleans up after, instead of ending the program on the spot.
    std::signal(SIGXFSZ, SIG_IGN);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zararo"));
    // The style the application would draw with (the proxy makes it as its base), making a
    // few of Qt's icons when first used.
    QApplication::setStyle(new Deferred_Icon_Style);
    QtMessageHost::install();
    Register_Upload_Module();
    Register_Report_Window();
    Register_File_Tool_Windows();

    Student& main = Student::instance();
    // ZARARO_FIRST_PAINT_EXIT=1: print the time of the first painted frame and end after
    // the start-up work.
    firstpaint::watchIfAsked(&main, "ZARARO_FIRST_PAINT_EXIT", [&main] { return main.startUpWorkDone(); });
    main.showAtStart();
    return app.exec();
}

// Every test program runs on the offscreen platform with an application object, so that
// window tests and core tests share one main. The main window reaches the report and
// file-tool windows as the program's own main gives it the ways to them.

#include "filetools/toolwindows.h"
#include "reporting/reportopener.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    Register_Report_Window();
    Register_File_Tool_Windows();
    return RUN_ALL_TESTS();
}

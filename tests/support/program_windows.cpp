#include "support/program_windows.h"

#include "filetools/duplicatedb.h"
#include "reporting/reportform.h"
#include "reporting/reportsview.h"
#include "reports/reportwindow.h"
#include "workspace/createnewr.h"
#include "workspace/editcourse.h"
#include "workspace/openfile.h"
#include "workspace/student.h"

#include <QCoreApplication>

void Unload_Program_Windows()
{
    if (ReportsView::exists())
        ReportsView::instance().Unload();
    for (const char* k : {"ca", "ExamCollege", "ExamVantelCer", "ExamVantel", "ExamVantel2", "ExamUniExam",
                          "ExamUniExam2", "ExamUniExam3"})
        if (ReportWindow* w = ReportWindow::Existing(QString::fromLatin1(k)))
            w->Unload();
    if (ReportForm::exists())
        ReportForm::unload();
    if (DuplicateDB::exists())
        DuplicateDB::unload();
    if (EditCourse::exists())
        EditCourse::unload();
    if (OpenFile::exists())
        OpenFile::unload();
    if (createnewr::exists())
        createnewr::unload();
    if (Student::exists())
        Student::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Report_Connection.close();
}

// Preparing the report data: the recalculation, then the copy of the open result into
// R_data of Rpt.Dll, regraded for the report kind.

#include "reporting/reportform.h"

#include "platform/core/events.h"
#include "platform/core/messagehost.h"
#include "platform/core/vbtext.h"
#include "reporting/rules/reportdata.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QGroupBox>

namespace {

// The chooser is unloaded on every way out; it may be gone already.
void Unload_Chooser()
{
    if (ReportForm::exists())
        ReportForm::unload();
}

void Hide_Result_View(Student& main)
{
    main.Framedistri->hide();
    main.DataGrid1->hide();
    main.Fnd->hide();
}

}  // namespace

bool ReportForm::Prepare_Report_Data()
{
    if (exists())
        instance().hide();
    Wait_Ms(50);

    // Every sheet multiplies the grade points by the unit: one outside 1 to 9 would print
    // grade point averages no course can have.
    if (Course_Unit < 1 || Course_Unit > 9) {
        Message_Box(QStringLiteral("THE COURSE UNIT OF THIS RESULT IS ") + vb::Trim(vb::Str(Course_Unit)) +
                        QStringLiteral(", IT MUST BE FROM 1 TO 9. CORRECT IT WITH \"Edit Zararo Info\" AND TRY AGAIN"),
                    vbCritical, QStringLiteral("Invalid Course Unit"));
        Unload_Chooser();
        return false;
    }

    Student& main = Student::instance();
    // A result the recalculation could not store is as it was before it; a sheet made from
    // it would print grades that need not match its scores. The recalculation has said so.
    if (!main.Update_Result_Click()) {
        Unload_Chooser();
        return false;
    }
    // Duplicates or invalid rows: the recalculation has said so, and the user gets the main
    // window back while the data are still prepared.
    if (!Duplicate_Numbers.isEmpty() || Grading_Error)
        Unload_Chooser();
    Do_Events();
    Wait_Ms(40);
    Do_Events();

    Hide_Result_View(main);
    Do_Events();
    main.Fnd->hide();
    Wait_Ms(5);

    const QString reportPath = Report_Database_Path();
    Conn_String = Connection_String(reportPath);
    Report_Data_Request request;
    request.resultPath = Result_Path;
    request.reportPath = reportPath;
    request.reportKind = Report_Type;
    request.degreeFormat = Degree_Format;
    request.courseUnit = Course_Unit;
    request.pump = Do_Events;
    const Report_Data_Result done = Fill_Report_Data(request);

    switch (done.outcome) {
    case Report_Data_Outcome::Empty_Result:
        Message_Box(QStringLiteral("EMPTY RESULT"), vbCritical, QStringLiteral("Empty"));
        Unload_Chooser();
        return false;
    case Report_Data_Outcome::Failed:
        Message_Box(QStringLiteral("THE REPORT DATA COULD NOT BE PREPARED: ") + done.error, vbCritical,
                    QStringLiteral("Report Data Error"));
        Unload_Chooser();
        return false;
    case Report_Data_Outcome::Filled:
        break;
    }

    main.Fnd->hide();
    Do_Events();
    Wait_Ms(30);
    Unload_Chooser();
    return true;
}

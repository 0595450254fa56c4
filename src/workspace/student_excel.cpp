// "Export Zararo Data To Excel" and "Import Zararo Data From Excel".

#include "workspace/student.h"

#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/windowopeners.h"

// Opens the Excel export window with no check, but the import window only when a result is open
// and its recordset has no rows, otherwise explaining the refusal.
void Student::ConvExcel_Click() { Open_Linked_Window(Linked_Window::Excel_Export); }

void Student::Copy_Excel_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("    CREATE AN EMPTY RESULT PLEASE     "), vbOKOnly, QStringLiteral("No Zararo"));
        return;
    }
    // Needed before the count below: after a back-up or a course edit the data control may hold
    // rows other than the result's.
    holdOpenResult();
    if (DataGrid1->isHidden())
        display_Result();
    if (Adodc1->Recordset().RecordCount() <= 0) {
        Open_Linked_Window(Linked_Window::Excel_Import);
        return;
    }
    Message_Box(QStringLiteral("    CAN ONLY LOAD FROM EXCEL INTO AN EMPTY RESULT, THIS RESULT ALREADY CONTAINS "
                               "RECORD(S)     "),
                vbOKOnly, QStringLiteral("Non Empty Zararo"));
}

// "Export Zararo Data To Excel" and "Import Zararo Data From Excel".

#include "workspace/student.h"

#include "filetools/convexcel.h"
#include "filetools/loadexcel.h"
#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "workspace/rules/mainmodule.h"

void Student::ConvExcel_Click() { Export_Result_To_Excel(*this); }

void Student::Copy_Excel_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("    CREATE AN EMPTY RESULT PLEASE     "), vbOKOnly, QStringLiteral("No Zararo"));
        return;
    }
    // As for the export: a second call shows the result when the first only settled the
    // view's flag, so the count below is the open result's own.
    if (DataGrid1->isHidden())
        display_Result();
    if (DataGrid1->isHidden())
        display_Result();
    if (Adodc1->Recordset().RecordCount() <= 0) {
        LoadExcel::Show();
        return;
    }
    Message_Box(QStringLiteral("    CAN ONLY LOAD FROM EXCEL INTO AN EMPTY RESULT, THIS RESULT ALREADY CONTAINS "
                               "RECORD(S)     "),
                vbOKOnly, QStringLiteral("Non Empty Zararo"));
}

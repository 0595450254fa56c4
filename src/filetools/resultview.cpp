#include "filetools/resultview.h"

#include "platform/core/recordset.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

namespace filetools {

bool bindOpenResult()
{
    DataControl* dc = Student::instance().Adodc1;
    dc->setConnectionString(Connection_String(Result_Path));
    dc->setRecordSource(QStringLiteral("select * from Result_data order by student_no,sn"));
    return dc->Refresh();
}

void showResultView()
{
    Student& s = Student::instance();
    s.holdOpenResult();
    if (s.DataGrid1->isHidden())
        s.display_Result();
}

void hideResultView()
{
    Student& s = Student::instance();
    if (!s.DataGrid1->isHidden())
        s.display_Result();
    // A view shown without the flag (as the recalculation leaves it) takes a second call.
    if (!s.DataGrid1->isHidden())
        s.display_Result();
}

}  // namespace filetools

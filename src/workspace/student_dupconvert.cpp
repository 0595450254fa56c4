// The commands that open the duplicate and conversion windows, each behind its guards.

#include "workspace/student.h"

#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "workspace/rules/filerules.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/windowopeners.h"

void Student::DupDB_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE DATABASE FILE"), vbOKOnly,
                    QStringLiteral("Empty Course File"));
        return;
    }
    if (Is_Duplicate_Code(Course_Code)) {
        Message_Box(QStringLiteral("  CANT DUPLICATE ANOTHER DUPLICATED RESULT DATABASE FILE  "), vbOKOnly,
                    QStringLiteral("Duplicated Course File"));
        return;
    }
    setEnabled(false);
    if (!Open_Linked_Window(Linked_Window::Duplicate))
        setEnabled(true);
}

void Student::CvtDB_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Zararo"));
        return;
    }
    // The view is not loaded first: the count is that of the rows the data control holds,
    // taken back from the scratch database when a back-up or an edit left it there.
    holdOpenResult();
    if (Adodc1->Recordset().RecordCount() != 0) {
        setEnabled(false);
        if (!Open_Linked_Window(Linked_Window::Convert))
            setEnabled(true);
        return;
    }
    Message_Box(QStringLiteral(" EMPTY RECORDSET "), vbCritical, QStringLiteral("Empty Zararo"));
}

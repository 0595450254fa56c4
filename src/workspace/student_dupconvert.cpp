// The commands that open the duplicate and conversion windows, each behind its guards.

#include "workspace/student.h"

#include "filetools/cvt.h"
#include "filetools/duplicatedb.h"
#include "filetools/rules/duplicate.h"
#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "workspace/rules/mainmodule.h"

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
    DuplicateDB::Show();
}

void Student::CvtDB_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Zararo"));
        return;
    }
    // The count of what the data control holds now; the view is not loaded first.
    if (Adodc1->Recordset().RecordCount() != 0) {
        setEnabled(false);
        CVT::Show();
        return;
    }
    Message_Box(QStringLiteral(" EMPTY RECORDSET "), vbCritical, QStringLiteral("Empty Zararo"));
}

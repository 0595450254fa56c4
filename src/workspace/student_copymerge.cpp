// The commands that copy the open result to another folder and merge another result into it.

#include "workspace/student.h"

#include "filetools/copydatabase.h"
#include "filetools/merge_course.h"
#include "platform/core/messagehost.h"
#include "platform/core/vbtext.h"
#include "workspace/rules/mainmodule.h"

void Student::Copy_Database_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Zararo"));
        return;
    }
    setEnabled(false);
    CopyDataBase::Show();
}

void Student::M_erg_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Course File"));
        return;
    }
    setEnabled(false);
    Merge_Course::Show();
}

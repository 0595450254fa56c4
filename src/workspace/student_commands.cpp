// The main window's menu and tool bar commands. Each command that needs an open result
// tests Result_Path first and otherwise stops with its message.

#include "workspace/student.h"

#include "platform/core/messagehost.h"
#include "platform/core/openfiles.h"
#include "platform/core/vbtext.h"
#include "platform/core/recordset.h"
#include "workspace/aboutprogram.h"
#include "workspace/createnewr.h"
#include "workspace/help.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/windowopeners.h"

#include <QGroupBox>

namespace {

bool resultOpen() { return !vb::Trim(Result_Path).isEmpty(); }

}  // namespace

void Student::ToolBar1_ButtonClick(int item)
{
    switch (item) {
    case 1: createnew_Click(); break;
    case 3: open_Click(); break;
    case 5: fillconts_Click(); break;
    case 7: display_Result(); break;
    case 9: rep_Click(); break;
    case 11: Close_Result_Click(); break;
    case 13: Copy_Database_Click(); break;
    case 15:
        Close_All_Files();
        upld_Click();
        break;
    case 17: Quit(10); break;
    default: break;
    }
}

void Student::Save_Pic_Click() {}

void Student::rep_Click()
{
    if (!resultOpen()) {
        Message_Box(QStringLiteral("    CANT CREATE REPORT FROM AN EMPTY RESULT DATA     "), vbOKOnly,
                    QStringLiteral("Empty Zararo"));
        return;
    }
    // After a back-up or a course edit the data control may still hold the scratch
    // database: the rows counted, and then recalculated and copied, are the result's own.
    holdOpenResult();
    if (DataGrid1->isHidden())
        display_Result();
    if (!DataGrid1->isHidden())
        display_Result();
    if (Adodc1->Recordset().RecordCount() > 0) {
        setEnabled(false);
        if (!Open_Linked_Window(Linked_Window::Report_Chooser))
            setEnabled(true);
    } else {
        Message_Box(QStringLiteral("    CANT CREATE REPORT FROM AN EMPTY STUDENT LIST     "), vbOKOnly,
                    QStringLiteral("Empty Student List"));
        display_Result();
    }
}

// The window disables the main window itself.
void Student::createnew_Click() { createnewr::Show(); }

void Student::aboutauthor_Click() { AboutProgram::Show(); }

void Student::ProgHelp_Click() { Help::Show(); }

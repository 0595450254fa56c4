// The main window's menu and tool bar commands. Each command that needs an open result
// tests Result_Path first and otherwise stops with its message.

#include "workspace/student.h"

#include "platform/core/messagehost.h"
#include "platform/core/openfiles.h"
#include "platform/core/vbtext.h"
#include "reporting/reportform.h"
#include "reporting/rules/reportdata.h"
#include "workspace/aboutprogram.h"
#include "workspace/createnewr.h"
#include "workspace/help.h"
#include "workspace/rules/mainmodule.h"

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
    if (DataGrid1->isHidden())
        display_Result();
    if (!DataGrid1->isHidden())
        display_Result();
    // The file itself decides: the data control may be bound to the scratch database after
    // a back-up or a course edit. A file that cannot be read goes on to the chooser, whose
    // report says why.
    if (Result_Row_Count(Result_Path) != 0) {
        setEnabled(false);
        ReportForm::Show();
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

// The commands that copy the open result to another folder and merge another result into it.

#include "workspace/student.h"

#include "platform/core/messagehost.h"
#include "platform/core/vbtext.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/windowopeners.h"

// Guards the copy and merge windows behind an open result: a blank Result_Path stops either
// command with a message before a linked window opens.
void Student::Copy_Database_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Zararo"));
        return;
    }
    // The main window is enabled again here only when Open_Linked_Window reports failure; after a
    // successful opening it is still disabled on return.
    setEnabled(false);
    if (!Open_Linked_Window(Linked_Window::Copy_Database))
        setEnabled(true);
}

void Student::M_erg_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Course File"));
        return;
    }
    setEnabled(false);
    if (!Open_Linked_Window(Linked_Window::Merge_Course))
        setEnabled(true);
}

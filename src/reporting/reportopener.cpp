/*
 * Registers a callback that shows the chooser under its Linked_Window key.
 */
#include "reporting/reportopener.h"

#include "reporting/reportform.h"
#include "workspace/windowopeners.h"

void Register_Report_Window()
{
    Set_Window_Opener(Linked_Window::Report_Chooser, [] { ReportForm::Show(); });
}

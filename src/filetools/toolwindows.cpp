/*
 * Registers one opener for each file tool under its Linked_Window value. The lambdas capture
 * nothing and run only when an opener is called, so registering opens no window.
 */
#include "filetools/toolwindows.h"

#include "filetools/convexcel.h"
#include "filetools/copydatabase.h"
#include "filetools/cvt.h"
#include "filetools/duplicatedb.h"
#include "filetools/loadexcel.h"
#include "filetools/merge_course.h"
#include "workspace/student.h"
#include "workspace/windowopeners.h"

void Register_File_Tool_Windows()
{
    Set_Window_Opener(Linked_Window::Copy_Database, [] { CopyDataBase::Show(); });
    Set_Window_Opener(Linked_Window::Merge_Course, [] { Merge_Course::Show(); });
    Set_Window_Opener(Linked_Window::Duplicate, [] { DuplicateDB::Show(); });
    Set_Window_Opener(Linked_Window::Convert, [] { CVT::Show(); });
    Set_Window_Opener(Linked_Window::Excel_Import, [] { LoadExcel::Show(); });
    // Student::instance() is fetched when the export is asked for, not at registration.
    Set_Window_Opener(Linked_Window::Excel_Export, [] { Export_Result_To_Excel(Student::instance()); });
}

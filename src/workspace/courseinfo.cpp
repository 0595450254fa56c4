/*
 * Moves a course header between its struct and the shared variables that stand for the open
 * result, and shows those variables on the main window. The display functions read the shared
 * variables, so a header has to be taken before it can be shown.
 */
#include "workspace/courseinfo.h"

#include "platform/ui/panelstatusbar.h"
#include "platform/ui/typinglimit.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QRegularExpression>

void Take_Course_Header(const Course_Header& header)
{
    Course_Code = header.code;
    Course_Unit = header.unit;
    Course_Title = header.title;
    Course_Dept = header.dept;
    Course_Level = header.level;
    Course_Session = header.session;
    Course_Semester = header.semester;
    Lecturer_Name = header.lecturerName;
    Lecturer_Phone = header.lecturerPhone;
    // This does not come from the header: Result_Path must already name the file the header
    // belongs to.
    Conn_String = Connection_String(Result_Path);
}

Course_Header Open_Course_Header()
{
    Course_Header h;
    h.code = Course_Code;
    h.unit = Course_Unit;
    h.title = Course_Title;
    h.dept = Course_Dept;
    h.level = Course_Level;
    h.session = Course_Session;
    h.semester = Course_Semester;
    h.lecturerName = Lecturer_Name;
    h.lecturerPhone = Lecturer_Phone;
    return h;
}

void Show_Course_Panels()
{
    Student& s = Student::instance();
    s.Status1->setPanelText(1, Course_Code + QStringLiteral(": ") + Course_Title);
    s.Status1->setPanelText(3, QStringLiteral("Dept: ") + Course_Dept);
    s.Status1->setPanelText(4, QStringLiteral("Level: ") + Course_Level);
    s.Status1->setPanelText(5, QStringLiteral("Session: ") + Course_Session);
    s.Status1->setPanelText(6, QStringLiteral("Sem: ") + Course_Semester);
}

void Show_Course_On_Main()
{
    Show_Course_Panels();
    Student::instance().setWindowTitle(Main_Caption + QStringLiteral(" :       ") + Result_Path);
}

void Limit_Unit_Typing(QLineEdit* box)
{
    // The pattern is tested on the text as it would be after the edit. Empty text and a lone blank
    // pass, so the box can be cleared; " 5" passes, "0" and "12" do not.
    static const QRegularExpression unit(QStringLiteral("^ ?[1-9]?$"));
    Limit_Typing_To(box, [](const QString&, const QString& after) { return unit.match(after).hasMatch(); });
}

#pragma once
// What the course windows (new result, edit course, open) share: reading the course boxes,
// taking a course header as the open result's, and showing that course on the main window.

#include "workspace/resultfile/resultfile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

// What the course boxes of the new-result or edit-course window hold.
template <class Window>
Course_Fields Course_Fields_Of(const Window& w)
{
    Course_Fields f;
    f.code = w.ccode->text();
    f.title = w.ctitle->text();
    f.unit = w.cunit->text();
    f.dept = w.Dept->text();
    f.level = w.Level->text();
    f.session = w.Cmbyear->currentText();
    f.firstSemester = w.SEM[1]->isChecked();
    f.lecturerName = w.LectName->text();
    f.lecturerPhone = w.LectPhone->text();
    return f;
}

// The header becomes the open result's course (the shared Course_... and Lecturer_...
// variables), connected through Result_Path.
void Take_Course_Header(const Course_Header& header);

// The open result's course as the shared variables hold it.
Course_Header Open_Course_Header();

// The main window's status panels and title name the open result's course and file.
void Show_Course_On_Main();
// Only the status panels (panel 2 is left as it is).
void Show_Course_Panels();

// The unit box takes from the user one digit from 1 to 9, after the blank the box puts before
// a number it has read, and nothing else.
void Limit_Unit_Typing(QLineEdit* box);

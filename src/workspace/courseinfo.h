#pragma once
// What the course windows (new result, edit course, open) share: building and reading the
// course boxes, taking a course header as the open result's, and showing that course on the
// main window.

#include "workspace/resultfile/resultfile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

// The course form of the new-result and edit-course windows, in each window's own places
// (twips) and type size. Every place is a box's and its caption's.
struct Course_Form_Place {
    double left, top, width, height;
};
struct Course_Form_Layout {
    struct Entry {
        Course_Form_Place box;
        Course_Form_Place caption;
    };
    double points = 12;           // the type of boxes and captions
    bool captionsRight = false;   // captions right-aligned in a column of their own
    Entry code, title, unit, level, dept, session, lecturer, phone;
    Entry semester;               // the box is the "1st" button's place
    double secondSemesterLeft = 0;
    int codeLimit = 12;
    bool sessionEditable = false;
    // Where a window puts a control of its own between the boxes (the order the user tabs
    // through them): after the level box, after the phone box.
    std::function<void()> afterLevel;
    std::function<void()> afterPhone;
};

// The unit box takes from the user one digit from 1 to 9, after the blank the box puts before
// a number it has read, and nothing else.
void Limit_Unit_Typing(QLineEdit* box);

// Makes the caption and box of one entry of the form.
QLabel* Course_Form_Caption(QWidget* parent, const QString& text, const Course_Form_Layout& layout,
                            const Course_Form_Place& place);
QLineEdit* Course_Form_Box(QWidget* parent, const char* name, const QString& caption, const Course_Form_Layout& layout,
                           const Course_Form_Layout::Entry& entry, int limit);
QComboBox* Course_Form_Session(QWidget* parent, const Course_Form_Layout& layout);
QRadioButton* Course_Form_Semester(QWidget* parent, int index, const Course_Form_Layout& layout);

// Builds the course boxes of a course window (ccode ... LectPhone), in tab order.
template <class Window>
void Build_Course_Form(Window& w, const Course_Form_Layout& layout)
{
    w.ccode = Course_Form_Box(&w, "ccode", QStringLiteral("Course Code"), layout, layout.code, layout.codeLimit);
    w.ctitle = Course_Form_Box(&w, "ctitle", QStringLiteral("Course Title"), layout, layout.title, 70);
    w.cunit = Course_Form_Box(&w, "cunit", QStringLiteral("Unit"), layout, layout.unit, 2);
    Limit_Unit_Typing(w.cunit);
    w.Level = Course_Form_Box(&w, "Level", QStringLiteral("Level"), layout, layout.level, 15);
    if (layout.afterLevel)
        layout.afterLevel();
    w.Dept = Course_Form_Box(&w, "Dept", QStringLiteral("Department"), layout, layout.dept, 50);
    Course_Form_Caption(&w, QStringLiteral("Session"), layout, layout.session.caption);
    w.Cmbyear = Course_Form_Session(&w, layout);
    Course_Form_Caption(&w, QStringLiteral("Semester"), layout, layout.semester.caption);
    for (int i = 1; i <= 2; ++i)
        w.SEM[i] = Course_Form_Semester(&w, i, layout);
    w.LectName = Course_Form_Box(&w, "LectName", QStringLiteral("Lecturer's Name"), layout, layout.lecturer, 30);
    w.LectPhone = Course_Form_Box(&w, "LectPhone", QStringLiteral("Phone No"), layout, layout.phone, 15);
    if (layout.afterPhone)
        layout.afterPhone();
}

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

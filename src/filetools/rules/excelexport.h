#pragma once
// The spreadsheet export of a result: its file name and folder, and the workbook itself, a
// block of seven course lines, the column titles and one row per student.

#include <QList>
#include <QString>

class Recordset;

// UCase(Trim(code)) + Trim(session) with every "/" as "-" + ".xlsx", every blank removed, as
// one file name: "edu 111" in "2024/2025" gives "EDU1112024-2025.xlsx".
QString Excel_Export_Name(const QString& courseCode, const QString& session);
// The folder EXL_OUT on the desktop (the desktop made when missing, EXL_OUT not).
QString Excel_Export_Folder();

// The course lines as the export writes them (the title cleaned already).
struct Export_Course {
    QString code, title, session, level, semester, dept;
    int unit = 0;
};

// The title as the export shows it, and keeps it for the rest of the run: trimmed, then
// without carriage returns.
QString Clean_Export_Title(const QString& title);

struct Export_Row {
    double sn = 0;
    QString student_no;
    double ca = 0, exam = 0, total = 0;
};

// The rows a recordset over Result_data holds, in its order.
QList<Export_Row> Export_Rows(const Recordset& rs);

// Writes the workbook at path (replacing one there only once the new one is whole):
//   A1:E1 "Code: " + code, A2:F2 "Title: " + title + ". ", A3:E3 "Unit: " + unit,
//   A4:E4 "Session: ", A5:E5 "Level: ", A6:E6 "Semester: ", A7:E7 "Department: ", each merged;
//   row 8 empty; A9:E9 "Sr.no", "Matric_No", "CA", "Exam", "Total" in bold; from row 10 one
//   row per student: sn, student_no (as text), ca, exam, total, a score of 0 left empty.
// Every cell of A1:E(last row) is in 16-point type, the empty ones as formatted blanks.
bool Write_Export_Book(const QString& path, const Export_Course& course, const QList<Export_Row>& rows,
                       QString* error = nullptr);

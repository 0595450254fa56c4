#pragma once
// The spreadsheet import into an empty result: the template's name and folder, the template
// itself, the checking of a read sheet and the storing of its rows.
//
// Column A holds the student number, B the CA score, C the exam score. A title row (A
// "Matric_No", B "CA" or C "EXAM", exactly) may stand anywhere and is passed over, as is a row
// without a number or without either score. Every other row must be loadable, or none is.

#include "platform/core/xlsxreader.h"

#include <QList>
#include <QString>

class Database;

// Course_Code as stored + "_" + characters 3-4 and 8-9 of the session + ".xlsx", every blank
// removed, as one file name: "EDU 111" in "2024/2025" gives "EDU111_2425.xlsx".
QString Import_Book_Name(const QString& courseCode, const QString& session);
// The folder EXL_IN on the desktop (the desktop made when missing, EXL_IN not).
QString Import_Book_Folder();

// The template: "Matric_No", "CA" and "EXAM" in A1:C1, bold, 14-point.
bool Write_Import_Template(const QString& path, QString* error = nullptr);

// The text a person sees in a cell: a text as it stands; a whole number up to 15 digits
// without a fraction or an exponent (20241001, not 20241001.0 or 2.0241001E7); any other
// number in at most 15 significant digits.
QString Cell_Text(const xlsx::Cell& cell);

inline constexpr int Student_No_Limit = 18;

struct Import_Row {
    int sheetRow = 0;
    QString student_no;  // as read, not trimmed
    double ca1 = 0;
    double exam = 0;
};

enum class Import_Problem {
    Number_Too_Long,   // student number longer than the column takes
    CA_Not_A_Number,
    Exam_Not_A_Number,
    CA_Out_Of_Range,   // a number the score column cannot hold
    Exam_Out_Of_Range,
};

struct Refused_Row {
    int sheetRow = 0;
    QList<Import_Problem> problems;
};

struct Import_Plan {
    QList<Import_Row> rows;      // what goes into the result, in sheet order
    QList<Refused_Row> refused;  // every row that cannot go in, in sheet order
};

Import_Plan Plan_Import(const xlsx::Sheet& sheet);

// "ROW 5: CA IS NOT A NUMBER;  ROW 9: ..." for the first ten refused rows, then how many more.
QString Refused_Rows_Text(const QList<Refused_Row>& refused);

// Appends the rows to Result_data (student_no, ca1 and exam; every other column its default).
// The caller holds the transaction. False with the reason at the first row refused.
bool Store_Import_Rows(Database& db, const QList<Import_Row>& rows, QString* error = nullptr);

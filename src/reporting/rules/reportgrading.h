#pragma once
// How a report regrades the rows it copies into R_data: the letter scale of each report
// kind, the grade points, the letter columns, the GP and GPA texts and the report counts.
// The copying itself (the two databases, the row loop) lives in the report chooser.

#include "workspace/rules/grading.h"

#include <QString>

#include <array>
#include <optional>

// The report kinds, as the chooser's buttons set them.
enum Report_Kind {
    Report_CA = 1,
    Report_NCE = 2,
    Report_Vantel_Certificate = 3,
    Report_Vantel_Diploma = 4,
    Report_Vantel_PGDE = 5,
    Report_Degree_1 = 6,
    Report_Degree_2 = 7,
    Report_Degree_3 = 8,
};

// The report letters, lowest first. BB is B+ and CC is C+.
enum class Report_Letter { F, E, D, C, CC, B, BB, A };

// The scales a report can regrade by.
enum class Report_Scale { None, Vantel, PGDE, Degree_1, Degree_2, Degree_3 };

// The scale of a report kind. The degree reports are prepared as kind 6 and pick their scale
// by the chooser's degree format (1, 2 or 3); kinds 7 and 8 stand for formats 2 and 3.
// The CA and NCE reports, and kind 6 without a format, keep the recalculation's grades.
Report_Scale Report_Scale_Of(int reportKind, int degreeFormat);

// The letter a total falls into on a scale (nullopt for Report_Scale::None). Every band is
// half-open, lower bound included; an illegal total gets the letter of its band like any other.
std::optional<Report_Letter> Report_Grade_Scale(Report_Scale scale, double total);

// "A", "B+", "B", "C+", "C", "D", "E", "F".
QString Report_Letter_Text(Report_Letter letter);
// The R_data column that holds the letter: "A", "BB", "B", "CC", "C", "D", "E", "F".
QString Report_Letter_Column(Report_Letter letter);
// A 5, B+ 4.5, B 4, C+ 3.5, C 3, D 2, E 1, F 0.
double Grade_Points(Report_Letter letter);

// A number as the GP and GPA columns hold it: its shortest decimal form, always with a
// point as the separator whatever the locale (4, 4.5, 13.5).
QString Point_Number_Text(double n);
// The point text rule of a regraded row: a text that does not end in ".5" gets ".0".
QString Point_Text(const QString& text);

// The eight letter columns in the order of the table: A, BB, B, CC, C, D, E, F.
inline constexpr int Report_Letter_Columns = 8;
inline constexpr std::array<Report_Letter, Report_Letter_Columns> Letter_Column_Order = {
    Report_Letter::A, Report_Letter::BB, Report_Letter::B, Report_Letter::CC,
    Report_Letter::C, Report_Letter::D,  Report_Letter::E, Report_Letter::F,
};

// What the preparation copies from a row of the result.
struct Report_Source_Row {
    double total = 0;
    QString grade;
    QString remarks;
    double GP = 0;
};

// The regraded columns of one R_data row.
struct Report_Row {
    // Indexed as Letter_Column_Order: a single blank, the row's letter in its own column,
    // or "X" in all eight for an illegal total.
    std::array<QString, Report_Letter_Columns> letters;
    QString grade;    // the recalculation's grade, copied unchanged
    QString remarks;  // "Pass", "Fail" or "Ilegal"
    QString GP;
    QString GPA;
    double un = 0;
    std::optional<Report_Letter> letter;  // the letter counted, nullopt when the report keeps
                                          // the recalculation's grades
    bool illegal = false;

    // The text of one letter column by its R_data name ("BB" ...).
    QString letterColumn(Report_Letter letter) const;
};

// Regrades one row for a report. Kinds 1 and 2 (and kind 6 without a format) keep the
// recalculation's remark and point, as plain numbers; the other kinds write the letter,
// its remark, its points and units times the points with the point text rule. A total below
// 0 or above 100 then puts "X" in every letter column, "Ilegal" as the remark and 0 as the
// points.
// The total is used as copied: no report halves it.
Report_Row Regrade_Report_Row(int reportKind, int degreeFormat, const Report_Source_Row& source,
                              double courseUnit);

// --- Report counts (the shared Report_Count_A .. Report_Count_F) --------------------------
// (Clear_Report_Counts, which the recalculation runs too, is in workspace/rules/grading.h.)
double& Report_Count(Report_Letter letter);
// Adds 1 to the count of the letter a regraded row prints (nothing for a report without
// letters, nor for an illegal total, which prints "X" in every letter column), and to
// Report_Count_X when the row's grade is "X".
void Count_Report_Row(const Report_Row& row);

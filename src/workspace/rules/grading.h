#pragma once
// The rules the recalculation applies to every row of a result: whole scores, the CA and
// grand totals, the grade bands, the grade point, the remark and what makes a row invalid.
// The walk over the rows (the data control, the grid, the messages) lives in the window;
// everything it decides about one row is decided here.

#include <QString>

#include <optional>

// The six bands of the recalculation, lowest first.
enum class Result_Band { F, E, D, C, B, A };

// What a total grades as.
struct Result_Grade {
    Result_Band band = Result_Band::F;  // the band that matched; its count is raised
    QString grade;                      // "A" .. "F", or "X" for an illegal total
    QString remarks;                    // "Pass" / "Fail" of the band, or "Ilegal"
    double GP = 0;                      // the band's grade point; 0 when the total is illegal
    bool illegal = false;               // total below 0 or above 100
};

// Grades a total: the band first, then the illegal test, which makes the grade "X", the
// remark "Ilegal" and the point 0 (105 is "X", "Ilegal", GP 0). A row graded "X" counts in
// no grade.
Result_Grade Result_Grade_Scale(double total);

// The band's own texts and point.
QString Result_Band_Grade(Result_Band band);
QString Result_Band_Remark(Result_Band band);
double Result_Band_GP(Result_Band band);

// A score made whole, halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
double Round_Score(double score);

// The four scores of a row as they are stored.
struct Result_Scores {
    double ca1 = 0, ca2 = 0, ca3 = 0, exam = 0;
};

// One row after the recalculation. The walk writes a score only when its `*_changed`
// flag is set; ca, total, grade, remarks and GP are written on every row.
struct Recalculated_Row {
    QString student_no;               // the cleaned number (whole-row form only)
    bool student_no_changed = false;  // written back only when the clean-up changed it
    double ca1 = 0, ca2 = 0, ca3 = 0, exam = 0;
    bool ca1_changed = false, ca2_changed = false, ca3_changed = false, exam_changed = false;
    double ca = 0;
    double total = 0;
    Result_Grade grading;   // the total's grade before the student-number check
    QString grade;          // what is stored: "X" when the total is illegal or the number fails
    QString remarks;
    double GP = 0;
    bool number_failed = false;

    // The row is invalid (graded "X"): the walk sets Grading_Error and counts it in no grade.
    bool invalid() const { return grading.illegal || number_failed; }
};

// Rounds, totals and grades one row. numberPasses is Student_No_Checks of the row's
// cleaned number with the course level; a failing number turns the grade into "X" and
// leaves the remark and the point of the band. Either "X" takes the row out of the counts.
Recalculated_Row Recalculate_Row(const Result_Scores& stored, bool numberPasses);
// The whole row: the stored number is cleaned (Clean_Student_No, compared exactly with what
// is stored) and the cleaned number checked against the course level (Student_No_Checks).
Recalculated_Row Recalculate_Row(const QString& storedNo, const Result_Scores& stored,
                                 const QString& courseLevel);

// The reserved student numbers.
inline const QString End_Row_No = QStringLiteral("ZZZ");
inline const QString Empty_Row_No = QStringLiteral("XXX");

// The end row a recalculation appends and removes again (compared trimmed).
bool Is_End_Row_No(const QString& studentNo);

// A row repeats the number of the row visited before it. Numbers are compared exactly;
// an empty previous number, the placeholders "XX/", "UGG/" and the reserved "XXX" and
// "ZZZ" are never duplicates.
bool Is_Duplicate_No(const QString& studentNo, const QString& previousNo);

// The text Duplicate_Numbers grows by for one duplicate row.
QString Duplicate_Entry(const QString& studentNo);

// --- Grade counts (the shared Grade_Count_A .. Grade_Count_F) --------------------------
double& Grade_Count(Result_Band band);
// Sets all six to 0.
void Clear_Grade_Counts();
// Grade_Count_A + ... + Grade_Count_F (the Nstud box).
double Grade_Count_Total();
// A count as a count box shows it: decimal digits, no blanks.
QString Count_Text(double count);
// Sets the eight report counts (Report_Count_A .. Report_Count_F) to 0: a recalculation
// starts them afresh as it does the grade counts, and the report preparation fills them.
void Clear_Report_Counts();

// --- "Session for NCE" ------------------------------------------------------------------
// The student number the command stores for a row: the trimmed number with its four-digit
// or three-digit year turned into two digits. nullopt when the row is left alone (its
// trimmed number already begins with a two-digit year from 10/ to 16/).
std::optional<QString> NCE_Session_No(const QString& storedNo);

// --- Marks and percentages added to a whole column ---------------------------------------
// The whole number a mark or percentage box holds: the number its text begins with, taken
// down to the whole number at or below it. nullopt when it cannot be held: outside the
// 16-bit range, not a finite number, or written with an exponent.
std::optional<int> Entry_Number(const QString& text);
// The box's text after it loses the focus: the number with its sign blank (" 7", "-3"),
// or the text unchanged when it holds no number that can be held.
QString Entry_Number_Text(const QString& text);
// A constant mark is refused when it is 0 (empty box, no number) or cannot be held.
bool Mark_Refused(const QString& markText);
// A percentage of 0 adds nothing and is accepted; one that cannot be held is refused.
bool Percentage_Refused(const QString& percentText);
// The refusal of an unusable mark or percentage, quoting what the box holds.
QString Illegal_Addition_Prompt(const QString& boxText);
inline const QString Illegal_Addition_Title = QStringLiteral("Illegal Addition");

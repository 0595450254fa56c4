/*
 * Regrades one copied result row for a report and tallies the letters the report prints.
 * Regrade_Report_Row picks a scale from the report kind and degree format, turns the total into a
 * letter, and derives the letter columns, remark and point texts from it. Count_Report_Row then
 * reads the finished row, so it has to run after the regrade. The tallies are shared variables
 * that keep adding up across rows; nothing here resets them.
 */
#include "reporting/rules/reportgrading.h"

#include "platform/core/vbtext.h"
#include "workspace/rules/mainmodule.h"

#include <QLocale>

// degreeFormat matters for Report_Degree_1 alone: Report_Degree_2 with format 3 still gives
// Degree_2. None tells Regrade_Report_Row to leave the source's remark and points in place.
Report_Scale Report_Scale_Of(int reportKind, int degreeFormat)
{
    switch (reportKind) {
    case Report_Vantel_Certificate:
    case Report_Vantel_Diploma:
        return Report_Scale::Vantel;
    case Report_Vantel_PGDE:
        return Report_Scale::PGDE;
    case Report_Degree_1:
        switch (degreeFormat) {
        case 1:
            return Report_Scale::Degree_1;
        case 2:
            return Report_Scale::Degree_2;
        case 3:
            return Report_Scale::Degree_3;
        default:
            return Report_Scale::None;
        }
    case Report_Degree_2:
        return Report_Scale::Degree_2;
    case Report_Degree_3:
        return Report_Scale::Degree_3;
    default:
        return Report_Scale::None;
    }
}

// The bounds are tested from the highest down and the first that holds decides, so they must stay
// in descending order. A total of 67 is BB on Degree_1 but B on Degree_2, and 42 is E on Vantel
// but F on PGDE. A NaN fails every comparison and ends as F.
std::optional<Report_Letter> Report_Grade_Scale(Report_Scale scale, double t)
{
    using L = Report_Letter;
    switch (scale) {
    case Report_Scale::None:
        return std::nullopt;
    case Report_Scale::Vantel:
    case Report_Scale::Degree_3:
        return t >= 70 ? L::A : t >= 60 ? L::B : t >= 50 ? L::C : t >= 45 ? L::D : t >= 40 ? L::E : L::F;
    case Report_Scale::PGDE:
        return t >= 70 ? L::A : t >= 60 ? L::B : t >= 50 ? L::C : L::F;
    case Report_Scale::Degree_1:
        return t >= 70   ? L::A
               : t >= 65 ? L::BB
               : t >= 60 ? L::B
               : t >= 55 ? L::CC
               : t >= 50 ? L::C
               : t >= 45 ? L::D
               : t >= 40 ? L::E
                         : L::F;
    case Report_Scale::Degree_2:
        return t >= 70 ? L::A : t >= 60 ? L::B : t >= 50 ? L::C : t >= 45 ? L::D : L::F;
    }
    // Reached only by a value outside the enumerators, since every scale returns above.
    return std::nullopt;
}

QString Report_Letter_Text(Report_Letter letter)
{
    switch (letter) {
    case Report_Letter::A:
        return QStringLiteral("A");
    case Report_Letter::BB:
        return QStringLiteral("B+");
    case Report_Letter::B:
        return QStringLiteral("B");
    case Report_Letter::CC:
        return QStringLiteral("C+");
    case Report_Letter::C:
        return QStringLiteral("C");
    case Report_Letter::D:
        return QStringLiteral("D");
    case Report_Letter::E:
        return QStringLiteral("E");
    // F leaves the switch and shares the final return with any value outside the enumerators.
    case Report_Letter::F:
        break;
    }
    return QStringLiteral("F");
}

QString Report_Letter_Column(Report_Letter letter)
{
    switch (letter) {
    case Report_Letter::BB:
        return QStringLiteral("BB");
    case Report_Letter::CC:
        return QStringLiteral("CC");
    default:
        return Report_Letter_Text(letter);
    }
}

double Grade_Points(Report_Letter letter)
{
    switch (letter) {
    case Report_Letter::A:
        return 5;
    case Report_Letter::BB:
        return 4.5;
    case Report_Letter::B:
        return 4;
    case Report_Letter::CC:
        return 3.5;
    case Report_Letter::C:
        return 3;
    case Report_Letter::D:
        return 2;
    case Report_Letter::E:
        return 1;
    case Report_Letter::F:
        break;
    }
    return 0;
}

QString Point_Number_Text(double n)
{
    if (n == 0)
        n = 0;  // no "-0" from a zero point times negative units
    // QString::number never uses the locale, so the separator is always a point.
    return QString::number(n, 'f', QLocale::FloatingPointShortest);
}

QString Point_Text(const QString& text)
{
    const QString t = vb::Trim(text);
    return t.endsWith(QStringLiteral(".5")) ? t : t + QStringLiteral(".0");
}

// letters and Letter_Column_Order are parallel, so the position found in one indexes the other.
QString Report_Row::letterColumn(Report_Letter l) const
{
    for (int i = 0; i < Report_Letter_Columns; ++i)
        if (Letter_Column_Order[i] == l)
            return letters[i];
    return QString();
}

// Works in three layers, each overwriting the one before: the source's values, then the letter's
// values if the report has a scale, then the marks of an illegal total. The order must stay, or an
// illegal total would keep its letter.
Report_Row Regrade_Report_Row(int reportKind, int degreeFormat, const Report_Source_Row& source,
                              double courseUnit)
{
    Report_Row row;
    row.letters.fill(QStringLiteral(" "));
    row.grade = source.grade;
    row.remarks = source.remarks;
    row.un = courseUnit;
    row.GP = Point_Number_Text(source.GP);
    row.GPA = Point_Number_Text(source.GP * courseUnit);

    row.letter = Report_Grade_Scale(Report_Scale_Of(reportKind, degreeFormat), source.total);
    if (row.letter) {
        const Report_Letter l = *row.letter;
        for (int i = 0; i < Report_Letter_Columns; ++i)
            if (Letter_Column_Order[i] == l)
                row.letters[i] = Report_Letter_Text(l);
        row.remarks = l == Report_Letter::F ? QStringLiteral("Fail") : QStringLiteral("Pass");
        const double points = Grade_Points(l);
        row.GP = Point_Text(Point_Number_Text(points));
        // With 3 units on Degree_1, a total of 66 gives BB, GP "4.5" and GPA "13.5"; a total of 62
        // gives B, GP "4.0" and GPA "12.0".
        row.GPA = Point_Text(Point_Number_Text(courseUnit * points));
    }

    // Written as a negated range so that a NaN, which fails both comparisons, counts as illegal
    // too. Both 0 and 100 are legal.
    row.illegal = !(source.total >= 0 && source.total <= 100);
    if (row.illegal) {
        // A total no score sheet can give earns no point, in any report.
        row.letters.fill(QStringLiteral("X"));
        row.remarks = QStringLiteral("Ilegal");
        row.GP = Point_Number_Text(0);
        row.GPA = Point_Number_Text(0);
        // The zero follows the style of the report: "0.0" where letters are given, plain "0" where
        // the source's grades are kept. row.letter itself stays set, which is why Count_Report_Row
        // also has to test illegal.
        if (row.letter) {
            row.GP = Point_Text(row.GP);
            row.GPA = Point_Text(row.GPA);
        }
    }
    return row;
}

// Returns the shared variable itself, so a caller can add to it or assign it.
double& Report_Count(Report_Letter letter)
{
    switch (letter) {
    case Report_Letter::A:
        return Report_Count_A;
    case Report_Letter::BB:
        return Report_Count_BB;
    case Report_Letter::B:
        return Report_Count_B;
    case Report_Letter::CC:
        return Report_Count_CC;
    case Report_Letter::C:
        return Report_Count_C;
    case Report_Letter::D:
        return Report_Count_D;
    case Report_Letter::E:
        return Report_Count_E;
    case Report_Letter::F:
        break;
    }
    return Report_Count_F;
}

void Count_Report_Row(const Report_Row& row)
{
    // A sheet's summary counts the letters it prints: a row whose number fails its checks
    // still prints the letter of its total and counts in it, while an illegal total prints
    // "X" in every letter column and counts in none.
    if (row.letter && !row.illegal)
        Report_Count(*row.letter) += 1;
    // Tests the source's grade, which regrading leaves alone, so one row can add to its letter's
    // count and to this one.
    if (vb::Trim(row.grade) == QStringLiteral("X"))
        Report_Count_X += 1;
}

#include "reporting/rules/reportgrading.h"

#include "workspace/rules/mainmodule.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Both sides of each boundary, such as 70 and 69, then one total above 100 and one below 0. The
// letter lists below are matched to this by position, so a new edge needs a new entry at the same
// place in each of them.
const std::vector<double> Edges = {70, 69, 65, 64, 60, 59, 55, 54, 50, 49, 45, 44, 40, 39, 101, -1};

// One report set-up and the letter it gives at each edge, in the order of Edges.
struct ScaleCase {
    // The name also becomes part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    int kind;
    int degreeFormat;
    // Needs as many entries as Edges, since the test reads it by the same index without a check.
    std::vector<const char*> letters;
};

// A from 70, B from 60, C from 50, D from 45, E from 40 and F below. The illegal totals still get
// a letter, A for 101 and F for -1, though the row will not show it.
const std::vector<const char*> Vantel = {"A", "B", "B", "B", "B", "C", "C", "C",
                                         "C", "D", "D", "E", "E", "F", "A", "F"};
// Like Vantel down to 50, but then straight to F: 49 is an F.
const std::vector<const char*> PGDE = {"A", "B", "B", "B", "B", "C", "C", "C",
                                       "C", "F", "F", "F", "F", "F", "A", "F"};
// The one scale with half steps: 65 to 69 is B+ and 60 to 64 is B, and likewise C+ from 55 and C
// from 50.
const std::vector<const char*> Degree1 = {"A",  "B+", "B+", "B", "B", "C+", "C+", "C",
                                          "C",  "D",  "D",  "E", "E", "F",  "A",  "F"};
// Has a D from 45 but no E, so 44 is already an F.
const std::vector<const char*> Degree2 = {"A", "B", "B", "B", "B", "C", "C", "C",
                                          "C", "D", "D", "F", "F", "F", "A", "F"};

// Each entry copies its letter list when the program starts, in the order of definition, so the
// lists must stay above this table.
const ScaleCase Scales[] = {
    {"certificate", 3, 0, Vantel}, {"diploma", 4, 0, Vantel},     {"pgde", 5, 0, PGDE},
    {"degree1", 6, 1, Degree1},    {"degree2", 6, 2, Degree2},    {"degree3", 6, 3, Vantel},
    // The preview's kinds 7 and 8 stand for formats 2 and 3 on their own.
    {"kind7", 7, 0, Degree2},      {"kind8", 8, 0, Vantel},
};

// The GPA texts hold for 3 units only, for example 4.5 x 3 = 13.5, so the test using them has to
// grade with 3.
const std::map<std::string, std::pair<const char*, const char*>> Points = {
    // letter -> GP text, GPA text with 3 units
    {"A", {"5.0", "15.0"}},  {"B+", {"4.5", "13.5"}}, {"B", {"4.0", "12.0"}}, {"C+", {"3.5", "10.5"}},
    {"C", {"3.0", "9.0"}},   {"D", {"2.0", "6.0"}},   {"E", {"1.0", "3.0"}},  {"F", {"0.0", "0.0"}},
};

// The columns for B+ and C+ are named BB and CC; the other letters are their own column names.
QString Column_Of(const char* letter)
{
    const QString l = QString::fromLatin1(letter);
    return l == QStringLiteral("B+") ? QStringLiteral("BB") : l == QStringLiteral("C+") ? QStringLiteral("CC") : l;
}

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// ScaleCase; otherwise a failure would print the case as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class RegradeTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RegradeTest, EveryEdgeGetsItsLetterColumnPointsAndCount)
{
    const ScaleCase& c = GetParam();
    // The counts are shared by the whole run; without the reset those of the scale before would be
    // added to this one.
    Reset_Shared_State();
    std::map<QString, double> expectedCounts;
    for (size_t i = 0; i < Edges.size(); ++i) {
        const double total = Edges[i];
        const QString letter = QString::fromLatin1(c.letters[i]);
        const bool illegal = total < 0 || total > 100;
        // The recalculation's own grade and point come in; the report replaces the point.
        const QString recalculated = illegal ? QStringLiteral("X") : QStringLiteral("C");
        // Each row, legal or not, comes in with the remark "Ilegal" and a point of 9. No letter
        // earns 9, so a point or remark that was passed on instead of replaced would show.
        const Report_Row row = Regrade_Report_Row(c.kind, c.degreeFormat,
                                                  {total, recalculated, QStringLiteral("Ilegal"), 9}, 3);
        Count_Report_Row(row);
        // A row graded "X" counts in no letter.
        if (!illegal)
            expectedCounts[Column_Of(c.letters[i])] += 1;

        SCOPED_TRACE(std::string(c.name) + " total " + std::to_string(total));
        // The letter is set for illegal totals too; it is the columns, points and remarks that
        // treat them differently.
        ASSERT_TRUE(row.letter.has_value());
        EXPECT_EQ(Report_Letter_Text(*row.letter), letter);
        for (int k = 0; k < Report_Letter_Columns; ++k) {
            const QString column = Report_Letter_Column(Letter_Column_Order[k]);
            // Exactly one column carries the letter and the rest are one blank, unless the total
            // is illegal, which puts X in all eight.
            const QString want = illegal ? QStringLiteral("X") : column == Column_Of(c.letters[i]) ? letter
                                                                                                : QStringLiteral(" ");
            EXPECT_EQ(row.letters[k], want) << column.toStdString();
        }
        EXPECT_EQ(row.remarks, illegal ? QStringLiteral("Ilegal")
                                       : letter == QStringLiteral("F") ? QStringLiteral("Fail") : QStringLiteral("Pass"));
        // An illegal total earns no point.
        EXPECT_EQ(row.GP, illegal ? QStringLiteral("0.0") : QString::fromLatin1(Points.at(c.letters[i]).first));
        EXPECT_EQ(row.GPA, illegal ? QStringLiteral("0.0") : QString::fromLatin1(Points.at(c.letters[i]).second));
        EXPECT_EQ(row.grade, recalculated);
        EXPECT_EQ(row.un, 3);
    }
    for (Report_Letter l : Letter_Column_Order) {
        const QString column = Report_Letter_Column(l);
        // A letter that never came up is missing from the map, and the lookup then gives 0. Under
        // degree1, for example, B+ is expected twice, for 69 and 65.
        EXPECT_EQ(Report_Count(l), expectedCounts[column]) << c.name << " " << column.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(AllScales, RegradeTest, ::testing::ValuesIn(Scales),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Regrade, LettersMissingFromAScaleStayAtZero)
{
    Reset_Shared_State();
    for (double total : Edges) {
        // Both scales add to the same counts, so the zeros below hold for the two together.
        Count_Report_Row(Regrade_Report_Row(6, 2, {total, {}, {}, 0}, 2));
        Count_Report_Row(Regrade_Report_Row(5, 0, {total, {}, {}, 0}, 2));
    }
    EXPECT_EQ(Report_Count_BB, 0);
    EXPECT_EQ(Report_Count_CC, 0);
    // Format 2 has no E and PGDE no D or E.
    EXPECT_EQ(Report_Count_E, 0);
    EXPECT_EQ(Report_Count_D, 2);  // 49 and 45 under format 2 only
}

TEST(Regrade, CAAndNCEReportsKeepTheRecalculationsGrade)
{
    // Kind 6 without a ticked format keeps them too.
    for (auto [kind, format] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{6, 0}}) {
        // Reset on each pass, so that a count left by one kind cannot be blamed on the next.
        Reset_Shared_State();
        const Report_Row row =
            Regrade_Report_Row(kind, format, {55, QStringLiteral("C"), QStringLiteral("Pass"), 3}, 3);
        Count_Report_Row(row);
        // No letter is worked out at all, so the columns stay blank and counting the row changes
        // nothing.
        EXPECT_FALSE(row.letter.has_value()) << kind;
        for (const QString& l : row.letters)
            EXPECT_EQ(l, QStringLiteral(" ")) << kind;
        EXPECT_EQ(row.grade, QStringLiteral("C"));
        EXPECT_EQ(row.remarks, QStringLiteral("Pass"));
        // The given point comes through as "3", not "3.0", and 3 x 3 units gives "9".
        EXPECT_EQ(row.GP, QStringLiteral("3"));
        EXPECT_EQ(row.GPA, QStringLiteral("9"));
        for (Report_Letter l : Letter_Column_Order)
            EXPECT_EQ(Report_Count(l), 0) << kind;

        // The grade is kept here too, but a total of 101 still puts X in each letter column and
        // turns the given 5 points into 0.
        const Report_Row illegal =
            Regrade_Report_Row(kind, format, {101, QStringLiteral("X"), QStringLiteral("Ilegal"), 5}, 3);
        for (const QString& l : illegal.letters)
            EXPECT_EQ(l, QStringLiteral("X")) << kind;
        EXPECT_EQ(illegal.remarks, QStringLiteral("Ilegal"));
        EXPECT_EQ(illegal.GP, QStringLiteral("0"));
        EXPECT_EQ(illegal.GPA, QStringLiteral("0"));
    }
}

// What each sheet prints for a row, and so what its summary counts: the letter column of the
// total, "X" in every letter column for an illegal total, or (CA and NCE) the grade column.
struct PrintedRowCase {
    const char* name;
    int kind;
    int degreeFormat;
    double total;
    const char* grade;       // the recalculation's grade
    const char* counted;     // the letter column counted, nullptr for none
    double gradedX;          // Report_Count_X afterwards
};

const PrintedRowCase PrintedRows[] = {
    // A number that fails its checks: graded "X", yet the letter of its total is printed.
    {"diplomaBadNumber", Report_Vantel_Diploma, 0, 72, "X", "A", 1},
    {"degree1BadNumber", Report_Degree_1, 1, 67, "X", "BB", 1},
    {"pgdeBadNumber", Report_Vantel_PGDE, 0, 45, "X", "F", 1},
    // An illegal total prints "X" in every letter column.
    {"diplomaIllegal", Report_Vantel_Diploma, 0, 101, "X", nullptr, 1},
    {"degree2Illegal", Report_Degree_1, 2, -1, "X", nullptr, 1},
    {"certificateGraded", Report_Vantel_Certificate, 0, 55, "C", "C", 0},
    // The CA and NCE sheets print the recalculation's grade: its letter is in no report count.
    {"nceBadNumber", Report_NCE, 0, 72, "X", nullptr, 1},
    {"nceGraded", Report_NCE, 0, 72, "A", nullptr, 0},
    {"caIllegal", Report_CA, 0, 101, "X", nullptr, 1},
};

TEST(Regrade, ASheetsSummaryCountsTheLettersItPrints)
{
    for (const PrintedRowCase& c : PrintedRows) {
        SCOPED_TRACE(c.name);
        Reset_Shared_State();
        const Report_Row row = Regrade_Report_Row(c.kind, c.degreeFormat,
                                                  {c.total, QString::fromLatin1(c.grade), QStringLiteral("Pass"), 5}, 3);
        Count_Report_Row(row);
        for (int k = 0; k < Report_Letter_Columns; ++k) {
            const Report_Letter l = Letter_Column_Order[k];
            const bool counted = c.counted && Report_Letter_Column(l) == QLatin1String(c.counted);
            EXPECT_EQ(Report_Count(l), counted ? 1 : 0) << Report_Letter_Column(l).toStdString();
            // Counted or not, the row shows what it is counted as.
            if (counted)
                EXPECT_EQ(row.letters[k], Report_Letter_Text(l));
        }
        EXPECT_EQ(Report_Count_X, c.gradedX);
        EXPECT_EQ(row.grade, QString::fromLatin1(c.grade));
    }
    // The next preparation counts from nothing.
    Clear_Report_Counts();
    EXPECT_EQ(Report_Count_X, 0);
}

TEST(Regrade, ARowGradedXForItsNumberKeepsTheLetterAndPointsOfItsTotal)
{
    const Report_Row row = Regrade_Report_Row(Report_Vantel_Diploma, 0,
                                              {72, QStringLiteral("X"), QStringLiteral("Pass"), 5}, 3);
    EXPECT_EQ(row.letterColumn(Report_Letter::A), QStringLiteral("A"));
    EXPECT_EQ(row.GP, QStringLiteral("5.0"));
    EXPECT_EQ(row.GPA, QStringLiteral("15.0"));
    EXPECT_EQ(row.remarks, QStringLiteral("Pass"));
}

TEST(Regrade, PointTextsWithOtherUnits)
{
    EXPECT_EQ(Regrade_Report_Row(6, 1, {67, {}, {}, 0}, 2).GPA, QStringLiteral("9.0"));   // B+ x 2
    EXPECT_EQ(Regrade_Report_Row(6, 1, {57, {}, {}, 0}, 1).GPA, QStringLiteral("3.5"));   // C+ x 1
    EXPECT_EQ(Regrade_Report_Row(4, 0, {80, {}, {}, 0}, 0).GPA, QStringLiteral("0.0"));   // no units
    // 30 is an F, and 0 x -2 is a negative zero in floating point, which would carry its sign into
    // the text.
    EXPECT_EQ(Regrade_Report_Row(4, 0, {30, {}, {}, 0}, -2).GPA, QStringLiteral("0.0"));  // never "-0.0"
    // An empty row of an XXX student is a plain F.
    const Report_Row empty = Regrade_Report_Row(3, 0, {0, QStringLiteral("F"), QStringLiteral("Fail"), 0}, 2);
    EXPECT_EQ(empty.letterColumn(Report_Letter::F), QStringLiteral("F"));
    EXPECT_EQ(empty.remarks, QStringLiteral("Fail"));
}

TEST(Regrade, NoReportHalvesTheTotal)
{
    // A degree report with TP earlier in the run must not change how a certificate grades.
    Degree_TP = 1;
    // Halved, 80 would be 40 and an E on this scale, so the A proves that the whole total was
    // graded.
    EXPECT_EQ(Regrade_Report_Row(3, 0, {80, {}, {}, 0}, 2).letter, Report_Letter::A);
}

TEST(PointText, PointWhateverTheLocale)
{
    // The default locale belongs to the whole program, so it is kept here and put back below. The
    // checks in between are EXPECT, which go on after a failure, so the restoring line is still
    // reached.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // German writes 13,5 with a comma; the report text must keep the point.
    EXPECT_EQ(Point_Number_Text(13.5), QStringLiteral("13.5"));
    EXPECT_EQ(Regrade_Report_Row(6, 1, {67, {}, {}, 0}, 3).GPA, QStringLiteral("13.5"));
    QLocale::setDefault(before);

    // Point_Text works on a text: it drops blanks around the number and gives a whole number one
    // decimal.
    EXPECT_EQ(Point_Text(QStringLiteral(" 4 ")), QStringLiteral("4.0"));
    EXPECT_EQ(Point_Text(QStringLiteral("4.5")), QStringLiteral("4.5"));
    EXPECT_EQ(Point_Text(QStringLiteral("12")), QStringLiteral("12.0"));
}

TEST(GradePoints, EveryLetter)
{
    // Half points belong to BB and CC alone; from C down the steps are whole.
    const std::pair<Report_Letter, double> cases[] = {
        {Report_Letter::A, 5}, {Report_Letter::BB, 4.5}, {Report_Letter::B, 4}, {Report_Letter::CC, 3.5},
        {Report_Letter::C, 3}, {Report_Letter::D, 2},    {Report_Letter::E, 1}, {Report_Letter::F, 0},
    };
    for (const auto& [letter, points] : cases)
        EXPECT_EQ(Grade_Points(letter), points) << Report_Letter_Text(letter).toStdString();
}

}  // namespace

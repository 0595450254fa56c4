/*
 * Tests the grading rules: rounding scores, grading the total, checking student numbers, counting
 * grades and reading typed marks. Recalculate_Row joins the first three: it rounds the scores,
 * adds them, grades the sum and gives an X when the total or the number is invalid. The grade
 * counts are shared state, so their test resets them before counting. Typed marks go through
 * Entry_Number, and text for which it has no value is refused both as a mark and as a percentage.
 */
#include "workspace/rules/grading.h"

#include "workspace/rules/mainmodule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// --- Grading a total ---------------------------------------------------------------------

struct TotalCase {
    double total;
    Result_Band band;
    const char* grade;
    const char* remarks;
    double GP;
    bool illegal;
};

// GoogleTest finds this function by its name and signature and uses it in failure messages, where
// the struct would otherwise appear as raw bytes.
void PrintTo(const TotalCase& c, std::ostream* os) { *os << "total " << c.total; }

class GradeScaleTest : public ::testing::TestWithParam<TotalCase> {};

TEST_P(GradeScaleTest, TotalGradesByItsBand)
{
    const TotalCase c = GetParam();
    // The total reaches the scale through a row whose exam alone carries it.
    const Recalculated_Row r = Recalculate_Row({0, 0, 0, c.total}, true);
    EXPECT_EQ(r.total, c.total);
    EXPECT_EQ(r.grading.band, c.band) << c.total;
    EXPECT_EQ(r.grade, QString::fromLatin1(c.grade)) << c.total;
    EXPECT_EQ(r.remarks, QString::fromLatin1(c.remarks)) << c.total;
    EXPECT_EQ(r.GP, c.GP) << c.total;
    EXPECT_EQ(r.invalid(), c.illegal) << c.total;
}

using B = Result_Band;
// The values sit on both sides of the limits 40, 45, 50, 60 and 70 and of the legal range 0 to
// 100, so a limit shifted by one fails a case.
INSTANTIATE_TEST_SUITE_P(
    BandEdges, GradeScaleTest,
    ::testing::Values(TotalCase{39, B::F, "F", "Fail", 0, false}, TotalCase{40, B::E, "E", "Pass", 1, false},
                      TotalCase{44, B::E, "E", "Pass", 1, false}, TotalCase{45, B::D, "D", "Pass", 2, false},
                      TotalCase{49, B::D, "D", "Pass", 2, false}, TotalCase{50, B::C, "C", "Pass", 3, false},
                      TotalCase{59, B::C, "C", "Pass", 3, false}, TotalCase{60, B::B, "B", "Pass", 4, false},
                      TotalCase{69, B::B, "B", "Pass", 4, false}, TotalCase{70, B::A, "A", "Pass", 5, false},
                      TotalCase{100, B::A, "A", "Pass", 5, false}, TotalCase{0, B::F, "F", "Fail", 0, false},
                      // An illegal total is an "X" with no point, whatever its band.
                      TotalCase{101, B::A, "X", "Ilegal", 0, true}, TotalCase{-1, B::F, "X", "Ilegal", 0, true}),
    [](const auto& info) {
        const double t = info.param.total;
        // Test names may hold letters, digits and underscores but no minus sign, so -1 becomes
        // minus1.
        return (t < 0 ? std::string("minus") : std::string()) + std::to_string(static_cast<int>(t < 0 ? -t : t));
    });

// --- One row: rounding and totals --------------------------------------------------------

TEST(RecalculateRow, ScoresRoundHalvesToEvenAndTotalsAreWhole)
{
    const Recalculated_Row r = Recalculate_Row({12.5, 13.5, 7.49, 20}, true);
    EXPECT_EQ(r.ca1, 12);
    EXPECT_EQ(r.ca2, 14);
    EXPECT_EQ(r.ca3, 7);
    EXPECT_EQ(r.exam, 20);
    EXPECT_EQ(r.ca, 33);
    EXPECT_EQ(r.total, 53);
    EXPECT_EQ(r.grade, QStringLiteral("C"));
    // Only the scores that rounding changed are written back.
    EXPECT_TRUE(r.ca1_changed);
    EXPECT_TRUE(r.ca2_changed);
    EXPECT_TRUE(r.ca3_changed);
    EXPECT_FALSE(r.exam_changed);
}

TEST(RecalculateRow, TotalIsGradedAfterRounding)
{
    // Unrounded, 19.5 + 19.5 is 39 (F); each rounds to 20, so the row totals 40 (E).
    EXPECT_EQ(Recalculate_Row({19.5, 0, 0, 19.5}, true).grade, QStringLiteral("E"));
    // 39.5 alone rounds to 40 and passes; 38.5 rounds to 38 and fails.
    EXPECT_EQ(Recalculate_Row({0, 0, 0, 39.5}, true).grade, QStringLiteral("E"));
    EXPECT_EQ(Recalculate_Row({0, 0, 0, 38.5}, true).grade, QStringLiteral("F"));
}

// The scores add up to 65, which is band B. A failed number changes the letter alone, while an
// illegal total also loses its points and gets other remarks.
TEST(RecalculateRow, FailedNumberIsMarkedXButKeepsItsBand)
{
    const Recalculated_Row r = Recalculate_Row({10, 10, 10, 35}, false);
    EXPECT_EQ(r.grade, QStringLiteral("X"));
    EXPECT_EQ(r.remarks, QStringLiteral("Pass"));
    EXPECT_EQ(r.GP, 4);
    EXPECT_EQ(r.grading.band, Result_Band::B);
    EXPECT_TRUE(r.number_failed);
    EXPECT_TRUE(r.invalid());
}

TEST(RecalculateRow, EmptyRowGradesAsF)
{
    const Recalculated_Row r = Recalculate_Row({}, true);
    EXPECT_EQ(r.grade, QStringLiteral("F"));
    EXPECT_EQ(r.remarks, QStringLiteral("Fail"));
    EXPECT_FALSE(r.invalid());
}

// This overload cleans the number before checking it. Backslashes become slashes, letters become
// capitals, outer blanks go, and UUG is corrected to UGG. A number that fails the check, such as
// 14/1350 with four digits after the slash, stays as stored and costs the grade letter but not the
// remarks.
TEST(RecalculateRow, WholeRowCleansAndChecksTheNumber)
{
    struct {
        const char* stored;
        const char* level;
        const char* cleaned;
        bool changed;
        const char* grade;  // with a total of 55
    } const cases[] = {
        {"uug\\ed\\19\\123", "300", "UGG/ED/19/123", true, "C"},
        {"14/13500", "NCE 2", "14/13500", false, "C"},
        {"14/1350", "NCE 2", "14/1350", false, "X"},
        {"UGG/EDU/19/123", "300", "UGG/EDU/19/123", false, "X"},
        {"XXX", "NCE 1", "XXX", false, "C"},
        {" 14/13500", "NCE 2", "14/13500", true, "C"},
    };
    for (const auto& c : cases) {
        const Recalculated_Row r =
            Recalculate_Row(QString::fromLatin1(c.stored), {10, 10, 5, 30}, QString::fromLatin1(c.level));
        EXPECT_EQ(r.student_no, QString::fromLatin1(c.cleaned)) << c.stored;
        EXPECT_EQ(r.student_no_changed, c.changed) << c.stored;
        EXPECT_EQ(r.grade, QString::fromLatin1(c.grade)) << c.stored;
        EXPECT_EQ(r.remarks, QStringLiteral("Pass")) << c.stored;
    }
}

// --- Duplicates and reserved numbers ------------------------------------------------------

TEST(DuplicateNo, OnlyExactRepeatsOfRealNumbersCount)
{
    struct {
        const char* number;
        const char* previous;
        bool duplicate;
    } const cases[] = {
        {"14/13500", "14/13500", true},  {"14/13500", "14/13501", false}, {"14/13500", "", false},
        {"", "", false},                 {"XXX", "XXX", false},           {"XX/", "XX/", false},
        {"UGG/", "UGG/", false},         {"ZZZ", "ZZZ", false},           {"ugg/ed/1", "UGG/ED/1", false},
        {"UGG/ED/1 ", "UGG/ED/1", false}, {"XXXX", "XXXX", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Is_Duplicate_No(QString::fromLatin1(c.number), QString::fromLatin1(c.previous)),
                  c.duplicate)
            << c.number << " after " << c.previous;
    EXPECT_EQ(Duplicate_Entry(QStringLiteral("14/13500")), QStringLiteral("14/13500   "));
}

TEST(EndRowNo, ComparedTrimmed)
{
    EXPECT_TRUE(Is_End_Row_No(QStringLiteral(" ZZZ ")));
    EXPECT_FALSE(Is_End_Row_No(QStringLiteral("zzz")));
    EXPECT_FALSE(Is_End_Row_No(QStringLiteral("ZZZZ")));
}

// --- Grade counts --------------------------------------------------------------------------

TEST(GradeCounts, EachBandRaisesItsOwnSharedCount)
{
    Reset_Shared_State();
    for (double total : {101.0, 75.0, 65.0, 55.0, 47.0, 42.0, 10.0, -3.0})
        Grade_Count(Result_Grade_Scale(total).band) += 1;
    EXPECT_EQ(Grade_Count_A, 2);
    EXPECT_EQ(Grade_Count_B, 1);
    EXPECT_EQ(Grade_Count_C, 1);
    EXPECT_EQ(Grade_Count_D, 1);
    EXPECT_EQ(Grade_Count_E, 1);
    EXPECT_EQ(Grade_Count_F, 2);
    EXPECT_EQ(Grade_Count_Total(), 8);
    EXPECT_EQ(Count_Text(Grade_Count_Total()), QStringLiteral("8"));
    Clear_Grade_Counts();
    EXPECT_EQ(Grade_Count_Total(), 0);
    EXPECT_EQ(Count_Text(0), QStringLiteral("0"));
}

// --- "Session for NCE" ---------------------------------------------------------------------

TEST(NCESessionNo, YearsBecomeTwoDigits)
{
    struct {
        const char* stored;
        const char* stored_after;  // nullptr: the row is left alone
    } const cases[] = {
        {"2012/345", "12/345"},   {"014/14000", "14/14000"}, {" 2009/12345 ", "09/12345"},
        {"09/12345 ", "09/12345"}, {"  13/00123 ", nullptr},  {"16/1", nullptr},
        {"17/2010/1", "17/10/1"},  {"2016/", "16/"},          {"", ""},
    };
    for (const auto& c : cases) {
        const std::optional<QString> n = NCE_Session_No(QString::fromLatin1(c.stored));
        if (!c.stored_after)
            EXPECT_FALSE(n.has_value()) << c.stored;
        else
            EXPECT_EQ(n.value_or(QStringLiteral("<left alone>")), QString::fromLatin1(c.stored_after)) << c.stored;
    }
}

// --- Marks and percentages -----------------------------------------------------------------

TEST(EntryNumber, WholeNumberAtOrBelowWithin16Bits)
{
    struct {
        const char* text;
        std::optional<int> number;
    } const cases[] = {
        {"7.9", 7},          {"-3", -3},         {"-2.5", -3},     {"", 0},          {"abc", 0},
        {" 1 2 ", 12},       {"5days", 5},       {"32767", 32767}, {"-32768", -32768},
        {"32768", std::nullopt}, {"-32768.5", std::nullopt}, {"99999999999999999999", std::nullopt},
        // Written with an exponent: refused even when the value would fit.
        {"1e3", std::nullopt}, {"2 D 2", std::nullopt}, {"5e-1", std::nullopt}, {"9e99999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Entry_Number(QString::fromLatin1(c.text)), c.number) << c.text;
}

// Zero and positive numbers get a blank where a negative number has its minus. Mark_Refused
// accepts such a " 7", so the rewritten text can be used again.
TEST(EntryNumber, BoxTextAfterLosingFocus)
{
    EXPECT_EQ(Entry_Number_Text(QStringLiteral("7.9")), QStringLiteral(" 7"));
    EXPECT_EQ(Entry_Number_Text(QStringLiteral("-3")), QStringLiteral("-3"));
    EXPECT_EQ(Entry_Number_Text(QStringLiteral("")), QStringLiteral(" 0"));
    // A number that cannot be held stays as typed, so the refusal can quote it.
    EXPECT_EQ(Entry_Number_Text(QStringLiteral("1e9")), QStringLiteral("1e9"));
}

// 0.9 goes down to 0 and abc reads as 0, so both are refused as marks. A percentage may be 0,
// which lets an empty box pass there.
TEST(EntryNumber, MarkOfZeroOrUnusableIsRefusedPercentageOfZeroIsNot)
{
    for (const char* t : {"0", "", "abc", "0.9", "1e2", "40000", "9e99999"})
        EXPECT_TRUE(Mark_Refused(QString::fromLatin1(t))) << t;
    for (const char* t : {"5", "-3", " 7"})
        EXPECT_FALSE(Mark_Refused(QString::fromLatin1(t))) << t;
    for (const char* t : {"0", "", "10", "-10"})
        EXPECT_FALSE(Percentage_Refused(QString::fromLatin1(t))) << t;
    for (const char* t : {"1e2", "40000"})
        EXPECT_TRUE(Percentage_Refused(QString::fromLatin1(t))) << t;
    EXPECT_EQ(Illegal_Addition_Prompt(QStringLiteral("1e9")),
              QStringLiteral("   CAN'T ADD  1e9   ILLEGAL SCORE TO ADD   "));
}

}  // namespace

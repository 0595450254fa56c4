#include "workspace/rules/newresult.h"
#include "workspace/rules/viewrules.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PadRecordNo, RightAlignsPositionsUpTo999InFourCharacters)
{
    struct Case {
        double n;
        const char* text;
    } cases[] = {
        {7, "   7"},   {1, "   1"},    {9, "   9"},    {10, "  10"},  {42, "  42"},  {99, "  99"},
        {100, " 100"}, {250, " 250"},  {999, " 999"},  {1200, " 1200"},
        // Positions that name no row keep the rule: -1 is "before -9 < n < 10", -12 is not.
        {0, "   0"},   {-1, "  -1"},   {-9, "-9"},     {-12, "-12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pad_Record_No(c.n), QLatin1String(c.text)) << c.n;
}

TEST(ResultViewLayout, PlacesTheGridRightOfCentreWithItsPanelsBesideIt)
{
    // A screen of 1920 x 1080 pixels at 96 dpi.
    const View_Layout l = Result_View_Layout(28800, 16200, 2175, 855, 2655, 1935, 22710);
    EXPECT_EQ(l.grid, QRectF(9650, 450, 10000, 12960));
    EXPECT_EQ(l.frame, QRectF(7425, 450, 2175, 12960));
    EXPECT_EQ(l.closeTop, 11955);
    EXPECT_EQ(l.finder, QRectF(19660, 450 + 12960 - 1935, 2655, 1935));
    EXPECT_EQ(l.finder.bottom(), l.grid.bottom());

    // Eight tenths of an odd height lose their fraction.
    EXPECT_EQ(Result_View_Layout(12000, 9001, 2175, 855, 2655, 1935, 5910).grid.height(), 7200);
}

TEST(ResultViewLayout, KeepsClearOfTheLogoWhereTheScreenIsNarrow)
{
    // Screen widths in pixels at 96 dpi; the logo column is 6090 twips wide at the right.
    for (const int pixels : {1366, 1440, 1536, 1600}) {
        SCOPED_TRACE(pixels);
        const double width = pixels * 15.0, logoLeft = width - 6090;
        const View_Layout l = Result_View_Layout(width, 768 * 15.0, 2175, 855, 2655, 1935, logoLeft);
        EXPECT_LE(l.grid.right(), logoLeft - Logo_Clearance);
        EXPECT_GE(l.frame.left(), 0);
        EXPECT_EQ(l.frame.right() + 50, l.grid.left());
        EXPECT_EQ(l.finder.left(), l.grid.right() + 10);
        // Where there is room the grid keeps its place right of the middle.
        EXPECT_EQ(l.grid.left(), std::min((width - 9500) / 2, logoLeft - Logo_Clearance - 10000));
    }
    // 1366 pixels: the grid ends before the banner instead of 72 pixels into it.
    EXPECT_EQ(Result_View_Layout(20490, 11520, 2175, 855, 2655, 1935, 14400).grid.left(), 4280);
    // A screen too narrow for both never pushes the grid right, nor its panel off the screen.
    EXPECT_EQ(Result_View_Layout(19200, 10800, 2175, 855, 2655, 1935, 13110).grid.left(), 2990);
    EXPECT_EQ(Result_View_Layout(12000, 9000, 2175, 855, 2655, 1935, 5910).grid.left(), 1250);
}

TEST(NewResultSessions, RunFrom2013ToTheSessionBeginningThisYear)
{
    struct Case {
        int year;
        int count;
        const char* last;
    } cases[] = {
        // Never ending before 2025/2026, as the first lists did.
        {2013, 13, "2025/2026"},
        {2024, 13, "2025/2026"},
        {2025, 13, "2025/2026"},
        // Later years need their own session, or no result of theirs could be started.
        {2026, 14, "2026/2027"},
        {2031, 19, "2031/2032"},
    };
    for (const Case& c : cases) {
        const QStringList s = New_Result_Sessions(c.year);
        ASSERT_EQ(s.size(), c.count) << c.year;
        EXPECT_EQ(s.first(), QStringLiteral("2013/2014"));
        EXPECT_EQ(s.last(), QLatin1String(c.last)) << c.year;
        EXPECT_TRUE(s.contains(QLatin1String(New_Result_Default_Session)));
    }
}

}  // namespace

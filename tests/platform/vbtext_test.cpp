/*
 * Pins down the text and number functions of vb by tables of inputs and results, with most weight
 * on the edges: malformed numbers, exact halves, blanks, and positions outside the text.
 */
#include "platform/core/vbtext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Val, ReadsTheLeadingNumber)
{
    // Reading stops at the first character that cannot continue the number, and with no number at
    // all the value is 0. Blanks between digits are skipped, so "1 2" is 12; d marks an exponent
    // like e, and an e without digits is ignored.
    const std::pair<const char*, double> cases[] = {
        {"", 0},     {"abc", 0},   {" 12", 12},   {"1 2", 12},      {"12abc", 12},
        {"-3.5", -3.5}, {"+4", 4}, {".5", 0.5},   {"1.2.3", 1.2},   {"1e2", 100},
        {"1d2", 100}, {"12e", 12}, {"2024/2025", 2024}, {"--1", 0}, {"0012", 12},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(text)), value) << text;
}

TEST(Val, OverflowingExponentIsInfiniteNotACrash)
{
    EXPECT_TRUE(std::isinf(vb::Val(QStringLiteral("9e99999"))));
    // Infinity still compares as larger than any bound, so a check against a maximum of 100
    // catches such an entry.
    EXPECT_GT(vb::Val(QStringLiteral("9e99999")), 100.0);
    EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral("1e-99999")), 0.0);
}

// The blank stands in the place of the minus sign.
TEST(Str, LeadingBlankForNonNegative)
{
    EXPECT_EQ(vb::Str(3), QStringLiteral(" 3"));
    EXPECT_EQ(vb::Str(0), QStringLiteral(" 0"));
    EXPECT_EQ(vb::Str(-25), QStringLiteral("-25"));
    EXPECT_EQ(vb::Str(2.5), QStringLiteral(" 2.5"));
}

TEST(RoundEven, HalvesGoToTheEvenNeighbour)
{
    // The halves here are exact in binary, so they are true ties: 12.5 goes down to 12 and 13.5 up
    // to 14.
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {12.5, 12}, {13.5, 14},
                                               {7.49, 7}, {-2.5, -2}, {-3.5, -4}, {44.5, 44}};
    for (const auto& [in, out] : cases)
        EXPECT_DOUBLE_EQ(vb::Round_Even(in), out) << in;
}

TEST(Trim, OnlyBlanksAreTrimmed)
{
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(vb::Trim(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(vb::Trim(QStringLiteral("   ")), QString());
}

TEST(Format, DisplayPatterns)
{
    // A # shows no digit for a zero, so 0 gives an empty text, yet the point of the pattern stays
    // even with nothing after it: "3.".
    EXPECT_EQ(vb::Format(0, QStringLiteral("###")), QString());
    EXPECT_EQ(vb::Format(45, QStringLiteral("###")), QStringLiteral("45"));
    EXPECT_EQ(vb::Format(0.46, QStringLiteral("#0.#")), QStringLiteral("0.5"));
    EXPECT_EQ(vb::Format(3, QStringLiteral("#0.#")), QStringLiteral("3."));
    EXPECT_EQ(vb::Format(2.345, QStringLiteral("0.00")), QStringLiteral("2.35"));
}

TEST(Substrings, NeverReadOutsideTheText)
{
    EXPECT_EQ(vb::Right(QStringLiteral("abc"), 13), QStringLiteral("abc"));
    EXPECT_EQ(vb::Left(QStringLiteral("abc"), 9), QStringLiteral("abc"));
    EXPECT_EQ(vb::Mid(QStringLiteral("abc"), 5, 2), QString());
    // Positions count from 1, so 2 is the b.
    EXPECT_EQ(vb::Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(vb::Left(QStringLiteral("abc"), -1), QString());
}

}  // namespace

// Stricter than Val: the whole text must be a number, so "12a" and "1 2" fail although Val reads
// 12 from both. Blanks around it are allowed.
TEST(IsNumeric, OnlyPlainDecimalNumbers)
{
    const std::pair<const char*, bool> cases[] = {
        {"12", true},  {" 12 ", true}, {"-1.5", true}, {".5", true}, {"3.", true}, {"1e3", true},
        {"", false},   {"inf", false}, {"nan", false}, {"0x1F", false}, {"1 2", false}, {"12a", false},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(vb::IsNumeric(QString::fromLatin1(text)), ok) << text;
}

#include "workspace/rules/studentno.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* in;
    const char* out;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.in << '"'; }

class CleanStudentNo : public ::testing::TestWithParam<TextCase> {};

TEST_P(CleanStudentNo, GivesTheStoredForm)
{
    EXPECT_EQ(Clean_Student_No(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CleanStudentNo,
    ::testing::Values(
        TextCase{" 14/ 13500 ", "14/13500"},            // blanks go; the serial keeps its prefix
        TextCase{"o9/1o5oo", "12/10500"},               // O as 0, then the prefix from the serial
        TextCase{"14/10938", "12/10938"},               // a wrong prefix is corrected
        TextCase{"uug\\ed\\19\\123", "UGG/ED/19/123"},  // backslashes and a misspelt UGG
        TextCase{"UGG.ED.19.123", "UGG/ED/19/123"},     // dots in a U number become slashes
        TextCase{"ugu/ed/19/123", "UGG/ED/19/123"},
        TextCase{"guu/ed/19/123", "UGG/ED/19/123"},
        TextCase{"14.13500", "14.13500"},               // no U: the dot stays, no "/" third: no fix
        TextCase{"UGG/BIO/19/123", "UGG/B10/19/123"},   // O and I become digits everywhere
        TextCase{"14///13500", "14//13500"},            // one pass: three slashes leave two
        TextCase{"14//13500", "14/13500"},              // ... and two leave one, then 8 characters
        TextCase{"14`/135`00", "14/13500"},             // backticks go
        TextCase{"xxx", "XXX"},
        TextCase{"", ""},
        TextCase{"   ", ""},
        TextCase{"AB/CDEFG", "AB/CDEFG"},
        // Upper case outside ASCII: a dotless i is an I, so a 1; "ß" is "SS", and the length changes.
        TextCase{"\u0131\u0131/1", "11/1"},
        TextCase{"\u00df/1", "SS/1"},
        TextCase{"14/\u00e9ta\u00df", "14/\u00c9TASS"}));

class FixMatricYear : public ::testing::TestWithParam<TextCase> {};

TEST_P(FixMatricYear, SetsThePrefixOfTheSerialsYear)
{
    EXPECT_EQ(Fix_Matric_Year(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixMatricYear,
    ::testing::Values(
        // The edges of the table, both sides of a few joins.
        TextCase{"99/10000", "12/10000"}, TextCase{"14/10938", "12/10938"}, TextCase{"14/10939", "13/10939"},
        TextCase{"12/13270", "14/13270"}, TextCase{"12/21000", "16/21000"}, TextCase{"12/21001", "17/21001"},
        TextCase{"12/25900", "19/25900"}, TextCase{"12/25901", "20/25901"}, TextCase{"14/28060", "24/28060"},
        // Outside every range.
        TextCase{"14/28061", "14/28061"}, TextCase{"14/09999", "14/09999"},
        // Serials read as numbers from their start.
        TextCase{"AB/CDEFG", "AB/CDEFG"},  // no digits: 0
        TextCase{"14/1 500", "14/1 500"},  // blanks skipped: 1500
        TextCase{"14/135AB", "14/135AB"},  // 135
        TextCase{"14/1.4e4", "14/1.4e4"},  // 14000, but the serial keeps its text: "14/" prefix
        TextCase{"99/1.4e4", "14/1.4e4"},
        TextCase{"14/1e999", "14/1e999"},  // infinite: no range
        TextCase{"14/-1e99", "14/-1e99"},
        // Not the shape the rule knows.
        TextCase{"14-13500", "14-13500"}, TextCase{"14/1350", "14/1350"}, TextCase{"14/135000", "14/135000"},
        TextCase{"", ""}, TextCase{"/", "/"}));

struct CheckCase {
    const char* number;
    const char* level;
    bool ok;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << '"' << c.number << "\" under \"" << c.level << '"'; }

class StudentNoChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(StudentNoChecks, TellsAWellFormedNumber)
{
    const CheckCase c = GetParam();
    EXPECT_EQ(Student_No_Checks(QString::fromUtf8(c.number), QString::fromUtf8(c.level)), c.ok);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StudentNoChecks,
    ::testing::Values(
        // NCE levels want year-serial numbers of exactly 8 characters.
        CheckCase{"14/13500", "NCE 2", true}, CheckCase{"14/1350", "NCE 2", false},
        CheckCase{"141/3500", "NCE 2", false}, CheckCase{"UGG/ED/19/123", "NCE 2", false},
        CheckCase{"XXX", "NCE 2", true}, CheckCase{"ZZZ", "NCE 2", true}, CheckCase{"", "NCE 2", false},
        CheckCase{"14", "NCE 1", false}, CheckCase{"1", "NCE 1", false},
        // Pre-NCE only needs the slash in third place.
        CheckCase{"14/1350", "Pre-NCE", true}, CheckCase{"141/350", "Pre-NCE", false},
        CheckCase{"14/", "Pre-NCE", true},
        // Other levels check only university numbers.
        CheckCase{"14/1350", "300", true}, CheckCase{"UGG/ED/19/123", "300", true},
        CheckCase{"UGG/ED/019/123", "300", true}, CheckCase{"UGG/EDU/19/123", "300", false},
        CheckCase{"UGG/ED/19/1234", "300", false}, CheckCase{"U12345", "300", false},
        CheckCase{"U", "300", false}, CheckCase{"UGG/ED/1/", "300", false},
        CheckCase{"", "300", true}, CheckCase{"XXX", "PGDE", true},
        // Level texts are compared case-sensitively.
        CheckCase{"14/1350", "nce 1", true}, CheckCase{"14/1350", "pre-NCE", false},
        // A U number under an NCE level must pass both rules: this one passes the first only.
        CheckCase{"U1/ED/19/123", "Pre-NCE", false}));

}  // namespace

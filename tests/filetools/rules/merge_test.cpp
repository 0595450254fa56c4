/*
 * Checks the rules for merging one course result into another: whether two headers belong
 * together, what a refusal says, which row each incoming row lands on, how rows are read from a
 * result file and how candidate files are ordered. Most tests call a function without shared
 * state, usually over a table of cases whose failures print the case. Only the reading test needs
 * files, so it alone uses the fixture with a home folder. It writes a result, closes the database
 * and then reads the rows back through the function under test.
 */
#include "filetools/rules/merge.h"

#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "support/qt_print.h"
#include "support/result_fixture.h"
#include "support/temp_home.h"
#include "workspace/rules/filerules.h"

#include <gtest/gtest.h>

namespace {

// Blanks are dropped before the code is cut to six characters: "EDU 121B" becomes "EDU121B" and
// then "EDU121", which equals "EDU 121" without its blank. Cutting first would leave only "EDU
// 12", and EDU 121 would then match EDU 122. Session and unit also lose their blanks but are
// compared at full length.
TEST(MergeHeaderCheck, FirstSixCharactersOfTheCodeSessionAndUnitWithoutBlanks)
{
    struct Case {
        Merge_Header picked, open;
        bool match;
    } cases[] = {
        {{"EDU 121B", "2024/2025", "3"}, {"EDU 121", "2024/2025", "3"}, true},
        {{"EDU 122", "2024/2025", "3"}, {"EDU 121", "2024/2025", "3"}, false},
        {{"EDU121", "2024/2025", "3"}, {"EDU 121", "2024/2025", "3"}, true},
        // Exact and case-sensitive.
        {{"edu 121", "2024/2025", "3"}, {"EDU 121", "2024/2025", "3"}, false},
        // Only six characters count, so the seventh may differ.
        {{"GSE1012", "2024/2025", "2"}, {"GSE1019", "2024/2025", "2"}, true},
        // A shorter code compares whole.
        {{"AB", "2024/2025", "3"}, {"ABC", "2024/2025", "3"}, false},
        {{"AB", "2024/2025", "3"}, {"A B", "2024/2025", "3"}, true},
        {{"EDU 121", "2024 / 2025", "3"}, {"EDU 121", "2024/2025", "3"}, true},
        {{"EDU 121", "2023/2024", "3"}, {"EDU 121", "2024/2025", "3"}, false},
        {{"EDU 121", "2024/2025", " 3"}, {"EDU 121", "2024/2025", "3"}, true},
        {{"EDU 121", "2024/2025", "2"}, {"EDU 121", "2024/2025", "3"}, false},
        // A preview that read nothing goes only with an open result as empty.
        {{"", "", ""}, {"EDU 121", "2024/2025", "3"}, false},
        {{"", "", ""}, {"", "", ""}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Merge_Headers_Match(c.picked, c.open), c.match)
            << c.picked.code.toStdString() << " (" << c.picked.session.toStdString() << "):" << c.picked.unit.toStdString()
            << " with " << c.open.code.toStdString() << " (" << c.open.session.toStdString()
            << "):" << c.open.unit.toStdString();
}

// The message upper-cases the code but keeps its inner blank, unlike the comparison, so "Edu 122"
// is shown as "EDU 122". The unit " 3 " loses its outer blanks. The title ends in a colon and a
// blank, which belong to the expected text.
TEST(MergeHeaderCheck, RefusalNamesBothCoursesInUpperCase)
{
    const Merge_Header picked{"Edu 122", "2024/2025", " 3 "};
    const Merge_Header open{"EDU 121", "2024/2025", "3"};
    EXPECT_EQ(Merge_Mismatch_Title(), "COURSE CODE OR SESSION OR UNIT MISMATCH: ");
    EXPECT_EQ(Merge_Mismatch_Prompt(picked, open),
              "YOU WANT TO MERGE: EDU 122 (2024/2025):3  WITH:  EDU 121 (2024/2025):3. THE COURSE CODE OR SESSION OR "
              "UNIT APPEARS TO BE DIFFERENT !");
}

TEST(MergePlan, EachRowLandsOnTheFirstRowOfItsNumberOrOnOneAddedForIt)
{
    struct Case {
        const char* what;
        QStringList open, other;
        // One entry for each row of other, in its order: an index into the open rows followed by
        // the added ones, or -1 for a row that is left out. With three open rows the first added
        // row has index 3.
        QList<int> target;
        // Counts new rows, not incoming rows without a match: "C" twice in the first case gives
        // two targets of 3 but only one added row.
        int added;
    } cases[] = {
        {"found, added, and a number twice in the other result lands twice on one row",
         {"A", "B", "XXX"}, {"B", "C", "C", "A"}, {1, 3, 3, 0}, 1},
        {"a number twice in the open result: only its first row", {"A", "A", "B"}, {"A"}, {0}, 0},
        {"several empty rows land on the first one of the open result", {"XXX", "XXX"}, {"XXX", "XXX", "XXX"},
         {0, 0, 0}, 0},
        {"... or on one added for them", {"A"}, {"XXX", "XXX"}, {1, 1}, 1},
        {"letter case aside, as the file compares", {"u/15/1", "B"}, {"U/15/1"}, {0}, 0},
        {"an apostrophe is part of the number", {"O'NEIL", "ONEIL"}, {"ONEIL", "O'NEIL"}, {1, 0}, 0},
        {"the recalculation's end row is no student", {"A", "ZZZ"}, {"ZZZ", "A", " ZZZ"}, {-1, 0, -1}, 0},
        {"a row without a number is never found", {QString(), "A"}, {""}, {2}, 1},
        {"nothing to merge", {"A"}, {}, {}, 0},
        {"into an empty result", {}, {"B", "A", "B"}, {0, 1, 0}, 2},
    };
    for (const Case& c : cases) {
        const Merge_Plan plan = Plan_Merge(c.open, c.other);
        EXPECT_EQ(plan.target, c.target) << c.what;
        EXPECT_EQ(plan.added, c.added) << c.what;
    }
}

// Gives the reading test a suite name of its own on top of the shared home fixture.
class MergeRowsTest : public HomeTest {};

TEST_F(MergeRowsTest, ReadsByNumberThenSerialAndRefusesAFileThatIsNoResult)
{
    const QString path = home.file("other/EDU121B2024-2025.Rst");
    ASSERT_TRUE(writeResult(path));
    {
        // The inner block closes the database before the file is read, so the reader opens a
        // finished file and not one still held by this connection.
        Database db;
        ASSERT_TRUE(db.open(path));
        // sn decides between two rows of one number, whatever order they were stored in.
        for (const QVariantList& r : {QVariantList{2, "B", 1, 2, 3, 40}, QVariantList{1, "B", 0, 0, 0, 0},
                                      QVariantList{3, "A", 5, 5, 5, 50}})
            ASSERT_TRUE(db.exec("insert into Result_data (sn, student_no, ca1, ca2, ca3, exam) values (?,?,?,?,?,?)", r));
    }
    QList<Merge_Row> rows;
    ASSERT_TRUE(Read_Merge_Rows(path, &rows));
    ASSERT_EQ(rows.size(), 3);
    // Each row is flattened to one string, so a single comparison covers the order and all the
    // values, and a failure prints the complete rows.
    QStringList seen;
    for (const Merge_Row& r : rows)
        seen << QStringLiteral("%1 %2 %3 %4 %5").arg(r.number, r.ca1.toString(), r.ca2.toString(), r.ca3.toString(),
                                                     r.exam.toString());
    // The two "B" rows were inserted with sn 2 before sn 1, and "A" last with sn 3. Number order
    // puts "A" first in spite of its higher serial, and sn then puts the zero row before the one
    // with marks.
    EXPECT_EQ(seen, QStringList({"A 5 5 5 50", "B 0 0 0 0", "B 1 2 3 40"}));

    // The extension alone does not make a result: this file has the right ending but plain text
    // inside, so the read must return false and give a reason.
    writeFile(home.file("other/NOTES.Rst"), "not a database");
    QString why;
    EXPECT_FALSE(Read_Merge_Rows(home.file("other/NOTES.Rst"), &rows, &why));
    EXPECT_FALSE(why.isEmpty());
}

// The expected orders follow from a key made of the last 13 characters, the length of
// "2024-2025.Rst". EDU1112013-2014.Rst thus has the key "2013-2014.Rst" and comes before every
// 2024 name, whatever its course code.
TEST(MergeListOrder, OldestSessionFirstThenByName)
{
    struct Case {
        QStringList given, listed;
    } cases[] = {
        {{"GSE1012024-2025.Rst", "EDU1112013-2014.Rst", "EDU1112024-2025.Rst", "GSE1012013-2014.Rst"},
         {"EDU1112013-2014.Rst", "GSE1012013-2014.Rst", "EDU1112024-2025.Rst", "GSE1012024-2025.Rst"}},
        // A name of 13 characters or fewer is its own key; letters come after the sessions' digits.
        {{"ABC.Rst", "EDU1112024-2025.Rst"}, {"EDU1112024-2025.Rst", "ABC.Rst"}},
        // Characters compare by their codes: upper-case first, so ".RST" before the ".Rst" names
        // of its session, and within a key the whole name decides.
        {{"edu1112024-2025.Rst", "X2024-2025.RST", "EDU1112024-2025.Rst"},
         {"X2024-2025.RST", "EDU1112024-2025.Rst", "edu1112024-2025.Rst"}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Session_Order_Sort_Ascending(c.given), c.listed);
}

}  // namespace

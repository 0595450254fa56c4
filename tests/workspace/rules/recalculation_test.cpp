#include "workspace/rules/recalculation.h"

#include "../../platform/result_fixture.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* number;
    double ca1 = 0, ca2 = 0, ca3 = 0, exam = 0;
};

class RecalculationWalk : public HomeTest {
protected:
    void make(std::initializer_list<Row> rows)
    {
        path = home.file(QStringLiteral("Zararo/2024_2025/EDU1112024-2025.Rst"));
        fixture::makeResult(path, {});
        Database db;
        ASSERT_TRUE(db.open(path));
        double sn = 90;  // stored serials out of order: the walk numbers by the loaded order
        for (const Row& r : rows)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (sn, student_no, ca1, ca2, ca3, exam) "
                                               "values (?, ?, ?, ?, ?, ?)"),
                                {sn--, QString::fromUtf8(r.number), r.ca1, r.ca2, r.ca3, r.exam}))
                << db.lastError().toStdString();
        fixture::bind(dc, path);
        Course_Level = QStringLiteral("NCE 1");
        Clear_Grade_Counts();
        Duplicate_Numbers.clear();
    }
    QStringList column(const QString& name) { return fixture::onDisk(path, name); }

    QString path;
    DataControl dc;
};

TEST_F(RecalculationWalk, EveryRowIsCleanedGradedNumberedAndStored)
{
    make({{"14/13500", 12.5, 13.5, 7.49, 40},  // 12 + 14 + 7 + 40 = 73: A
          {" 15/ 16000", 0, 0, 0, 39},         // cleaned; F
          {"14/1350", 10, 10, 10, 30},         // a number too short for NCE: X, keeps band B's point
          {"13/11000", 0, 0, 0, 101}});        // illegal total: X, point 0
    Grading_Error = false;
    const Recalc_Walk walk = Recalculate_Rows(dc.Recordset(), Course_Level);
    ASSERT_TRUE(walk.stored) << walk.error.toStdString();
    EXPECT_EQ(walk.rowsStored, 4);

    // By rid: the order the rows were written; sn follows the loaded order (student_no, where
    // the blank in front of " 15/ 16000" still sorts it first).
    EXPECT_EQ(column("student_no"), (QStringList{"14/13500", "15/16000", "14/1350", "13/11000"}));
    EXPECT_EQ(column("sn"), (QStringList{"4", "1", "3", "2"}));
    EXPECT_EQ(column("ca1"), (QStringList{"12", "0", "10", "0"}));
    EXPECT_EQ(column("ca2"), (QStringList{"14", "0", "10", "0"}));
    EXPECT_EQ(column("ca3"), (QStringList{"7", "0", "10", "0"}));
    EXPECT_EQ(column("ca"), (QStringList{"33", "0", "30", "0"}));
    EXPECT_EQ(column("total"), (QStringList{"73", "39", "60", "101"}));
    EXPECT_EQ(column("grade"), (QStringList{"A", "F", "X", "X"}));
    EXPECT_EQ(column("remarks"), (QStringList{"Pass", "Fail", "Pass", "Ilegal"}));
    EXPECT_EQ(column("GP"), (QStringList{"5", "0", "4", "0"}));
    EXPECT_TRUE(Grading_Error);
    // A row graded "X" counts in no grade.
    EXPECT_EQ(Grade_Count_A, 1);
    EXPECT_EQ(Grade_Count_B, 0);
    EXPECT_EQ(Grade_Count_F, 1);
    EXPECT_EQ(Grade_Count_Total(), 2);
    EXPECT_EQ(walk.uncounted, 2);
    EXPECT_TRUE(walk.First_Duplicate_No.isEmpty());
}

TEST_F(RecalculationWalk, RepeatedNumbersAreReportedOncePerRepeat)
{
    make({{"14/13500"}, {"14/13500"}, {"14/13500"}, {"XXX"}, {"XXX"}, {"ZZZ"}, {"ZZZ"}, {"UGG/"}, {"UGG/"}});
    QStringList reported;
    Recalc_Hooks hooks;
    hooks.duplicate = [&](const QString& no) {
        // The duplicate is the current row when the window is told.
        reported << no + QStringLiteral("@") + dc.Recordset().value(QStringLiteral("sn")).toString();
    };
    const Recalc_Walk walk = Recalculate_Rows(dc.Recordset(), Course_Level, hooks);
    ASSERT_TRUE(walk.stored);
    EXPECT_EQ(reported, (QStringList{"14/13500@2", "14/13500@3"}));
    EXPECT_EQ(Duplicate_Numbers, QStringLiteral("14/13500   14/13500   "));
    EXPECT_EQ(walk.First_Duplicate_No, QStringLiteral("14/13500"));
}

TEST_F(RecalculationWalk, TrailingEndRowsAllGoEachTakingItsOwnCount)
{
    // Eight end rows of older runs, one of them with a score of 75 (counted as A).
    make({{"14/13500", 0, 0, 0, 50}, {"ZZZ"}, {"ZZZ"}, {"ZZZ", 0, 0, 0, 75}, {"ZZZ"}, {"ZZZ"}, {"zzz"}, {"ZZZ"},
          {"ZZZ "}});
    Recordset& rs = dc.Recordset();
    const Recalc_Walk walk = Recalculate_Rows(rs, Course_Level);
    ASSERT_TRUE(walk.stored);
    EXPECT_TRUE(Duplicate_Numbers.isEmpty());
    EXPECT_EQ(Grade_Count_A, 1);
    EXPECT_EQ(Grade_Count_F, 7);

    const End_Row_Removal removal = Remove_End_Rows(rs, 0, walk.endRowBands);
    ASSERT_TRUE(removal.ok) << removal.error.toStdString();
    EXPECT_EQ(removal.removed, 8);
    EXPECT_EQ(column("student_no"), (QStringList{"14/13500"}));
    EXPECT_EQ(Grade_Count_A, 0);
    EXPECT_EQ(Grade_Count_F, 0);
    EXPECT_EQ(Grade_Count_Total(), 1);
}

TEST_F(RecalculationWalk, ThisRunsEndRowGoesWhereverItSorts)
{
    // A number sorting after "ZZZ" keeps the end rows off the end of the order: the one this
    // run appended goes all the same, an older one stays where it stands.
    make({{"14/13500", 0, 0, 0, 50}, {"ZZZ"}, {"ZZZZ/1", 0, 0, 0, 45}});
    Recordset& rs = dc.Recordset();
    ASSERT_TRUE(rs.AddNew());
    rs.setValue(QStringLiteral("student_no"), QStringLiteral("ZZZ"));
    ASSERT_TRUE(rs.Update());
    const qint64 appended = rs.value(QStringLiteral("rid")).toLongLong();
    ASSERT_TRUE(dc.Refresh());

    const Recalc_Walk walk = Recalculate_Rows(rs, Course_Level);
    ASSERT_TRUE(walk.stored);
    EXPECT_EQ(Grade_Count_F, 2);
    const End_Row_Removal removal = Remove_End_Rows(rs, appended, walk.endRowBands);
    ASSERT_TRUE(removal.ok) << removal.error.toStdString();
    EXPECT_EQ(removal.removed, 1);
    EXPECT_EQ(fixture::numbers(rs), (QStringList{"14/13500", "ZZZ", "ZZZZ/1"}));
    EXPECT_EQ(column("rid"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Grade_Count_F, 1);
    // ZZZZ/1 fails the number checks: graded "X", it counts in no grade.
    EXPECT_EQ(Grade_Count_Total(), 2);
    EXPECT_EQ(walk.uncounted, 1);
}

TEST_F(RecalculationWalk, WalkStopsAtTheFirstRowTheFileRefuses)
{
    make({{"14/13500", 0, 0, 0, 50}, {"14/13501", 0, 0, 0, 60}, {"14/13502", 0, 0, 0, 70}});
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec(QStringLiteral("create trigger refuse before update on Result_data "
                                           "when new.student_no = '14/13501' begin select raise(abort, 'refused'); end")));
    }
    const Recalc_Walk walk = Recalculate_Rows(dc.Recordset(), Course_Level);
    EXPECT_FALSE(walk.stored);
    EXPECT_TRUE(walk.error.contains(QStringLiteral("refused"))) << walk.error.toStdString();
    EXPECT_EQ(walk.rowsStored, 1);
    // The refused row is counted (as the walk had graded it) and no pending change is left.
    EXPECT_EQ(Grade_Count_Total(), 2);
    EXPECT_EQ(dc.Recordset().EditMode(), adEditNone);
    EXPECT_EQ(column("grade"), (QStringList{"C", " ", " "}));
}

}  // namespace

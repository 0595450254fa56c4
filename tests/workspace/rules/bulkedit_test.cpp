/*
 * Tests the rules behind bulk changes to scores: which column a list item stands for, the SQL that
 * adds a percentage or a constant, and how many empty rows a typed count asks for. The Add
 * functions return an optional statement with its values and don't touch a database themselves, so
 * AddToColumn runs them on a small Result_data table and reads the columns back. The plain tests
 * need no file.
 */
#include "workspace/rules/bulkedit.h"

#include "platform/core/database.h"
#include "support/temp_home.h"
#include "workspace/resultfile/resultfile.h"

#include <gtest/gtest.h>

namespace {

TEST(ScoreColumn, ListItemsNameTheirColumns)
{
    const struct {
        const char* item;
        const char* column;
    } cases[] = {
        {"Ca1 (Test1)", "ca1"}, {"Ca2 (Test2)", "ca2"}, {"Ca3 (Test3)", "ca3"}, {"Exam (Exam)", "exam"},
        {"CA  TOTAL", "ca"},    {"EXAM", "exam"},       {"  Ca1 (Test1)", "ca1"},
        // Anything else names no column, so nothing of its text reaches a statement.
        {"", ""}, {"sn", ""}, {"ca1;drop table Result_data", ""}, {"Total", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Score_Column(QString::fromLatin1(c.item)), QLatin1String(c.column)) << c.item;
    // Whatever the two lists offer must lead to a column, or a choice the user can make would have
    // no effect.
    for (const QString& item : Add_Target_Items())
        EXPECT_FALSE(Score_Column(item).isEmpty()) << item.toStdString();
    for (const QString& item : Add_Source_Items())
        EXPECT_FALSE(Score_Column(item).isEmpty()) << item.toStdString();
}

// Holds an open database with two students: ca1 15 and 7, ca2 2 for both, ca 17 and 9, exam 40 for
// both. The expected numbers in the tests follow from these.
class AddToColumn : public HomeTest {
protected:
    void SetUp() override
    {
        path = home.file(QStringLiteral("r.Rst"));
        ASSERT_TRUE(Database::create(path));
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec(Result_data_Table_Text()));
        for (double ca1 : {15.0, 7.0})
            ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (ca1, ca2, ca, exam) values (?, 2, ?, 40)"),
                                {ca1, ca1 + 2}));
    }
    QList<double> column(const QString& name)
    {
        Database::Rows rows;
        EXPECT_TRUE(db.query(QStringLiteral("select %1 from Result_data order by rid").arg(name), {}, &rows));
        QList<double> out;
        for (const auto& r : rows.rows)
            out << r.first().toDouble();
        return out;
    }
    // Checks the optional before using it, so a refused update is reported as a failure instead of
    // being dereferenced while empty.
    void run(const std::optional<Column_Update>& u)
    {
        ASSERT_TRUE(u.has_value());
        ASSERT_TRUE(db.exec(u->sql, u->values)) << db.lastError().toStdString();
    }
    QString path;
    Database db;
};

TEST_F(AddToColumn, PercentageAddsItsRealShare)
{
    // 10 percent of CA (17 and 9) is 1.7 and 0.9, not the 0 that whole-number division gives.
    run(Add_Percentage_Update(QStringLiteral("Exam (Exam)"), QStringLiteral("CA  TOTAL"), 10));
    // 40 + 1.7 and 40 + 0.9, compared exactly.
    EXPECT_EQ(column(QStringLiteral("exam")), (QList<double>{41.7, 40.9}));
    // 50 percent of TEST1 added to TEST1 itself.
    run(Add_Percentage_Update(QStringLiteral("Ca1 (Test1)"), QStringLiteral("Ca1 (Test1)"), 50));
    // The share is taken from the value before the change: 15 + 7.5 and 7 + 3.5.
    EXPECT_EQ(column(QStringLiteral("ca1")), (QList<double>{22.5, 10.5}));
    // ca and total wait for the recalculation.
    EXPECT_EQ(column(QStringLiteral("ca")), (QList<double>{17, 9}));
}

TEST_F(AddToColumn, ConstantMarkAddsOrSubtracts)
{
    run(Add_Constant_Update(QStringLiteral("Ca2 (Test2)"), 5));
    EXPECT_EQ(column(QStringLiteral("ca2")), (QList<double>{7, 7}));
    run(Add_Constant_Update(QStringLiteral("Exam (Exam)"), -3));
    EXPECT_EQ(column(QStringLiteral("exam")), (QList<double>{37, 37}));
    // Without a target or a source column there is no statement to run, so the result is empty.
    EXPECT_FALSE(Add_Constant_Update(QString(), 5).has_value());
    EXPECT_FALSE(Add_Percentage_Update(QStringLiteral("Exam (Exam)"), QString(), 5).has_value());
}

TEST(EmptyRows, CountBoxAndRowsAppended)
{
    // The text and the row count are worked out separately from what was typed: "0" is shown as 1
    // but asks for 0 rows. Halves go to the even number, so 2.5 gives 2 and 3.5 gives 4. 99 is
    // accepted and 100 refused.
    const struct {
        const char* typed;
        const char* shown;  // after the box loses the focus
        int rows;           // -1: refused
    } cases[] = {
        {"1", "1", 1},    {"2.5", "2.5", 2}, {"3.5", "3.5", 4}, {"0", "1", 0},   {"-4", "1", 0},
        {"abc", "1", 0},  {" 7", "7", 7},    {"99", "99", 99},  {"100", "100", -1}, {"1e9", "1000000000", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Empty_Count_Text(QString::fromLatin1(c.typed)), QLatin1String(c.shown)) << c.typed;
        const std::optional<int> n = Empty_Row_Count(QString::fromLatin1(c.typed));
        // A refused count is an empty optional, seen here as -1, which differs from an accepted
        // count of 0.
        EXPECT_EQ(n.value_or(-1), c.rows) << c.typed;
    }
}

}  // namespace

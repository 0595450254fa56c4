/*
 * Checks how the rows of a result file are copied into the R_data table of the report database,
 * regraded and counted. A test writes rows with addRows(), runs one preparation through fill(),
 * then reads the table back with reportRows() or numbers(). The Report_Count values are globals
 * outside the fixture, so they outlive a single fill and the tests compare them right after it.
 * The later tests damage the files on purpose and check that the outcome, the error text, the
 * table and the counts still agree.
 */
#include "reporting/rules/reportdata.h"

#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "reporting/rules/reportgrading.h"
#include "support/temp_home.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/mainmodule.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The defaults for grade, GP and remarks stay the same whatever the total, so {1, "NCE/24/001",
// 67} goes in as a "C" with 3 points. A report that grades for itself must replace those points,
// and one that keeps them shows them unchanged.
struct Row {
    double sn;
    const char* number;
    double total;
    const char* grade = "C";
    double GP = 3;
    const char* remarks = "Pass";
};

class ReportData : public HomeTest {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without its result
    // file.
    void SetUp() override
    {
        QDir().mkpath(folders::settingsDir());
        result = home.file("Zararo/2024_2025/EDU1112024-2025.Rst");
        QDir().mkpath(QFileInfo(result).absolutePath());
        Course_Header h;
        h.code = QStringLiteral("EDU111");
        h.unit = 3;
        h.session = QStringLiteral("2024/2025");
        QString error;
        ASSERT_TRUE(Create_Result_File(result, h, &error)) << error.toStdString();
    }

    // The assertions only leave this helper: after a failed insert the calling test still goes on,
    // with fewer rows.
    void addRows(const std::vector<Row>& rows)
    {
        Database db;
        ASSERT_TRUE(db.open(result));
        // The CA marks are fixed at 1 + 2 + 3 = 6 and the exam takes the rest of the total: 67
        // gives 61, and a total of 0 gives -6.
        for (const Row& r : rows)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (sn, student_no, ca1, ca2, ca3, ca, exam, total,"
                                               " grade, GP, remarks) values (?, ?, 1, 2, 3, 6, ?, ?, ?, ?, ?)"),
                                {r.sn, QString::fromLatin1(r.number), r.total - 6, r.total, QString::fromLatin1(r.grade),
                                 r.GP, QString::fromLatin1(r.remarks)}))
                << db.lastError().toStdString();
    }

    // With the default of 3 units, a row's GPA is three times its point, for example 4.5 x 3 =
    // 13.5.
    Report_Data_Result fill(int kind, int format = 0, double units = 3)
    {
        Report_Data_Request request;
        request.resultPath = result;
        request.reportPath = Report_Database_Path();
        request.reportKind = kind;
        request.degreeFormat = format;
        request.courseUnit = units;
        return Fill_Report_Data(request);
    }

    // R_data as "column=value" texts per row, in the order the table returns them.
    static QList<QVariantList> reportRows(const QString& columns)
    {
        Database db;
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_TRUE(db.open(Report_Database_Path())) << db.lastError().toStdString();
        Database::Rows rows;
        // The column list goes into the statement as it stands, so pass only literal column names.
        // There is no "order by": a copy made in the wrong order has to show in the comparisons.
        EXPECT_TRUE(db.query(QStringLiteral("select %1 from R_data").arg(columns), {}, &rows))
            << db.lastError().toStdString();
        return rows.rows;
    }

    static QStringList numbers()
    {
        QStringList out;
        for (const QVariantList& r : reportRows(QStringLiteral("student_no")))
            out << r.at(0).toString();
        return out;
    }

    QString result;
};

TEST_F(ReportData, TableTextMakesTheColumnsWithTheirDefaults)
{
    ASSERT_TRUE(Database::create(Report_Database_Path()));
    Database db;
    ASSERT_TRUE(db.open(Report_Database_Path()));
    ASSERT_TRUE(db.exec(R_data_Table_Text())) << db.lastError().toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("insert into R_data (sn) values (1)")));
    Database::Rows rows;
    ASSERT_TRUE(db.query(QStringLiteral("select * from R_data"), {}, &rows));
    // The order of the names is compared too, and the numeric indexes below rely on it.
    EXPECT_EQ(rows.columns, QStringList({"sn", "student_no", "ca1", "ca2", "ca3", "ca", "exam", "total", "grade", "un",
                                         "A", "BB", "B", "CC", "C", "D", "E", "F", "GP", "GPA", "remarks", "rid"}));
    const QVariantList& r = rows.rows.first();
    // These are the text columns: student_no (1), grade (8), the eight letters (10 to 17), GP, GPA
    // and remarks (18 to 20). Their default is one blank, not an empty text or null.
    for (int c : {1, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
        EXPECT_EQ(r.at(c).toString(), QStringLiteral(" ")) << rows.columns.at(c).toStdString();
    // The insert named only sn, so rid was filled in by the table itself.
    EXPECT_EQ(r.at(21).toInt(), 1);
    // Columns are found whatever the case of the name.
    EXPECT_TRUE(db.exec(QStringLiteral("update R_data set Exam = 5, Un = 2, d = 'D'")));
    // The letter columns take two characters at most.
    EXPECT_FALSE(db.exec(QStringLiteral("update R_data set A = 'ABC'")));
}

TEST_F(ReportData, EveryRowCopiedInSnOrderAndRegraded)
{
    // Added out of order: sn decides, not the order of adding.
    addRows({{3, "NCE/24/003", 101, "X", 5, "Ilegal"}, {1, "NCE/24/001", 67}, {2, "NCE/24/002", 39, "F", 0, "Fail"},
             {4, "XXX", 0, "F", 0, "Fail"}});
    // If the old count were kept, the two F rows below would bring it to 9.
    Report_Count_F = 7;  // counts of an earlier report do not carry over

    const Report_Data_Result done = fill(Report_Degree_1, 1);
    ASSERT_EQ(done.outcome, Report_Data_Outcome::Filled) << done.error.toStdString();
    EXPECT_EQ(done.rows, 4);
    EXPECT_FALSE(done.rebuilt);

    const auto rows = reportRows(QStringLiteral("sn, student_no, ca1, ca2, ca3, ca, exam, total, grade, un,"
                                                " A, BB, B, CC, C, D, E, F, GP, GPA, remarks"));
    // Fatal, because the lines below index the rows directly.
    ASSERT_EQ(rows.size(), 4);
    auto text = [](const QVariantList& r) {
        QStringList t;
        for (const QVariant& v : r)
            t << v.toString();
        return t.join(QLatin1Char('|'));
    };
    // 67 is a B+ under format 1: its text stands in column BB and its point is 4.5, while the
    // grade column keeps the incoming "C".
    EXPECT_EQ(text(rows[0]), QStringLiteral("1|NCE/24/001|1|2|3|6|61|67|C|3| |B+| | | | | | |4.5|13.5|Pass"));
    EXPECT_EQ(text(rows[1]), QStringLiteral("2|NCE/24/002|1|2|3|6|33|39|F|3| | | | | | | |F|0.0|0.0|Fail"));
    // An illegal total is marked in every letter column, earns no point and counts in no letter.
    EXPECT_EQ(text(rows[2]), QStringLiteral("3|NCE/24/003|1|2|3|6|95|101|X|3|X|X|X|X|X|X|X|X|0.0|0.0|Ilegal"));
    EXPECT_EQ(text(rows[3]), QStringLiteral("4|XXX|1|2|3|6|-6|0|F|3| | | | | | | |F|0.0|0.0|Fail"));

    EXPECT_EQ(Report_Count_A, 0);
    EXPECT_EQ(Report_Count_BB, 1);
    // The F rows are the totals 39 and 0. The 101 is left out although its F column shows "X".
    EXPECT_EQ(Report_Count_F, 2);
    EXPECT_EQ(Report_Count_B + Report_Count_CC + Report_Count_C + Report_Count_D + Report_Count_E, 0);
}

TEST_F(ReportData, CAReportKeepsTheRecalculationsGradeAndPoints)
{
    // The illegal row comes in with 5 points and must end with 0, while the legal one gives 3 x 3
    // = 9. Points kept this way are written without a decimal, unlike the "4.5" and "0.0" of a
    // regraded row.
    addRows({{1, "NCE/24/001", 55, "C", 3, "Pass"}, {2, "NCE/24/002", 120, "X", 5, "Ilegal"}});
    ASSERT_EQ(fill(Report_CA).outcome, Report_Data_Outcome::Filled);
    const auto rows = reportRows(QStringLiteral("grade, A, F, GP, GPA, remarks"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QVariantList({"C", " ", " ", "3", "9", "Pass"}));
    EXPECT_EQ(rows[1], QVariantList({"X", "X", "X", "0", "0", "Ilegal"}));
    for (Report_Letter l : Letter_Column_Order)
        EXPECT_EQ(Report_Count(l), 0);
    // The sheet prints the "X" row among its candidates.
    EXPECT_EQ(Report_Count_X, 1);
}

TEST_F(ReportData, LastEndRowIsDeletedFromTheResultAndNotCopied)
{
    // The last number has blanks around it and must still be recognised as the end row.
    addRows({{1, "NCE/24/001", 50}, {2, "ZZZ", 0}, {3, "NCE/24/003", 50}, {4, " ZZZ ", 0}});
    const Report_Data_Result done = fill(Report_Vantel_Diploma);
    ASSERT_EQ(done.outcome, Report_Data_Outcome::Filled);
    EXPECT_TRUE(done.endRowDeleted);
    // Only the last one goes; the one inside the list is a row like any other.
    EXPECT_EQ(numbers(), QStringList({"NCE/24/001", "ZZZ", "NCE/24/003"}));
    Database db;
    ASSERT_TRUE(db.open(result));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Result_data")).toInt(), 3);
    // The row left is the one with sn 2.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Result_data where student_no = 'ZZZ'")).toInt(), 1);
    // The remaining "ZZZ" has a total of 0 and is graded F. Both totals of 50 are a C.
    EXPECT_EQ(Report_Count_F, 1);
}

TEST_F(ReportData, EmptyResultEmptiesTheTable)
{
    addRows({{1, "NCE/24/001", 50}});
    // This first fill leaves a row in the table and a C in the counts, so that the empty result
    // has something to clear.
    ASSERT_EQ(fill(Report_Vantel_Certificate).outcome, Report_Data_Outcome::Filled);
    Database db;
    ASSERT_TRUE(db.open(result));
    ASSERT_TRUE(db.exec(QStringLiteral("delete from Result_data")));

    EXPECT_EQ(fill(Report_Vantel_Certificate).outcome, Report_Data_Outcome::Empty_Result);
    EXPECT_TRUE(numbers().isEmpty());
    EXPECT_EQ(Report_Count_C, 0);
}

TEST_F(ReportData, DamagedScratchDatabaseIsBuiltAnew)
{
    const QString path = Report_Database_Path();
    struct Case {
        const char* name;
        bool rebuilt;
        // The lambdas hold path by reference, so they must not be called after this test's scope
        // ends.
        std::function<void()> damage;
    } const cases[] = {
        {"not a database", true, [&] { writeFile(path, QByteArray(4096, 'Q')); }},
        {"empty file", true, [&] { writeFile(path); }},
        {"no R_data", true,
         [&] {
             QFile::remove(path);
             Database::create(path);
             Database db;
             db.open(path);
             db.exec(QStringLiteral("create table other (x number)"));
         }},
        {"R_data of another shape", true,
         [&] {
             // A table with the right name is not enough: this one has just two of the expected
             // columns and has to be replaced.
             QFile::remove(path);
             Database::create(path);
             Database db;
             db.open(path);
             db.exec(QStringLiteral("create table R_data (sn number, student_no varchar(18))"));
         }},
        {"a stale journal beside a missing file", false,
         [&] {
             // With no database file there is nothing to replace, so creating one does not count
             // as a rebuild. The leftover journal must not spoil the new file.
             QFile::remove(path);
             writeFile(path + QStringLiteral("-journal"), QByteArray(2048, 'J'));
         }},
    };
    // Added once for all cases: the damage touches only the report database, so each fill must
    // bring back the same two rows.
    addRows({{1, "NCE/24/001", 72}, {2, "NCE/24/002", 48}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        const Report_Data_Result done = fill(Report_Vantel_PGDE);
        ASSERT_EQ(done.outcome, Report_Data_Outcome::Filled) << done.error.toStdString();
        EXPECT_EQ(done.rebuilt, c.rebuilt);
        EXPECT_EQ(numbers(), QStringList({"NCE/24/001", "NCE/24/002"}));
        EXPECT_EQ(Report_Count_A, 1);
        // 48 is an F here because the PGDE scale has no D or E.
        EXPECT_EQ(Report_Count_F, 1);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
        // The next report finds a sound file and only empties it.
        EXPECT_FALSE(fill(Report_Vantel_PGDE).rebuilt);
    }
}

TEST_F(ReportData, FailureLeavesNoHalfTableAndCountsAtZero)
{
    addRows({{1, "NCE/24/001", 72}, {2, "NCE/24/002", 48}});
    // A units figure too long for the GPA column fails on every row, also after the rebuild.
    const Report_Data_Result failed = fill(Report_Vantel_Diploma, 0, 1234567);
    EXPECT_EQ(failed.outcome, Report_Data_Outcome::Failed);
    EXPECT_TRUE(failed.rebuilt);
    EXPECT_FALSE(failed.error.isEmpty());
    // The table must still exist for this query to succeed, only without rows.
    EXPECT_TRUE(numbers().isEmpty());
    for (Report_Letter l : Letter_Column_Order)
        EXPECT_EQ(Report_Count(l), 0);

    // The failure does not spoil the next report.
    const Report_Data_Result next = fill(Report_Vantel_Diploma, 0, 3);
    ASSERT_EQ(next.outcome, Report_Data_Outcome::Filled) << next.error.toStdString();
    // The failed run left a sound, empty table behind, so nothing has to be rebuilt.
    EXPECT_FALSE(next.rebuilt);
    EXPECT_EQ(numbers().size(), 2);
}

TEST_F(ReportData, UnusableFilesFailWithTheReason)
{
    addRows({{1, "NCE/24/001", 72}});
    {
        // A folder where the scratch file belongs can be neither used nor deleted.
        QDir().mkpath(Report_Database_Path());
        const Report_Data_Result done = fill(Report_Vantel_Diploma);
        EXPECT_EQ(done.outcome, Report_Data_Outcome::Failed);
        EXPECT_TRUE(done.error.contains(Report_Database_Path())) << done.error.toStdString();
        // The path must be free again, since the block below checks that nothing exists there.
        QDir(Report_Database_Path()).removeRecursively();
    }
    {
        // This overwrites the result file, so it has to come after the block that needs a readable
        // one.
        writeFile(result, "not a result");
        const Report_Data_Result done = fill(Report_Vantel_Diploma);
        EXPECT_EQ(done.outcome, Report_Data_Outcome::Failed);
        EXPECT_FALSE(done.error.isEmpty());
        // An unreadable result must not leave a new report database behind.
        EXPECT_FALSE(QFile::exists(Report_Database_Path()));
    }
}

TEST_F(ReportData, RowCountOfTheResultFile)
{
    EXPECT_EQ(Result_Row_Count(result), 0);
    addRows({{1, "NCE/24/001", 72}, {2, "NCE/24/002", 48}});
    EXPECT_EQ(Result_Row_Count(result), 2);
    QString error;
    // -1 keeps a file that cannot be read apart from a valid result with 0 rows.
    EXPECT_EQ(Result_Row_Count(home.file("missing.Rst"), &error), -1);
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace

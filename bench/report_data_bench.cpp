// Preparing the report data of a 10,000-student result (reading it in sn order, regrading
// every row and writing it into R_data of the scratch database), against one bare SQLite
// INSERT ... SELECT of the same rows into a table of the same shape. The preparation should
// stay within three times the bare statement.

#include "bench_support.h"
#include "platform/core/database.h"
#include "platform/core/events.h"
#include "reporting/rules/reportdata.h"
#include "reporting/rules/reportgrading.h"
#include "workspace/resultfile/resultfile.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>

namespace {

// Times Fill_Report_Data against a single SQL statement that copies the same rows. main builds one
// result file, read by both sides, and a scratch database for the bare statement, while the report
// data goes to a file of its own. Both benchmarks check for failure before their time can count,
// and the reporter then compares the two. The course unit of 3 appears in the header, the request
// and the bare SQL, and has to stay the same in all three.
constexpr int kStudents = 10000;

QString g_result;
QString g_report;
QString g_scratch;

// A recalculated result: whole scores, grades and points filled in, sn 1, 2, 3 ... in an order
// other than the order the rows were added.
bool makeResult(const QString& path)
{
    Course_Header h;
    h.code = QStringLiteral("GSE111");
    h.unit = 3;
    h.session = QStringLiteral("2024/2025");
    if (!Create_Result_File(path, h))
        return false;
    Database db;
    if (!db.open(path) || !db.beginTransaction())
        return false;
    // The fixed seed repeats the same scores from run to run.
    std::mt19937 random(20242025);
    std::uniform_int_distribution<int> test(0, 10), exam(0, 70);
    for (int i = 0; i < kStudents; ++i) {
        // Three tests of up to 10 and an exam of up to 70 keep the total between 0 and 100, so
        // every row gets an ordinary grade. Tests of 8, 7 and 9 with an exam of 38 make 62, a B.
        const double ca1 = test(random), ca2 = test(random), ca3 = test(random), ex = exam(random);
        const double ca = ca1 + ca2 + ca3, total = ca + ex;
        const char* grade = total >= 70 ? "A" : total >= 60 ? "B" : total >= 50 ? "C" : total >= 45 ? "D" : total >= 40 ? "E" : "F";
        // Row 0 gets sn 10000 and the last row sn 1, so reading in sn order runs against the order
        // of insertion. Row 7 is NCE/2020/00007, and i in the number keeps it unique. GP just
        // cycles through 0 to 5 and does not follow the grade.
        if (!db.exec(QStringLiteral("insert into Result_data (sn, student_no, ca1, ca2, ca3, ca, exam, total, grade, "
                                    "GP, remarks) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {kStudents - i, QStringLiteral("NCE/%1/%2").arg(2019 + i % 6).arg(i, 5, 10, QLatin1Char('0')), ca1,
                      ca2, ca3, ca, ex, total, QLatin1String(grade), double(i % 6),
                      QLatin1String(grade[0] == 'F' ? "Fail" : "Pass")}))
            return false;
    }
    return db.commit();
}

bool makeScratch(const QString& path)
{
    Database db;
    // Reuses the column list of R_data under another table name by cutting off the opening words
    // and putting new ones in front. This relies on the text beginning exactly with "create table
    // R_data".
    return Database::create(path) && db.open(path) &&
           db.exec(QStringLiteral("create table scratch") + R_data_Table_Text().mid(QStringLiteral("create table R_data").size()));
}

void BM_BareInsertSelect(benchmark::State& state)
{
    const QByteArray scratch = QFile::encodeName(g_scratch);
    // A quote in the path is doubled, as SQL requires inside a quoted string.
    const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(g_result).replace('\'', "''") + "' AS res";
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(scratch.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // Attaching lasts as long as the connection, so it is repeated for each one. The DELETE
        // empties the table first, which keeps every iteration at the same number of rows. GPA is
        // GP times the unit: 4 gives 12.
        const int rc = sqlite3_exec(
            db,
            (attach + "; BEGIN IMMEDIATE; DELETE FROM scratch;"
                      " INSERT INTO scratch (sn, student_no, ca1, ca2, ca3, ca, exam, total, grade, un, GP, GPA, remarks)"
                      " SELECT sn, student_no, ca1, ca2, ca3, ca, exam, total, grade, 3, GP, GP * 3, remarks"
                      " FROM res.Result_data ORDER BY sn; COMMIT;")
                .constData(),
            nullptr, nullptr, nullptr);
        // The message belongs to the connection and must be fetched before it is closed.
        if (rc != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
    }
}

void BM_PrepareReportData(benchmark::State& state)
{
    Report_Data_Request request;
    request.resultPath = g_result;
    request.reportPath = g_report;
    request.reportKind = Report_Degree_1;
    request.degreeFormat = 1;
    // Matches the 3 written into the bare statement.
    request.courseUnit = 3;
    request.pump = Do_Events;
    for (auto _ : state) {
        const Report_Data_Result done = Fill_Report_Data(request);
        // The row count is checked as well as the outcome, so a partial fill does not pass as a
        // fast one.
        if (done.outcome != Report_Data_Outcome::Filled || done.rows != kStudents) {
            state.SkipWithError(done.error.toStdString().c_str());
            break;
        }
    }
}

// The function names serve as the keys for printRatio below, and the closing line assumes
// milliseconds.
BENCHMARK(BM_BareInsertSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareReportData)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, which is when Qt picks its platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // Holds all the files and deletes them when main returns, so it has to outlive the benchmarks.
    QTemporaryDir dir;
    g_result = dir.filePath(QStringLiteral("GSE1112024-2025.Rst"));
    g_report = dir.filePath(QStringLiteral("Rpt.Dll"));
    g_scratch = dir.filePath(QStringLiteral("Scratch.Dll"));
    if (!makeResult(g_result) || !makeScratch(g_scratch)) {
        std::fprintf(stderr, "could not build the result and scratch files\n");
        return 1;
    }

    bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Exactly three times still passes: 90 ms against 30 ms is 3.00 and prints as met.
    bench::printRatio(reporter, kStudents, "BM_PrepareReportData", "report data", "BM_BareInsertSelect",
                      "bare INSERT ... SELECT", 3.0);
    return 0;
}

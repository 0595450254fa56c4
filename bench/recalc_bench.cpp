// "Update" on a result of 10,000 students shown in the main window, against one bare SQLite
// UPDATE that rounds, totals and grades the same rows of a copy of the same file. The
// recalculation should stay within three times the bare statement.

#include "bench_support.h"
#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "platform/core/recordset.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/grading.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>

namespace {

constexpr int kStudents = 10000;

QString g_source;   // the generated result, never changed
QString g_work;     // the copy each run works on

// A result as lecturers leave one before "Update": numbers typed loosely (blanks, lower
// case, the letter O for 0, a year that does not match the serial) but each student's own,
// scores with fractions from "Add to Score(s)", nothing graded yet.
bool makeResult(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!Database::create(path))
        return false;
    Database db;
    if (!db.open(path) || !db.exec(Result_ID_Table_Text()) || !db.exec(Result_data_Table_Text()))
        return false;
    std::mt19937 random(20242025);
    std::uniform_int_distribution<int> quarter(0, 40);
    const char* const prefixes[] = {"14/", "15/", " 16/", "o9/", "13 /"};
    db.beginTransaction();
    for (int i = 0; i < kStudents; ++i) {
        const QString number = QStringLiteral("%1%2")
                                   .arg(QLatin1String(prefixes[random() % 5]))
                                   .arg(10000 + i * 18000 / kStudents, 5, 10, QLatin1Char('0'));
        const double ca1 = quarter(random) / 4.0, ca2 = quarter(random) / 4.0, ca3 = quarter(random) / 4.0;
        const double exam = quarter(random) * 1.5;
        if (!db.exec(QStringLiteral("insert into Result_data (sn, student_no, ca1, ca2, ca3, exam) "
                                    "values (?, ?, ?, ?, ?, ?)"),
                     {i + 1, number, ca1, ca2, ca3, exam}))
            return false;
    }
    return db.commit();
}

bool freshCopy()
{
    QDir().mkpath(QFileInfo(g_work).absolutePath());
    QFile::remove(g_work);
    return QFile::copy(g_source, g_work);
}

const char* const kBareUpdate =
    "update Result_data set ca1 = round(ca1), ca2 = round(ca2), ca3 = round(ca3), exam = round(exam),"
    " ca = round(ca1) + round(ca2) + round(ca3),"
    " total = round(ca1) + round(ca2) + round(ca3) + round(exam),"
    " grade = case when round(ca1) + round(ca2) + round(ca3) + round(exam) < 0"
    "           or round(ca1) + round(ca2) + round(ca3) + round(exam) > 100 then 'X'"
    "  when round(ca1) + round(ca2) + round(ca3) + round(exam) >= 70 then 'A'"
    "  when round(ca1) + round(ca2) + round(ca3) + round(exam) >= 60 then 'B'"
    "  when round(ca1) + round(ca2) + round(ca3) + round(exam) >= 50 then 'C'"
    "  when round(ca1) + round(ca2) + round(ca3) + round(exam) >= 45 then 'D'"
    "  when round(ca1) + round(ca2) + round(ca3) + round(exam) >= 40 then 'E' else 'F' end,"
    " GP = case when round(ca1) + round(ca2) + round(ca3) + round(exam) >= 70 then 5"
    "  when round(ca1) + round(ca2) + round(ca3) + round(exam) >= 60 then 4"
    "  when round(ca1) + round(ca2) + round(ca3) + round(exam) >= 50 then 3"
    "  when round(ca1) + round(ca2) + round(ca3) + round(exam) >= 45 then 2"
    "  when round(ca1) + round(ca2) + round(ca3) + round(exam) >= 40 then 1 else 0 end,"
    " remarks = case when round(ca1) + round(ca2) + round(ca3) + round(exam) < 0"
    "           or round(ca1) + round(ca2) + round(ca3) + round(exam) > 100 then 'Ilegal'"
    "  when round(ca1) + round(ca2) + round(ca3) + round(exam) >= 40 then 'Pass' else 'Fail' end";

void BM_BareUpdate(benchmark::State& state)
{
    const QByteArray file = QFile::encodeName(g_work);
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshCopy()) {
            state.SkipWithError("could not copy the result");
            break;
        }
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const int rc = sqlite3_exec(db, kBareUpdate, nullptr, nullptr, nullptr);
        const int changed = sqlite3_changes(db);
        sqlite3_close(db);
        if (rc != SQLITE_OK || changed != kStudents)
            state.SkipWithError("the bare update did not change every row");
    }
}

// The real command: the main window with the result on screen, "Update" and all it shows.
void BM_Recalculation(benchmark::State& state)
{
    Student& s = bench::startedMainWindow();
    Result_Path = g_work;
    Course_Level = QStringLiteral("NCE 1");
    Course_Unit = 3;
    for (auto _ : state) {
        state.PauseTiming();
        s.Adodc1->Close();
        if (!freshCopy()) {
            state.SkipWithError("could not copy the result");
            break;
        }
        s.Grid_Shown = 0;
        s.display_Result();
        state.ResumeTiming();

        const bool saved = s.Update_Result_Click();

        state.PauseTiming();
        if (!saved || Grade_Count_Total() != kStudents || Grading_Error || !Duplicate_Numbers.isEmpty() ||
            s.Adodc1->Recordset().RecordCount() != kStudents)
            state.SkipWithError("the recalculation did not store every row cleanly");
        state.ResumeTiming();
    }
    s.Adodc1->Close();
}

BENCHMARK(BM_BareUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recalculation)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // The program's folders live under a home of the benchmark's own.
    QTemporaryDir dir;
    qputenv("HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral(".config"))));
    QDir().mkpath(folders::settingsDir());
    g_source = dir.filePath(QStringLiteral("source.Rst"));
    g_work = folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/GSE1112024-2025.Rst"));
    if (!makeResult(g_source)) {
        std::fprintf(stderr, "could not build the result file\n");
        return 1;
    }

    bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bench::printRatio(reporter, kStudents, "BM_Recalculation", "recalculation", "BM_BareUpdate", "bare update", 3.0);
    return 0;
}

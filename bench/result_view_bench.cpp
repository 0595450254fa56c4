// Opening and showing a result of 10,000 students through the main window's view,
// against reading the same rows with SQLite alone. The view should stay within twice the
// bare query.

#include "bench_support.h"
#include "platform/core/database.h"
#include "platform/core/recordset.h"
#include "platform/ui/datagrid.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>

namespace {

constexpr int kStudents = 10000;
const char* const kAllRows = "select * from Result_data order by student_no,sn";

QString g_path;

// A result as the program writes one: numbers of several sessions and departments in no
// particular order, some typed in lower case, scores and grades filled in.
bool makeResult(const QString& path)
{
    if (!Database::create(path))
        return false;
    Database db;
    if (!db.open(path) || !db.exec(Result_ID_Table_Text()) || !db.exec(Result_data_Table_Text()))
        return false;
    std::mt19937 random(20242025);
    std::uniform_int_distribution<int> score(0, 40);
    const char* const prefixes[] = {"NCE/", "nce/", "UGG/", "DIP/"};
    const char* const grades[] = {"A", "B", "C", "D", "E", "F"};
    db.beginTransaction();
    for (int i = 0; i < kStudents; ++i) {
        const QString number = QStringLiteral("%1%2/%3")
                                   .arg(QLatin1String(prefixes[random() % 4]))
                                   .arg(2019 + int(random() % 6))
                                   .arg(int(random() % 100000), 5, 10, QLatin1Char('0'));
        const double ca1 = score(random) / 4, ca2 = score(random) / 4, ca3 = score(random) / 4, exam = score(random) * 1.5;
        const double ca = ca1 + ca2 + ca3;
        if (!db.exec(QStringLiteral("insert into Result_data (sn, student_no, ca1, ca2, ca3, ca, exam, total, grade, "
                                    "GP, remarks) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {i + 1, number, ca1, ca2, ca3, ca, exam, ca + exam, QLatin1String(grades[random() % 6]),
                      double(random() % 6), QStringLiteral("Pass")}))
            return false;
    }
    return db.commit();
}

void BM_BareQuery(benchmark::State& state)
{
    const QByteArray file = QFile::encodeName(g_path);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kAllRows, -1, &st, nullptr);
        const int columns = sqlite3_column_count(st);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
                    break;
                default:
                    break;
                }
            }
            ++rows;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (rows != kStudents)
            state.SkipWithError("the bare query did not read every row");
    }
}

// What showing the result does: the main window's Display binds the data control to the
// file, loads the rows, lays the grid and its columns out; then the grid paints.
void BM_ResultView(benchmark::State& state)
{
    Student& s = bench::startedMainWindow();
    Result_Path = g_path;
    Course_Unit = 3;
    for (auto _ : state) {
        // Released first, as when a result is opened: the rows come from the file, not
        // from the ones the view already holds.
        s.Adodc1->Close();
        s.Display();
        s.DataGrid1->repaint();
        if (s.Adodc1->Recordset().RecordCount() != kStudents || s.DataGrid1->isHidden())
            state.SkipWithError("the view did not show every row");
    }
}

BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultView)->Unit(benchmark::kMillisecond);

// With ZARARO_SHOTS naming a folder, the main window showing the result is saved there: at
// its first rows, scrolled half way and at its last rows.
void saveShots()
{
    const QString dir = qEnvironmentVariable("ZARARO_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    Student& s = Student::instance();
    s.Adodc1->Close();
    s.Display();
    QScrollBar* bar = s.DataGrid1->verticalScrollBar();
    const struct {
        const char* name;
        int value;
    } places[] = {{"top", bar->minimum()}, {"middle", (bar->minimum() + bar->maximum()) / 2}, {"end", bar->maximum()}};
    for (const auto& place : places) {
        bar->setValue(place.value);
        QApplication::processEvents();
        s.grab().save(QStringLiteral("%1/result_view_%2.png").arg(dir, QLatin1String(place.name)));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The main window keeps its settings under the home folder: a fresh one keeps the user's alone.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    g_path = dir.filePath(QStringLiteral("GSE1112024-2025.Rst"));
    if (!makeResult(g_path)) {
        std::fprintf(stderr, "could not build the result file\n");
        return 1;
    }

    bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bench::printRatio(reporter, kStudents, "BM_ResultView", "result view", "BM_BareQuery", "bare query", 2.0);
    saveShots();
    return 0;
}

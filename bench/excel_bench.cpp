// The spreadsheet export and import of a result of 10,000 students.
//
// Export: the command's work after its recalculation (the rows taken from the data control
// and the workbook written and put in place) against a bare libxlsxwriter loop writing the
// same cells with the same formats; it should stay within 1.5 times. The whole command,
// recalculation included, is timed as well.
//
// Import: reading, checking and storing a 10,000-row sheet (in one transaction, the data
// control then reloaded) against a bare unzip and XML read of the same sheet plus one bare
// prepared INSERT of the same rows; it should stay within 3 times. The whole Load, with the
// recalculation that follows it, is timed as well.

#include "bench_support.h"
#include "filetools/loadexcel.h"
#include "filetools/rules/excelexport.h"
#include "filetools/rules/excelimport.h"
#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/xlsxreader.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

// The checks after each run compare against this count, so the generated data and the pass
// condition change together. Numbers from number() keep their five digits up to 90,000 students.
constexpr int kStudents = 10000;

// These hold paths, not data. main fills them once the temporary folder exists, and the benchmarks
// change only the file at g_work, so each run can begin again from an untouched source.
QString g_graded;      // a result of kStudents rows, recalculated once
QString g_empty;       // an empty result
QString g_sheet;       // a workbook of kStudents rows, as a lecturer fills the template
QString g_work;        // the result each run works on
QString g_bareBook;    // where the bare writer writes

// QFile::copy refuses to overwrite, so an earlier copy is removed first. That removal may fail
// simply because no file is there yet, so only the result of the copy is reported.
bool copyOver(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    return QFile::copy(from, to);
}

// Gives each index its own number, as the serial is 10000 + i: 0 becomes 14/10000 and 9999 becomes
// 14/19999. Both the result and the sheet use it, so they name the same students.
QString number(int i) { return QStringLiteral("14/%1").arg(10000 + i, 5, 10, QLatin1Char('0')); }

// Writes two result files with the same header and puts rows into the graded one only. Those rows
// carry just the entered scores; main runs the recalculation on them afterwards.
bool makeResults(const QString& graded, const QString& empty)
{
    const Course_Header header = [] {
        Course_Header h;
        h.code = QStringLiteral("GSE111");
        h.session = QStringLiteral("2024/2025");
        return h;
    }();
    if (!Create_Result_File(empty, header) || !Create_Result_File(graded, header))
        return false;
    Database db;
    if (!db.open(graded) || !db.beginTransaction())
        return false;
    // The fixed seed makes the generator yield the same sequence at each start, so timings from
    // separate runs of the benchmark weigh the same data.
    std::mt19937 random(20242025);
    std::uniform_int_distribution<int> score(0, 40);
    // A first draw divisible by 3 gives a CA of 0, otherwise a second draw is used: 9 stores 0,
    // while 10 followed by 22 stores 22. The zeros matter because the export loop writes them as
    // blank cells. The exam is a draw times 1.5, at most 60, so CA and exam together stay within
    // 100.
    for (int i = 0; i < kStudents; ++i)
        if (!db.exec(QStringLiteral("insert into Result_data (sn, student_no, ca1, exam) values (?, ?, ?, ?)"),
                     {i + 1, number(i), score(random) % 3 == 0 ? 0 : score(random), score(random) * 1.5}))
            return false;
    return db.commit();
}

// Builds the import source with libxlsxwriter: a title row, then one row for each student with
// number, CA and exam in the first three columns. The bare reader depends on this exact layout,
// since it counts cells instead of reading their references.
bool makeSheet(const QString& path)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 0, 0, "Matric_No", nullptr);
    worksheet_write_string(sheet, 0, 1, "CA", nullptr);
    worksheet_write_string(sheet, 0, 2, "EXAM", nullptr);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> score(0, 40);
    for (int i = 0; i < kStudents; ++i) {
        // The UTF-8 bytes are a temporary that lasts only for this call, which is enough because
        // the library keeps its own copy of the string. Row 0 holds the titles, so student i goes
        // to row i + 1.
        worksheet_write_string(sheet, lxw_row_t(i + 1), 0, number(i).toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, lxw_row_t(i + 1), 1, score(random), nullptr);
        worksheet_write_number(sheet, lxw_row_t(i + 1), 2, score(random) * 1.5, nullptr);
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

// The main window with a copy of a result open and shown.
Student& openCopy(const QString& source)
{
    Student& s = bench::startedMainWindow();
    // The data control lets go of the previous copy before the file is replaced; otherwise it
    // would still hold the old file while a new one takes its path.
    s.Adodc1->Close();
    copyOver(source, g_work);
    // These globals describe the course to the window and have to be set before display_Result.
    // The code and session match the file name built for g_work in main.
    Result_Path = g_work;
    Course_Code = QStringLiteral("GSE111");
    Course_Session = QStringLiteral("2024/2025");
    Course_Level = QStringLiteral("NCE 1");
    Course_Unit = 3;
    s.Grid_Shown = 0;
    s.display_Result();
    return s;
}

// --- Export ------------------------------------------------------------------------------

void BM_BareXlsxWriter(benchmark::State& state)
{
    Student& s = openCopy(g_graded);
    // The rows are fetched once, outside the timed loop, so this yardstick measures writing alone.
    // The export benchmark fetches them in each iteration, and that cost counts towards its ratio.
    const QList<Export_Row> rows = Export_Rows(s.Adodc1->Recordset());
    const QByteArray file = QFile::encodeName(g_bareBook);
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(file.constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* big = workbook_add_format(book);
        format_set_font_size(big, 16);
        lxw_format* bold = workbook_add_format(book);
        format_set_font_size(bold, 16);
        format_set_bold(bold);
        // Rows 0 to 6 are the merged course lines, row 7 is blank but formatted, row 8 holds the
        // titles and the students start at row 9. Row 1 is merged one column wider than the
        // others.
        for (int r = 0; r < 7; ++r)
            worksheet_merge_range(sheet, lxw_row_t(r), 0, lxw_row_t(r), r == 1 ? 5 : 4, "Course line", big);
        for (int c = 0; c < 5; ++c) {
            worksheet_write_blank(sheet, 7, lxw_col_t(c), big);
            worksheet_write_string(sheet, 8, lxw_col_t(c), "Title", bold);
        }
        lxw_row_t r = 9;
        for (const Export_Row& row : rows) {
            worksheet_write_number(sheet, r, 0, row.sn, big);
            worksheet_write_string(sheet, r, 1, row.student_no.toUtf8().constData(), big);
            const double scores[] = {row.ca, row.exam, row.total};
            // A zero score becomes a formatted blank: a CA of 0 with an exam of 30 leaves column 2
            // empty and writes 30 in column 3.
            for (int c = 0; c < 3; ++c)
                if (scores[c] == 0)
                    worksheet_write_blank(sheet, r, lxw_col_t(c + 2), big);
                else
                    worksheet_write_number(sheet, r, lxw_col_t(c + 2), scores[c], big);
            ++r;
        }
        // Closing is where the library assembles and zips the file, so it has to stay inside the
        // timed loop.
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("the bare writer failed");
    }
}

void BM_ExportAfterRecalculation(benchmark::State& state)
{
    Student& s = openCopy(g_graded);
    const Export_Course course{QStringLiteral("GSE111"), QStringLiteral("Use of English"), QStringLiteral("2024/2025"),
                               QStringLiteral("NCE 1"), QStringLiteral("1st"), QStringLiteral("Languages"), 3};
    const QString path = folders::join(Excel_Export_Folder(), Excel_Export_Name(course.code, course.session));
    // The folder is made before the loop, so the timing covers only fetching the rows and writing
    // the book.
    QDir().mkpath(Excel_Export_Folder());
    for (auto _ : state) {
        const QList<Export_Row> rows = Export_Rows(s.Adodc1->Recordset());
        if (rows.size() != kStudents || !Write_Export_Book(path, course, rows))
            state.SkipWithError("the export failed");
    }
}

// The whole command: the recalculation of a result graded before, then the export.
void BM_ExportCommand(benchmark::State& state)
{
    Student& s = openCopy(g_graded);
    s.Update_Result_Click();
    for (auto _ : state) {
        s.ConvExcel_Click();
        state.PauseTiming();
        // The workbook is removed off the clock, so each iteration begins without one from the
        // iteration before. The name is the course code followed by the session with its slash
        // turned into a dash.
        QFile::remove(folders::join(Excel_Export_Folder(), QStringLiteral("GSE1112024-2025.xlsx")));
        state.ResumeTiming();
    }
}

// --- Import ------------------------------------------------------------------------------

void BM_BareUnzipXmlInsert(benchmark::State& state)
{
    const QByteArray book = QFile::encodeName(g_sheet);
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration inserts into a fresh empty result, and the copying is kept off the clock.
        copyOver(g_empty, g_work);
        state.ResumeTiming();
        int code = 0;
        zip_t* z = zip_open(book.constData(), ZIP_RDONLY, &code);
        // Reads one entry of the archive whole, sized by its uncompressed length. A missing entry
        // gives empty bytes, which lead to no rows and so to the count check failing at the end.
        auto part = [z](const char* name) {
            QByteArray bytes;
            zip_stat_t st;
            if (zip_stat(z, name, 0, &st) == 0)
                if (zip_file_t* f = zip_fopen(z, name, 0)) {
                    bytes.resize(qsizetype(st.size));
                    zip_fread(f, bytes.data(), st.size);
                    zip_fclose(f);
                }
            return bytes;
        };
        // Shared strings are referred to by position, so the order of this list is what counts.
        // Taking every text element as one string works because makeSheet writes plain strings
        // without formatted runs.
        QStringList strings;
        {
            QXmlStreamReader sst(part("xl/sharedStrings.xml"));
            while (!sst.atEnd())
                if (sst.readNext() == QXmlStreamReader::StartElement && sst.name() == u"t")
                    strings << sst.readElementText();
        }
        struct Bare_Row {
            QString no;
            double ca = 0, exam = 0;
        };
        std::vector<Bare_Row> rows;
        rows.reserve(kStudents + 1);
        {
            QXmlStreamReader sheet(part("xl/worksheets/sheet1.xml"));
            int column = 0;
            bool shared = false;
            while (!sheet.atEnd()) {
                sheet.readNext();
                if (!sheet.isStartElement())
                    continue;
                if (sheet.name() == u"row") {
                    rows.emplace_back();
                    column = 0;
                } else if (sheet.name() == u"c") {
                    // The column is the position of the cell in its row, which holds because
                    // makeSheet leaves no cell out. An omitted cell would shift the later ones to
                    // the left.
                    ++column;
                    shared = sheet.attributes().value(QLatin1String("t")) == u"s";
                } else if (sheet.name() == u"v") {
                    // For a shared string the value is an index into the list: the three titles
                    // take 0 to 2, so the first student's cell holds 3 and resolves to 14/10000.
                    const QString v = sheet.readElementText();
                    if (column == 1)
                        rows.back().no = shared ? strings.value(v.toInt()) : v;
                    else if (column == 2)
                        rows.back().ca = v.toDouble();
                    else if (column == 3)
                        rows.back().exam = v.toDouble();
                }
            }
        }
        zip_discard(z);

        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(g_work).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // One transaction around all the inserts; without it SQLite would commit each row by
        // itself and the yardstick would measure disk syncing.
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "insert into Result_data (student_no, ca1, exam) values (?, ?, ?)", -1, &insert,
                           nullptr);
        int stored = 0;
        // Starts at 1 to pass over the title row, whose CA and exam fields hold only string
        // indexes read as numbers.
        for (size_t i = 1; i < rows.size(); ++i) {
            const QByteArray no = rows[i].no.toUtf8();
            sqlite3_bind_text(insert, 1, no.constData(), int(no.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 2, rows[i].ca);
            sqlite3_bind_double(insert, 3, rows[i].exam);
            // Counts a row only when its step completes. A statement that could not be prepared
            // leaves the count at 0, so the check below catches that too.
            stored += sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (stored != kStudents)
            state.SkipWithError("the bare insert did not store every row");
    }
}

// What Load does before its recalculation: read, check, store in one transaction, reload.
void BM_ImportBeforeRecalculation(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Student& s = openCopy(g_empty);
        state.ResumeTiming();
        xlsx::Sheet sheet;
        const bool read = xlsx::Read_First_Sheet(g_sheet, &sheet).ok();
        const Import_Plan plan = Plan_Import(sheet);
        DataControl* data = s.Adodc1;
        // Storing is attempted only if the sheet was read and no row was refused, so a single
        // refused row fails the run instead of timing a smaller import.
        const bool stored = read && plan.refused.isEmpty() &&
                            data->Batch([&] { return Store_Import_Rows(data->Connection(), plan.rows); });
        // The reload belongs to the measured work, and the record count below is taken from the
        // rows it brings in.
        s.Display();
        if (!stored || data->Recordset().RecordCount() != kStudents)
            state.SkipWithError("the import did not store every row");
    }
}

// The whole Load, with the recalculation of the 10,000 new rows that follows it.
void BM_LoadCommand(benchmark::State& state)
{
    const QString book = folders::join(Import_Book_Folder(), QStringLiteral("GSE111_2425.xlsx"));
    for (auto _ : state) {
        state.PauseTiming();
        openCopy(g_empty);
        // The sheet is put into the import folder under the course's book name before the window
        // is fetched and its button clicked.
        copyOver(g_sheet, book);
        LoadExcel& w = LoadExcel::instance();
        state.ResumeTiming();
        w.Load_Excel_File->click();
        state.PauseTiming();
        // main never enters the event loop, so objects queued with deleteLater would pile up from
        // one iteration to the next. They are destroyed here, off the clock.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (Student::instance().Adodc1->Recordset().RecordCount() != kStudents)
            state.SkipWithError("the load did not store every row");
        state.ResumeTiming();
    }
}

// main looks these functions up by name for the closing lines, so a renamed benchmark must be
// renamed there as well or its line is not printed. The millisecond unit matters too, because
// printRatio labels the times as ms.
BENCHMARK(BM_BareXlsxWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportAfterRecalculation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareUnzipXmlInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBeforeRecalculation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCommand)->Unit(benchmark::kMillisecond);

// Every box the commands show is answered at once.
class Silent_Host final : public MessageHost {
public:
    // The low three bits of the flags select the buttons; masking off the rest recognises a Yes/No
    // question whatever other flags come with it. Yes lets the command go on, and no box waits for
    // a user who is not there.
    int messageBox(const QString&, int flags, const QString&) override { return (flags & 7) == vbYesNo ? vbYes : vbOK; }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv)
{
    bench::offscreenByDefault();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    // The home is redirected before any path is asked for and before the main window is first
    // created, so the work file and the settings land in the temporary folder.
    bench::homeIn(dir);
    Silent_Host host;
    setMessageHost(&host);
    g_graded = dir.filePath(QStringLiteral("graded.Rst"));
    g_empty = dir.filePath(QStringLiteral("empty.Rst"));
    g_sheet = dir.filePath(QStringLiteral("sheet.xlsx"));
    g_bareBook = dir.filePath(QStringLiteral("bare.xlsx"));
    g_work = folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/GSE1112024-2025.Rst"));
    if (!makeResults(g_graded, g_empty) || !makeSheet(g_sheet)) {
        std::fprintf(stderr, "could not build the result files or the sheet\n");
        return 1;
    }
    // The graded result is recalculated once, as a result about to be exported is.
    {
        // The recalculation changes the working copy, so the graded rows are copied back over the
        // source once the data control has closed the file. Later calls of openCopy then start
        // from a graded result.
        Student& s = openCopy(g_graded);
        s.Update_Result_Click();
        s.Adodc1->Close();
        copyOver(g_work, g_graded);
    }

    bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The host lives on this function's stack, so it is unregistered before it goes out of scope.
    setMessageHost(nullptr);

    // An export of 90 ms against a bare 60 ms gives 1.50, which still meets the target. A
    // benchmark that was filtered out or reported an error has no kept time, so its comparison is
    // left out.
    bench::printRatio(reporter, kStudents, "BM_ExportAfterRecalculation", "export", "BM_BareXlsxWriter",
                      "bare libxlsxwriter loop", 1.5);
    bench::printRatio(reporter, kStudents, "BM_ImportBeforeRecalculation", "import", "BM_BareUnzipXmlInsert",
                      "bare unzip, XML read and INSERT", 3.0);
    return 0;
}

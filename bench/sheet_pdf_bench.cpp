// How long a long NCE sheet takes to become a PDF file, next to the floor set by Qt itself:
// a bare loop that paints the same texts at the same places into a PDF. The figure that
// matters is their ratio; the sheet should stay within twice the bare loop.

#include "reports/engine/layoutfile.h"
#include "reports/engine/sheetrenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace sheets;

// Shared by both benchmarks and the closing report through nceRows(), so the sheet and the bare
// loop are measured on the same amount of data.
constexpr int kRows = 1000;

// The folder is made on the first call and removed with its contents at program exit. Both
// benchmarks write into it, under different file names.
QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// The NCE design as the sheet frame leaves it for a lecturer's copy with page numbers.
SheetLayout nceLayout()
{
    SheetLayout l = *loadSheetLayout(QStringLiteral("ExamCollege"));
    l.findControl(u"CTitle")->caption = QStringLiteral("Title: Curriculum and Instruction");
    SheetControl* paging = l.findControl(u"Paging");
    paging->visible = true;
    paging->height = 255;
    paging->caption = QStringLiteral("Page  %p  of  %P");
    for (SheetControl& c : l.section(SectionKind::ReportFooter).controls)
        c.visible = true;
    return l;
}

std::shared_ptr<RowTable> nceRows()
{
    // The column order here fixes the order of the nine values in each addRow call below; change
    // one and the other must follow.
    auto rows = std::make_shared<RowTable>(
        QStringList{QStringLiteral("sn"), QStringLiteral("student_no"), QStringLiteral("ca"),
                    QStringLiteral("exam"), QStringLiteral("total"), QStringLiteral("grade"),
                    QStringLiteral("GP"), QStringLiteral("GPA"), QStringLiteral("remarks")},
        QList<QVariantList>{});
    for (int i = 1; i <= kRows; ++i) {
        // Marks vary from row to row but stay plausible: ca runs from 10 to 39 and exam from 20 to
        // 59. Row 119 gives 39 + 59 = 98, the highest total, and row 120 gives 10 + 20 = 30, the
        // lowest. The grade and the columns after it are fixed texts and do not follow the total.
        const double ca = 10 + i % 30, exam = 20 + i % 40;
        rows->addRow({double(i), QStringLiteral("KCE/NCE/2024/%1").arg(1000 + i), ca, exam,
                      ca + exam, QStringLiteral("B"), QStringLiteral("4"), QStringLiteral("12"),
                      QStringLiteral("Pass")});
    }
    return rows;
}

void BM_SheetToPdf(benchmark::State& state)
{
    const SheetLayout layout = nceLayout();
    const auto rows = nceRows();
    const QString path = scratch().filePath(QStringLiteral("sheet.pdf"));
    int pages = 0;
    for (auto _ : state) {
        // Built inside the loop so that the cost of setting up a renderer counts towards the
        // sheet's time; loading the design and making the rows stay outside.
        SheetRenderer r(layout, rows);
        QString error;
        if (!r.writePdf(path, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        pages = r.pageCount();
    }
    state.counters["pages"] = pages;
    // pages is the count for one pass, so the library multiplies it by the passes before dividing
    // by the time: 40 pages, 10 passes and 2 s give 200 pages/s.
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BareTextToPdf(benchmark::State& state)
{
    // The very texts and places the sheet paints, fetched once.
    const SheetRenderer sheet(nceLayout(), nceRows());
    std::vector<std::vector<PaintedText>> pages;
    long items = 0;
    for (int i = 0; i < sheet.pageCount(); ++i) {
        pages.push_back(sheet.pageItems(i));
        items += long(pages.back().size());
    }
    QFont font(QStringLiteral("Liberation Sans"));
    // At the writer's 1440 dots per inch, 240 pixels are a sixth of an inch, or 12 points.
    font.setPixelSize(240);
    font.setBold(true);
    // drawText at a point places the baseline there, so the ascent is added to the top of each
    // box. It is measured once, outside the timed loop.
    const double ascent = QFontMetricsF(font).ascent();
    const QString path = scratch().filePath(QStringLiteral("bare.pdf"));
    for (auto _ : state) {
        // Declared before the painter, so the painter is destroyed first and ends the document
        // while the writer still exists. Both go at the end of each pass, which puts finishing the
        // file inside the measured time.
        QPdfWriter writer(path);
        writer.setResolution(1440);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        p.setFont(font);
        for (size_t i = 0; i < pages.size(); ++i) {
            // A new writer already starts on its first page; calling newPage for page 0 would put
            // an empty page in front.
            if (i > 0)
                writer.newPage();
            for (const PaintedText& t : pages[i])
                p.drawText(QPointF(t.box.left(), t.box.top() + ascent), t.text);
        }
    }
    state.counters["pages"] = double(pages.size());
    state.counters["text_items"] = double(items);
}

BENCHMARK(BM_SheetToPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareTextToPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the mean time of each run so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Divides the accumulated seconds by the passes: 4 s over 50 passes is stored as 0.08.
    // Aggregate rows are left out, and a repeated benchmark keeps its last run. The key is the
    // bare function name, without the minimum-time suffix shown in the table, which is what main
    // looks up.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                seconds[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations);
    }
    std::map<std::string, double> seconds;  // by benchmark function
};

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the QGuiApplication, which picks its platform plugin when constructed. A
    // platform the caller has set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto sheet = reporter.seconds.find("BM_SheetToPdf");
    const auto bare = reporter.seconds.find("BM_BareTextToPdf");
    // A benchmark filter on the command line can leave either entry out; then there is no ratio to
    // print.
    if (sheet != reporter.seconds.end() && bare != reporter.seconds.end() && bare->second > 0) {
        const SheetRenderer r(nceLayout(), nceRows());
        std::printf("\n%d-row NCE sheet: %d pages in %.1f ms (%.1f pages/s); bare text loop "
                    "%.1f ms; ratio %.2f (target: within 2)\n",
                    kRows, r.pageCount(), sheet->second * 1e3, r.pageCount() / sheet->second,
                    bare->second * 1e3, sheet->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}

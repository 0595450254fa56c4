// The degree sheets and the centre's certificate, diploma and PGDE sheets, built from their
// designs and written as PDF files over regraded results: what a reader finds on the pages,
// and where.

#include "pdfwords.h"
#include "rdata_course.h"
#include "reports/engine/sheetframe.h"
#include "reports/engine/sheetrenderer.h"
#include "reports/sheetsettings.h"
#include "sheet_course.h"
#include "support/temp_home.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace sheets;

// A sheet built with the shared variables as they stand, over a result, and read back from
// its PDF file.
struct Printed {
    SheetLayout layout;
    std::unique_ptr<SheetRenderer> renderer;
    std::vector<std::vector<PaintedText>> pages;  // what the renderer painted, page by page
    std::vector<pdfwords::Word> words;

    // Where a control printed first (on which page, in which box); nullptr when it printed
    // nothing.
    const PaintedText* item(const QString& control, int row, int* page) const
    {
        for (int p = 0; p < int(pages.size()); ++p)
            for (const PaintedText& t : pages[p])
                if (t.control == control && t.row == row) {
                    *page = p;
                    return &t;
                }
        return nullptr;
    }
    // The PDF's words inside a control's box: what the reader sees there.
    QString textOf(const char* control) const
    {
        int page = 0;
        const PaintedText* t = item(QString::fromLatin1(control), -1, &page);
        return t ? pdfwords::textIn(words, page, t->box.adjusted(-20, -20, 20, 20)) : QString();
    }
    // The PDF's words inside the boxes of two controls printed side by side.
    QString textOf(const char* first, const char* second) const
    {
        int page = 0, page2 = 0;
        const PaintedText* a = item(QString::fromLatin1(first), -1, &page);
        const PaintedText* b = item(QString::fromLatin1(second), -1, &page2);
        if (!a || !b || page != page2)
            return QString();
        return pdfwords::textIn(words, page, a->box.united(b->box).adjusted(-20, -20, 20, 20));
    }
    // The PDF's words of a row between two x positions of the design.
    QString rowText(int row, double from, double to) const
    {
        int page = 0;
        const PaintedText* t = item(QStringLiteral("Text1"), row, &page);
        if (!t)
            return QStringLiteral("<row not printed>");
        const double left = layout.margins.left;
        const double top = t->box.top() - t->box.height() / 2;
        return pdfwords::textIn(words, page,
                                QRectF(left + from, top, to - from, t->box.height() * 2));
    }
    // Every word of the PDF, page after page.
    QString allText() const
    {
        QString out;
        for (int p = 0; p < int(pages.size()); ++p)
            out += pdfwords::pageText(words, p) + u'\n';
        return out;
    }
    // The rows whose cells printed something through a control.
    int rowsPrintedBy(const char* control) const
    {
        int n = 0;
        for (const auto& page : pages)
            for (const PaintedText& t : page)
                n += t.section == SectionKind::Detail && t.control == QLatin1String(control) &&
                     !t.text.trimmed().isEmpty();
        return n;
    }
    const SheetControl& control(const char* name) const
    {
        const SheetControl* c = layout.findControl(QString::fromLatin1(name));
        if (!c)
            ADD_FAILURE() << "no control " << name;
        static const SheetControl none;
        return c ? *c : none;
    }
};

class ResultSheetTest : public HomeTest {
protected:
    void SetUp() override
    {
        sheetcourse::setCourse();
        Course_Title = QStringLiteral("Teachers` Code of Conduct");
        Course_Dept = QStringLiteral("EDUCATIONAL foundations");
        Course_Semester = QStringLiteral("2nd");
        Course_Unit = 2;
        Line_Height = 1;
        Report_Audience = 2;
        Report_Content = 2;
        Page_No_On = 1;
        Page_No_Format = 2;
    }

    Printed print(const char* sheet, const std::vector<double>& totals)
    {
        Printed out;
        const SheetSettings* s = sheetSettings(QString::fromLatin1(sheet));
        EXPECT_NE(s, nullptr) << sheet;
        if (!s)
            return out;
        auto rows = rdatacourse::rows(s->kind, totals);
        SheetFrame frame(*s);
        EXPECT_TRUE(frame.hasDesign()) << frame.designError().toStdString();
        frame.DataReport_Initialize(Sheet_Options_Now());
        out.layout = frame.layout();
        out.renderer = std::make_unique<SheetRenderer>(frame.layout(), rows);
        for (int i = 0; i < out.renderer->pageCount(); ++i)
            out.pages.push_back(out.renderer->pageItems(i));
        const QString path = dir.filePath(QString::fromLatin1(sheet) + QStringLiteral(".pdf"));
        QString error;
        EXPECT_TRUE(out.renderer->writePdf(path, &error)) << error.toStdString();
        out.words = pdfwords::read(path, &error);
        EXPECT_FALSE(out.words.empty()) << error.toStdString();
        return out;
    }

    QTemporaryDir dir;
};

// --- Each sheet over totals on the edges of its scale ---------------------------------------

struct Column {
    const char* letter;
    int from, to;  // x of the rules that bound it, in the design
    int low, high;  // the band of totals, both ends included
};

struct SheetCase {
    const char* sheet;
    std::vector<Column> columns;  // the grade letters, in column order
    std::map<const char*, const char*> header;  // keyed label: its exact caption
    std::vector<const char*> countLabels;       // in the order of `columns`, then the total
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.sheet; }

const std::map<const char*, const char*> kDegreeHeader{
    {"Label62", "EDU211:"},
    {"Label63", "Teachers` Code of Conduct"},
    {"Label61", "2024/2025"},
    {"Label60", "Second"},
    {"Label27", "Department of EDUCATIONAL foundations."},
    {"Label64", " 2."},
};
const std::map<const char*, const char*> kCentreHeader{
    {"Label62", "EDU211"},
    {"Label63", "Teachers` Code of Conduct"},
    {"Label61", "2024/2025"},
    {"Label16", "Second"},
    {"Label60", "Educational Foundations"},
    {"Label64", " 2"},
};

const SheetCase kSheets[] = {
    {"ExamUniExam",
     {{"A", 4485, 4845, 70, 100},
      {"B+", 4845, 5265, 65, 69},
      {"B", 5265, 5655, 60, 64},
      {"C+", 5655, 6045, 55, 59},
      {"C", 6045, 6465, 50, 54},
      {"D", 6465, 6855, 45, 49},
      {"E", 6855, 7245, 40, 44},
      {"F", 7245, 7650, 0, 39}},
     kDegreeHeader,
     {"Label52", "Label53", "Label51", "Label17", "Label47", "Label48", "Label49", "Label50",
      "Label65"}},
    {"ExamUniExam2",
     {{"A", 4695, 5175, 70, 100},
      {"B", 5175, 5655, 60, 69},
      {"C", 5655, 6180, 50, 59},
      {"D", 6180, 6675, 45, 49},
      {"F", 6675, 7185, 0, 44}},
     kDegreeHeader,
     {"Label52", "Label51", "Label47", "Label48", "Label50", "Label65"}},
    {"ExamUniExam3",
     {{"A", 4695, 5175, 70, 100},
      {"B", 5175, 5655, 60, 69},
      {"C", 5655, 6180, 50, 59},
      {"D", 6180, 6675, 45, 49},
      {"E", 6675, 7120, 40, 44},
      {"F", 7120, 7545, 0, 39}},
     kDegreeHeader,
     {"Label52", "Label51", "Label47", "Label48", "Label6", "Label50", "Label65"}},
    {"ExamVantel",
     {{"A", 4185, 4695, 70, 100},
      {"B", 4695, 5295, 60, 69},
      {"C", 5295, 5895, 50, 59},
      {"D", 5895, 6420, 45, 49},
      {"E", 6420, 6885, 40, 44},
      {"F", 6885, 7365, 0, 39}},
     kCentreHeader,
     {"Label52", "Label51", "Label47", "Label48", "Label49", "Label50", "Label65"}},
    {"ExamVantel2",
     {{"A", 4605, 5265, 70, 100},
      {"B", 5265, 6000, 60, 69},
      {"C", 6000, 6700, 50, 59},
      {"F", 6700, 7485, 0, 49}},
     {{"Label62", "EDU211"},
      {"Label63", "Teachers` Code of Conduct"},
      {"Label61", "2024/2025"},
      {"Label16", "Second"},
      {"Label60", "EDUCATIONAL foundations"},
      {"Label64", "2"}},
     {"Label52", "Label51", "Label47", "Label48", "Label65"}},
    {"ExamVantelCer",
     {{"A", 4185, 4720, 70, 100},
      {"B", 4720, 5225, 60, 69},
      {"C", 5225, 5825, 50, 59},
      {"D", 5825, 6305, 45, 49},
      {"E", 6305, 6845, 40, 44},
      {"F", 6845, 7365, 0, 39}},
     kCentreHeader,
     {"Label52", "Label51", "Label47", "Label48", "Label49", "Label50", "Label65"}},
};

class EveryResultSheet : public ResultSheetTest, public ::testing::WithParamInterface<SheetCase> {};

// Letter k (from 0) gets k + 2 students, its band's two edges first, so no two counts agree
// and every edge of the scale is printed.
std::vector<double> bandEdgeTotals(const std::vector<Column>& columns, std::vector<int>* letterOf)
{
    std::vector<double> totals;
    for (int k = 0; k < int(columns.size()); ++k)
        for (int i = 0; i < k + 2; ++i) {
            const Column& c = columns[k];
            totals.push_back(i % 2 == 0 ? c.low + i / 2 : c.high - i / 2);
            letterOf->push_back(k);
        }
    return totals;
}

TEST_P(EveryResultSheet, BandEdgesPrintTheirLettersHeaderCountsAndTotal)
{
    const SheetCase& c = GetParam();
    std::vector<int> letterOf;
    const std::vector<double> totals = bandEdgeTotals(c.columns, &letterOf);
    const Printed p = print(c.sheet, totals);
    ASSERT_TRUE(p.renderer);

    // The course in its keys' places, as the file stores it (the backtick included).
    for (const auto& [label, caption] : c.header) {
        EXPECT_EQ(p.control(label).caption, QString::fromUtf8(caption)) << label;
        EXPECT_EQ(p.textOf(label), QString::fromUtf8(caption).simplified()) << label;
    }

    // Every row prints one letter, its own, inside the rules of its column, and the heading
    // of that column stands over it.
    const int gradesFrom = c.columns.front().from, gradesTo = c.columns.back().to;
    for (int row = 0; row < int(totals.size()); ++row) {
        const Column& col = c.columns[letterOf[row]];
        SCOPED_TRACE(testing::Message() << "total " << totals[row]);
        EXPECT_EQ(p.rowText(row, gradesFrom, gradesTo), QString::fromLatin1(col.letter));
        EXPECT_EQ(p.rowText(row, col.from, col.to), QString::fromLatin1(col.letter));
    }
    for (const Column& col : c.columns) {
        const SheetControl* heading =
            p.layout.section(SectionKind::ReportHeader).findByCaption(QString::fromLatin1(col.letter));
        ASSERT_NE(heading, nullptr) << col.letter;
        EXPECT_TRUE(heading->visible) << col.letter;
        const double mid = heading->left + heading->width / 2.0;
        EXPECT_TRUE(mid > col.from && mid < col.to) << col.letter << " heading at " << mid;
    }

    // The summary: k + 2 students of letter k, two digits each; the total of all of them.
    for (int k = 0; k < int(c.columns.size()); ++k) {
        const QString want = QStringLiteral("0") + QString::number(k + 2);
        EXPECT_EQ(p.control(c.countLabels[k]).caption, want) << c.columns[k].letter;
        EXPECT_EQ(p.textOf(c.countLabels[k]), want) << c.columns[k].letter;
    }
    // The total's box reaches back over the "=" of the label before it.
    const QString total = QStringLiteral(" ") + QString::number(totals.size());
    EXPECT_EQ(p.control(c.countLabels.back()).caption, total);
    EXPECT_EQ(p.textOf("Label46", c.countLabels.back()),
              p.control("Label46").caption.simplified() + total);
    EXPECT_TRUE(p.allText().contains(QStringLiteral("Page 1 of %1").arg(p.renderer->pageCount())));
}

TEST_P(EveryResultSheet, NobodyGradedPrintsNoughtsInEveryCount)
{
    const SheetCase& c = GetParam();
    const Printed p = print(c.sheet, {});
    ASSERT_TRUE(p.renderer);
    ASSERT_EQ(p.renderer->pageCount(), 1);
    for (const char* label : c.countLabels)
        EXPECT_TRUE(p.textOf(label).endsWith(QLatin1String(" 00")) ||
                    p.textOf(label) == QLatin1String("00"))
            << label << ": " << p.textOf(label).toStdString();
    EXPECT_EQ(p.textOf("Label46", c.countLabels.back()),
              p.control("Label46").caption.simplified() + QStringLiteral(" 00"));
}

TEST_P(EveryResultSheet, GradesOnlyPrintsNoMarksUnderTheirHeadings)
{
    const SheetCase& c = GetParam();
    Report_Content = 1;
    const Printed p = print(c.sheet, {75, 62, 41});
    ASSERT_TRUE(p.renderer);
    for (const char* box : {"Text2", "Text4", "Text5"})
        EXPECT_EQ(p.rowsPrintedBy(box), 0) << box;
    EXPECT_EQ(p.rowsPrintedBy("Text1"), 3);
    EXPECT_EQ(p.rowText(0, c.columns.front().from, c.columns.back().to), QStringLiteral("A"));
    const QString text = p.allText();
    for (const char* heading : {"Exam", "Total"})
        EXPECT_TRUE(text.contains(QLatin1String(heading))) << heading;
}

// Individual lecturers get the signature block with the lecturer's name; exam officers the
// summary row alone, with the footer closed up beneath it.
TEST_P(EveryResultSheet, TheAudienceDecidesTheSignatureBlock)
{
    const SheetCase& c = GetParam();
    for (const int audience : {1, 2}) {
        Report_Audience = audience;
        const Printed p = print(c.sheet, {75, 62, 41});
        ASSERT_TRUE(p.renderer);
        const QString text = p.allText();
        for (const char* words :
             {"Examiner", "Adamu Bello.O", "HOD:", "External Examiner:", "Sign / Date:"})
            EXPECT_EQ(text.contains(QLatin1String(words)), audience == 2)
                << audience << " " << words << "\n"
                << text.toStdString();
        EXPECT_EQ(p.control("Label32").caption, QStringLiteral(": Adamu  Bello.O"));
        // The signature block starts 495 twips down or lower on every sheet.
        const SheetSection& footer = p.layout.section(SectionKind::ReportFooter);
        if (audience == 1)
            EXPECT_LT(footer.printedHeight(), 400);
        else
            EXPECT_GE(footer.printedHeight(), footer.findByCaption(u"External Examiner:")->bottom());
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, EveryResultSheet, ::testing::ValuesIn(kSheets),
                         [](const auto& info) { return std::string(info.param.sheet); });

// --- Options ----------------------------------------------------------------------------------

TEST_F(ResultSheetTest, DegreeTpRenamesTheMarksColumns)
{
    Degree_TP = 1;
    for (const auto& [sheet, scoreLeft] :
         {std::pair{"ExamUniExam", 3930}, {"ExamUniExam2", 4100}, {"ExamUniExam3", 4100}}) {
        SCOPED_TRACE(sheet);
        const Printed p = print(sheet, {75});
        EXPECT_EQ(p.control("Label2").caption, QStringLiteral(" 1st"));
        EXPECT_EQ(p.control("Label8").caption, QStringLiteral("  2nd"));
        EXPECT_EQ(p.control("Label14").caption, QStringLiteral("Score"));
        EXPECT_EQ(p.control("Label14").left, scoreLeft);
        EXPECT_EQ(p.textOf("Label2"), QStringLiteral("1st"));
        EXPECT_EQ(p.textOf("Label8"), QStringLiteral("2nd"));
        EXPECT_EQ(p.textOf("Label14"), QStringLiteral("Score"));
        // The marks keep their columns: CA 22, exam 53, total 75.
        EXPECT_EQ(p.rowText(0, 2730, p.control("Image8").left), QStringLiteral("22 53 75"));
        EXPECT_FALSE(p.allText().contains(QLatin1String("C.A")));
    }
}

TEST_F(ResultSheetTest, DegreeProjectPrintsOneScoreColumn)
{
    const struct {
        const char* sheet;
        int marksTo;  // the rule left of the grades
        int content;
    } cases[] = {
        {"ExamUniExam", 4485, 2}, {"ExamUniExam2", 4695, 2}, {"ExamUniExam3", 4695, 2},
        {"ExamUniExam", 4485, 1},  // with grades only the Score column is empty
    };
    Degree_Project = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheet << " content " << c.content);
        Report_Content = c.content;
        const Printed p = print(c.sheet, {75, 41});
        for (const char* gone : {"Text2", "Text4", "Image31", "Image32", "Label2", "Label8",
                                 "Image35", "Image38"})
            EXPECT_FALSE(p.control(gone).visible) << gone;
        EXPECT_EQ(p.control("Text1").left, 750);
        EXPECT_EQ(p.control("Text5").left, 3168);
        EXPECT_EQ(p.control("Text5").visible, c.content == 2);
        EXPECT_EQ(p.control("Label12").left, 1000);
        EXPECT_EQ(p.control("Label14").left, 3300);
        EXPECT_EQ(p.control("Label14").width, 1200);
        EXPECT_EQ(p.textOf("Label14"), QStringLiteral("Score"));
        EXPECT_EQ(p.rowText(0, 2730, c.marksTo), c.content == 2 ? QStringLiteral("75") : QString());
        EXPECT_EQ(p.rowText(1, 555, 2730), rdatacourse::studentNo(2));
        const QString text = p.allText();
        EXPECT_FALSE(text.contains(QLatin1String("C.A")));
        EXPECT_FALSE(text.contains(QLatin1String("Exam ")));
    }
}

TEST_F(ResultSheetTest, ProjectItLeavesOutTheCentreCaAndExamColumns)
{
    const struct {
        const char* sheet;
        const char* caHeading;
        const char* idHeading;
        int idLeft;  // the PGDE design has no Label12 to move, so its heading stays
        const char* letterOf41;
    } cases[] = {{"ExamVantel", "Label2", "Label12", 1200, "E"},
                 {"ExamVantel2", "Label5", "Label6", 900, "F"}};
    Vantel_Project_IT = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const Printed p = print(c.sheet, {75, 41});
        EXPECT_FALSE(p.control(c.caHeading).visible);
        EXPECT_FALSE(p.control("Label8").visible);
        EXPECT_EQ(p.control("Label14").left, 3200);
        EXPECT_EQ(p.control("Text5").left, 3000);
        EXPECT_EQ(p.control(c.idHeading).left, c.idLeft);
        EXPECT_EQ(p.textOf("Label14"), QStringLiteral("Total"));
        // The total alone under "Marks Obtained", the grades where they were.
        EXPECT_EQ(p.rowText(0, 2355, 4185), QStringLiteral("75"));
        EXPECT_EQ(p.rowsPrintedBy("Text2") + p.rowsPrintedBy("Text4"), 0);
        EXPECT_EQ(p.rowText(1, 4185, 7485), QLatin1String(c.letterOf41));
        const QString text = p.allText();
        EXPECT_FALSE(text.contains(QLatin1String("C.A")));
        EXPECT_FALSE(text.contains(QLatin1String("Exam ")));
        EXPECT_TRUE(text.contains(QLatin1String("Marks Obtained")));
    }
}

// Each sheet applies its own programme's options only.
TEST_F(ResultSheetTest, OtherProgrammesOptionsChangeNothing)
{
    const struct {
        const char* sheet;
        int tp, project, projectIt;
        const char* caHeading;
        const char* caCaption;
        int marksFrom, marksTo;
    } cases[] = {
        {"ExamVantelCer", 1, 1, 1, "Label2", "C.A", 2400, 4185},
        {"ExamVantel", 1, 1, 0, "Label2", "C.A.", 2420, 4185},
        {"ExamVantel2", 1, 1, 0, "Label5", "C.A", 2355, 4605},
        {"ExamUniExam", 0, 0, 1, "Label2", "C.A", 2730, 4485},
    };
    NCE_TP_IT = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        Degree_TP = c.tp;
        Degree_Project = c.project;
        Vantel_Project_IT = c.projectIt;
        const Printed p = print(c.sheet, {75});
        EXPECT_EQ(p.textOf(c.caHeading), QLatin1String(c.caCaption));
        EXPECT_EQ(p.textOf("Label8"), QStringLiteral("Exam"));
        EXPECT_EQ(p.rowText(0, c.marksFrom, c.marksTo), QStringLiteral("22 53 75"));
    }
}

// --- Header and summary rules ---------------------------------------------------------------

// A course whose code or title reads like a key prints as it is: each caption is replaced once.
TEST_F(ResultSheetTest, AValueThatReadsLikeAKeyPrintsAsItIs)
{
    Report_Code = QStringLiteral("TIT");
    Course_Title = QStringLiteral("SEM");
    Course_Session = QStringLiteral("UN");
    const struct {
        const char* sheet;
        const char* code;
    } cases[] = {{"ExamVantelCer", "TIT"}, {"ExamVantel", "TIT"}, {"ExamVantel2", "TIT"},
                 {"ExamUniExam", "TIT:"}, {"ExamUniExam3", "TIT:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const Printed p = print(c.sheet, {75});
        EXPECT_EQ(p.control("Label62").caption, QLatin1String(c.code));
        EXPECT_EQ(p.control("Label63").caption, QStringLiteral("SEM"));
        EXPECT_EQ(p.control("Label61").caption, QStringLiteral("UN"));
    }
}

TEST_F(ResultSheetTest, HeaderValuesFollowEachSheetsRules)
{
    Course_Semester = QStringLiteral("1ST");
    Course_Unit = 3;
    Course_Dept = QStringLiteral("science EDUCATION");
    const struct {
        const char* sheet;
        const char* semLabel;
        const char* dept;
        const char* unit;
    } cases[] = {
        {"ExamUniExam2", "Label60", "Department of science EDUCATION.", " 3."},
        {"ExamVantel", "Label16", "Science Education", " 3"},
        {"ExamVantelCer", "Label16", "Science Education", " 3"},
        {"ExamVantel2", "Label16", "science EDUCATION", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const Printed p = print(c.sheet, {75});
        EXPECT_EQ(p.control(c.semLabel).caption, QStringLiteral("First"));
        EXPECT_EQ(p.layout.section(SectionKind::ReportHeader)
                      .findByName(c.sheet == std::string("ExamUniExam2") ? u"Label27" : u"Label60")
                      ->caption,
                  QLatin1String(c.dept));
        EXPECT_EQ(p.control("Label64").caption, QLatin1String(c.unit));
    }
}

// The degree sheets count every report letter in their total, the PGDE sheet its four only.
TEST_F(ResultSheetTest, TheTotalCountsTheSheetsOwnLetters)
{
    const struct {
        const char* sheet;
        const char* total;
    } cases[] = {{"ExamUniExam2", " 12"}, {"ExamVantel", " 12"}, {"ExamVantel2", "09"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        SheetFrame frame(*sheetSettings(QString::fromLatin1(c.sheet)));
        Clear_Report_Counts();
        Report_Count_A = 4;
        Report_Count_B = 2;
        Report_Count_C = 2;
        Report_Count_F = 1;
        Report_Count_D = 2;
        Report_Count_E = 1;
        frame.DataReport_Initialize(Sheet_Options_Now());
        EXPECT_EQ(frame.layout().findControl(u"Label65")->caption, QLatin1String(c.total));
    }
}

// --- Row and page-header heights ------------------------------------------------------------

TEST_F(ResultSheetTest, DegreeFormatsTwoAndThreeThickenThePageHeader)
{
    const std::pair<const char*, int> cases[] = {
        {"ExamUniExam", 15}, {"ExamUniExam2", 20}, {"ExamUniExam3", 20}, {"ExamVantel", 15}};
    for (const auto& [sheet, height] : cases) {
        const Printed p = print(sheet, {75});
        EXPECT_EQ(p.layout.section(SectionKind::PageHeader).height, height) << sheet;
        EXPECT_EQ(p.layout.section(SectionKind::Detail).height, 280) << sheet;
    }
}

// Line height 3: the boxes centre in the 320-twip row, the rules span it, the row's own rule
// lies on its lower edge.
TEST_F(ResultSheetTest, TallerRowsCentreTheBoxesAndStretchTheRules)
{
    Line_Height = 3;
    const Printed p = print("ExamVantelCer", {75});
    const SheetSection& detail = p.layout.section(SectionKind::Detail);
    EXPECT_EQ(detail.height, 320);
    EXPECT_EQ(p.control("Text1").top, 40);   // 240 high
    EXPECT_EQ(p.control("Text3").top, 45);   // 230 high
    EXPECT_EQ(p.control("Image2").top, 320);
    int rules = 0;
    for (const SheetControl& c : detail.controls)
        if (c.width <= 15) {
            ++rules;
            EXPECT_EQ(c.top, 0) << c.name.toStdString();
            EXPECT_EQ(c.height, 320) << c.name.toStdString();
        }
    EXPECT_EQ(rules, 15);
}

}  // namespace

// The CA and NCE sheets built from their designs and printed over a generated result: what
// reaches the pages, on paper and in the PDF.

#include "reports/engine/sheetframe.h"
#include "reports/engine/sheetrenderer.h"
#include "reports/sheetsettings.h"
#include "sheet_course.h"
#include "support/pdf_text.h"
#include "support/temp_home.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace sheets;

// Blanks in a pattern stand for any run of white space: pdftotext does not keep the
// designer's double blanks.
bool holds(const QString& text, const QString& words)
{
    // Escaping comes after the split, so brackets and dots match literally while the joints stay
    // flexible. "A: 20(17%)" becomes the parts "A:" and "20(17%)" with white space required
    // between them. The match may start anywhere in the text and may run across a line break.
    QStringList parts = words.split(u' ', Qt::SkipEmptyParts);
    for (QString& p : parts)
        p = QRegularExpression::escape(p);
    return QRegularExpression(parts.join(QStringLiteral("\\s+"))).match(text).hasMatch();
}

// Fixture that takes a sheet through the whole chain, from generated rows over the frame to the
// renderer.
class SheetPrintTest : public HomeTest {
protected:
    void SetUp() override
    {
        // Every option a test here relies on gets a fixed value, because the page count depends on
        // the row height and on which footers print. A test that needs another value changes it
        // after this and before it calls sheet().
        sheetcourse::setCourse();
        Line_Height = 1;
        Report_Audience = 2;
        Report_Content = 2;
        Page_No_On = 1;
        Page_No_Format = 2;
    }

    // Builds and lays out a sheet for the given number of students, using the options as they
    // stand at the call.
    SheetRenderer sheet(const char* name, int students)
    {
        // Has to come before the frame is initialized: generating the rows also sets the grade
        // counts, and the frame writes those into the captions. In the other order the sheet would
        // show the counts of an earlier run.
        auto rows = sheetcourse::rows(students);
        SheetFrame frame(*sheetSettings(QString::fromLatin1(name)));
        frame.DataReport_Initialize(Sheet_Options_Now());
        return SheetRenderer(frame.layout(), rows);
    }

    // The controls that printed something in the detail of every page.
    static std::set<QString> detailControls(const SheetRenderer& r)
    {
        // The names are gathered over all pages, so a control is in the set as soon as it printed
        // once. One missing from it printed nothing in the detail at all.
        std::set<QString> out;
        for (int i = 0; i < r.pageCount(); ++i)
            for (const PaintedText& t : r.pageItems(i))
                if (t.section == SectionKind::Detail)
                    out.insert(t.control);
        return out;
    }
};

TEST_F(SheetPrintTest, NceSheetPrintsCourseDistributionExaminerAndPageOfPages)
{
    // 120 is a multiple of 6, so the grades come out even, and it is enough to spread over three
    // pages.
    const SheetRenderer r = sheet("ExamCollege", 120);
    ASSERT_EQ(r.pageCount(), 3);
    // The dump keeps the double blanks of the captions, so exact texts can be searched here. The
    // PDF text further down needs holds().
    const QString dump = r.textDump();
    // 20 students of each grade: 20 of 120 is 16.67 per cent.
    for (const char* expected :
         {"Department: Educational Foundations", "Code: EDU211", "Title: Curriculum Studies",
          "Session: 2024/2025", "Semester: 1st", "Level: NCE II", "Unit: 3", "No of Cand:  120",
          "A: 20(17%)", "B: 20(17%)", "F: 20(17%)", "Examiner", ": Adamu  Bello.O",
          "HOD :", "External Examiner :", "Page  1  of  3", "Page  2  of  3", "Page  3  of  3",
          "KCE/2024/1120"})
        EXPECT_TRUE(dump.contains(QString::fromUtf8(expected))) << expected;
    // The headings repeat on every page, the course stands on the first alone.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(r.pageText(i).contains(QLatin1String("REGD NO."))) << i;
        // Compares for equality, so the heading must be on the first page and must also be absent
        // from the other two.
        EXPECT_EQ(r.pageText(i).contains(QLatin1String("OFFICE OF THE REGISTRAR")), i == 0) << i;
    }
    // The distribution belongs to the report footer, which comes after the last row.
    EXPECT_TRUE(r.pageText(2).contains(QLatin1String("DISTRIBUTION")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("EDU211.pdf"));
    QString error;
    ASSERT_TRUE(r.writePdf(path, &error)) << error.toStdString();
    // A form feed separates the pages in the extracted text. Empty parts are skipped so that one
    // at the very end does not count as a fourth page.
    const QStringList pages = pdfText(path).split(u'\f', Qt::SkipEmptyParts);
    // Stops the test on a wrong count, since the checks below index the first and the third page.
    ASSERT_EQ(pages.size(), 3);
    for (const char* expected : {"Department: Educational Foundations", "Code: EDU211",
                                 "No of Cand: 120", "Level: NCE II", "Unit: 3", "Page 1 of 3"})
        EXPECT_TRUE(holds(pages[0], QString::fromUtf8(expected))) << expected;
    for (const char* expected : {"A: 20(17%)", "E: 20(17%)", ": Adamu Bello.O", "Page 3 of 3"})
        EXPECT_TRUE(holds(pages[2], QString::fromUtf8(expected))) << expected;
    // Row 7 is an A: exam 50, CA 40, total 90, GP 5, W.GP 15.
    EXPECT_TRUE(holds(pages[0], QStringLiteral("KCE/2024/1007 50 40 90 A 5 15 Pass")))
        << pages[0].toStdString();
}

TEST_F(SheetPrintTest, CaSheetPrintsTestsCandidatesAndItsOwnPageCaption)
{
    const SheetRenderer r = sheet("ca", 120);
    ASSERT_EQ(r.pageCount(), 3);
    const QString dump = r.textDump();
    for (const char* expected :
         {"Continuous Assessment", "Department: Educational Foundations", "Code: EDU211",
          "unit: 3", "No of Cand:  120", "Test1", "Test3", "Regd No.", ": Adamu  Bello.O",
          "Sign / Date:", "Page  1 of 3", "Page  3 of 3"})
        EXPECT_TRUE(dump.contains(QString::fromUtf8(expected))) << expected;
    // Row 8 is a B: tests 11, 21, 31 and CA 41, in that order across the row.
    QStringList row8;
    // Rows are counted from 0, so row 7 is the eighth student, and (8 - 1) % 6 = 1 gives grade B.
    for (const PaintedText& t : r.pageItems(0))
        if (t.row == 7)
            row8 << t.text;
    // The registration number comes before the serial number on this sheet. The serial number is
    // stored as a double and must still print as "8", without decimals.
    EXPECT_EQ(row8, (QStringList{"KCE/2024/1008", "8", "11", "21", "31", "41"}));
}

TEST_F(SheetPrintTest, PageNumbersOffLeaveNoPageFooter)
{
    Page_No_On = 0;
    const SheetRenderer r = sheet("ExamCollege", 120);
    // Looks for the word alone, so neither the caption nor a part of it may be left over.
    EXPECT_FALSE(r.textDump().contains(QLatin1String("Page")));
    // Missing text could also come from an empty footer that still takes up room. No band of that
    // kind may be placed at all.
    for (const SheetPage& p : r.pages().pages)
        for (const PlacedBand& b : p.bands)
            EXPECT_NE(b.section, SectionKind::PageFooter);
}

TEST_F(SheetPrintTest, GradesOnlyLeavesTheScoreCellsEmpty)
{
    // Text2, Text3 and Text5 are the three score cells on ExamCollege. On ca the same names belong
    // to other columns, and the option must not touch them.
    const struct {
        const char* sheet;
        int content;
        std::set<QString> printed;
    } cases[] = {
        {"ExamCollege", 2, {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"}},
        {"ExamCollege", 1, {"Text1", "Text4", "Text6", "Text7", "Text8", "Text9"}},
        {"ca", 1, {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"}},  // the CA sheet has no option
    };
    for (const auto& c : cases) {
        Report_Content = c.content;
        const SheetRenderer r = sheet(c.sheet, 30);
        EXPECT_EQ(detailControls(r), c.printed) << c.sheet << " " << c.content;
        // The headings have to stay even when the cells below them are empty, so they are checked
        // for both content values.
        if (c.sheet == std::string("ExamCollege"))
            for (const char* heading : {"S.E", "C.A.", "TOTAL", "60%", "40%", "100%"})
                EXPECT_TRUE(r.pageText(0).contains(QLatin1String(heading))) << heading;
    }
}

TEST_F(SheetPrintTest, TpItLeavesOutTheExamAndCaColumns)
{
    // The content option stays at 2 from SetUp, so whatever is missing is due to this switch
    // alone.
    NCE_TP_IT = 1;
    const SheetRenderer r = sheet("ExamCollege", 30);
    const QString page = r.pageText(0);
    // The distribution cannot disturb this search: 30 students make 5 per grade, and those shares
    // print as 17%.
    for (const char* gone : {"C.A.", "S.E", "60%", "40%"})
        EXPECT_FALSE(page.contains(QLatin1String(gone))) << gone;
    for (const char* kept : {"COLLEGE", "REGD NO.", "TOTAL", "100%"})
        EXPECT_TRUE(page.contains(QLatin1String(kept))) << kept;
    // Only Text2 and Text5 drop out. Text3, the total, still prints.
    EXPECT_EQ(detailControls(r), (std::set<QString>{"Text1", "Text3", "Text4", "Text6", "Text7",
                                                    "Text8", "Text9"}));
    // The registration numbers print from 2000 twips into the sheet.
    for (const PaintedText& t : r.pageItems(0))
        if (t.control == QLatin1String("Text4"))
            EXPECT_DOUBLE_EQ(t.box.left(), r.layout().margins.left + 2000.0);
}

TEST_F(SheetPrintTest, NceSheetWithNobodyGradedStillPrints)
{
    // An empty table sets all six counts to 0 as well. The sheet must still give one page with its
    // headers and footers, not an empty document.
    const SheetRenderer r = sheet("ExamCollege", 0);
    ASSERT_EQ(r.pageCount(), 1);
    const QString page = r.pageText(0);
    for (const char* expected :
         {"No of Cand:  0", "A: 0(0%)", "C: 0(0%)", "F: 0(0%)", "DISTRIBUTION", "Page  1  of  1"})
        EXPECT_TRUE(page.contains(QLatin1String(expected))) << expected;
}

}  // namespace

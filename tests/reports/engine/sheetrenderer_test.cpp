/*
 * Checks the sheet renderer from two sides: the texts it lays out on each page, and the pixels it
 * leaves when a page is painted. The text tests take a small fixture sheet or a stored one, adapt
 * some of its controls or sections, pass it with a row table to a SheetRenderer and compare its
 * page items, text dump and page count. The painting tests go through paintHeader, which draws one
 * page into an image; px then turns a rectangle in twips into pixels and inkIn counts the dark or
 * light ones there.
 */
#include "reports/engine/layoutfile.h"
#include "reports/engine/sheetrenderer.h"
#include "sheet_fixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace sheets;
using sheetfixture::bar;
using sheetfixture::label;

// Keeps the order of pageItems, so first() on the result is the page's first item. Pages count
// from 0 here, while the printed page numbers start at 1.
QStringList textsOf(const SheetRenderer& r, int page)
{
    QStringList out;
    for (const PaintedText& t : r.pageItems(page))
        out << t.text;
    return out;
}

TEST(PageCodes, CarryThePageNumberAndThePageCount)
{
    SheetRenderer r(sheetfixture::smallSheet(), sheetfixture::numberedRows(120));
    // An ASSERT, because the checks below ask for pages 0 to 2 by index.
    ASSERT_EQ(r.pageCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(textsOf(r, i).contains(QStringLiteral("Page  %1  of  3").arg(i + 1)))
            << r.pageText(i).toStdString();
    EXPECT_EQ(textsOf(r, 0).first(), QStringLiteral("Small Result Sheet"));
    // The title is tied to the first page only; the middle page shows that it is not repeated as a
    // page header would be.
    EXPECT_FALSE(textsOf(r, 1).contains(QStringLiteral("Small Result Sheet")));
    EXPECT_TRUE(textsOf(r, 2).contains(QStringLiteral("End of sheet")));
    EXPECT_TRUE(r.textDump().startsWith(QLatin1String("--- page 1 of 3 ---\nSmall Result Sheet\n")));
}

TEST(PageCodes, OnlyLabelCaptionsAreReplaced)
{
    SheetLayout l = sheetfixture::smallSheet();
    // Only %p and %P are codes, and their case matters: page number and page count. An unknown
    // code, a percent sign after a number and a lone one at the end must come out unchanged, so
    // one page gives "1/1 %x 100% %".
    l.findControl(u"Paging")->caption = QStringLiteral("%p/%P %x 100% %");
    auto rows = std::make_shared<RowTable>(QStringList{QStringLiteral("sn"), QStringLiteral("student_no")},
                                           QList<QVariantList>{{1.0, QStringLiteral("%p %P")}});
    SheetRenderer r(l, rows);
    const QStringList texts = textsOf(r, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("1/1 %x 100% %")));
    EXPECT_TRUE(texts.contains(QStringLiteral("%p %P"))) << "a field value is printed as it is";
}

struct StoredPaging {
    const char* sheet;
    const char* caption;
    const char* firstPage;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the struct.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const StoredPaging& p, std::ostream* os) { *os << p.sheet; }

class StoredSheetPaging : public ::testing::TestWithParam<StoredPaging> {};

// 120 rows on either stored sheet, with its page-number label switched on as the sheets do
// for page-of-pages numbering, take three pages.
TEST_P(StoredSheetPaging, HundredTwentyRowsTakeThreeNumberedPages)
{
    auto l = loadSheetLayout(QString::fromLatin1(GetParam().sheet));
    ASSERT_TRUE(l);
    SheetControl* paging = l->findControl(u"Paging");
    paging->visible = true;
    paging->height = 255;
    paging->caption = QString::fromLatin1(GetParam().caption);
    SheetRenderer r(*l, sheetfixture::numberedRows(120));
    ASSERT_EQ(r.pageCount(), 3);
    EXPECT_TRUE(textsOf(r, 0).contains(QString::fromLatin1(GetParam().firstPage)))
        << r.pageText(0).toStdString();
    // The text for the last page is made from the first page's by turning each 1 into a 3: "Page
    // 1  of  3" becomes "Page  3  of  3". This holds only while the page number is the one place
    // with a 1 in firstPage.
    EXPECT_TRUE(textsOf(r, 2).contains(QString(QString::fromLatin1(GetParam().firstPage))
                                           .replace(QLatin1Char('1'), QLatin1Char('3'))));
    EXPECT_TRUE(textsOf(r, 2).contains(QStringLiteral("REG/0120")));
}

// The two captions differ in the blanks around "of", and the expected texts keep them, so the
// spacing has to survive the replacement of the codes.
INSTANTIATE_TEST_SUITE_P(Sheets, StoredSheetPaging,
                         ::testing::Values(StoredPaging{"ExamCollege", "Page  %p  of  %P",
                                                        "Page  1  of  3"},
                                           StoredPaging{"ca", "Page  %p of %P", "Page  1 of 3"}));

TEST(Fields, PrintTheirRowValues)
{
    SheetLayout l = sheetfixture::smallSheet();
    auto& detail = l.section(SectionKind::Detail).controls;
    // Bound to "GPA" while the table below calls its column "gpa": the box prints only if the
    // lookup ignores case.
    detail.push_back(sheetfixture::textBox(QStringLiteral("TGp"), 4000, 600, QStringLiteral("GPA")));
    detail.push_back(sheetfixture::textBox(QStringLiteral("TMiss"), 5000, 600, QStringLiteral("exam")));
    struct Case {
        QVariant value;
        const char* printed;
    };
    // Whole doubles print without a decimal part, and 0.1 + 0.2, which is slightly more than 0.3
    // in binary, must not show its stray digits. Text keeps its outer blanks.
    const Case cases[] = {{QVariant(12.0), "12"}, {QVariant(12.5), "12.5"}, {QVariant(-3.0), "-3"},
                          {QVariant(0.1 + 0.2), "0.3"}, {QVariant(QStringLiteral(" B ")), " B "},
                          {QVariant(7), "7"}};
    auto rows = std::make_shared<RowTable>(
        QStringList{QStringLiteral("SN"), QStringLiteral("Student_No"), QStringLiteral("gpa")},
        QList<QVariantList>{});
    for (const Case& c : cases)
        rows->addRow({1.0, QStringLiteral("REG"), c.value});
    rows->addRow({2.0, QVariant()});  // a short row and a null value print nothing
    SheetRenderer r(l, rows);

    // A field without a column is reported by its field name, and its box is left out of the page
    // items altogether, as the loop below checks.
    EXPECT_EQ(r.unboundFields(), QStringList{QStringLiteral("exam")});
    std::vector<QString> gp;
    int rowsSeen = 0;
    for (const PaintedText& t : r.pageItems(0)) {
        if (t.control == QLatin1String("TGp"))
            gp.push_back(t.text);
        // Counts the rows by their student number box: six cases and the short row make 7, while
        // TGp appears just 6 times because the short row has no third cell.
        rowsSeen += t.control == QLatin1String("TNo");
        EXPECT_NE(t.control, QStringLiteral("TMiss"));
    }
    EXPECT_EQ(rowsSeen, int(std::size(cases)) + 1) << "columns are found without regard to case";
    ASSERT_EQ(gp.size(), std::size(cases));
    for (size_t i = 0; i < gp.size(); ++i)
        EXPECT_EQ(gp[i], QString::fromLatin1(cases[i].printed));
}

TEST(HiddenControls, AreNotPaintedAndTakeNoRoom)
{
    SheetLayout l = sheetfixture::smallSheet();
    // With the name box hidden no "REG/" may appear in the dump, and with its heading hidden no
    // "Name".
    l.findControl(u"TName")->visible = false;
    l.findControl(u"HName")->visible = false;
    // A hidden control far below the band would otherwise stretch every row.
    SheetControl deep = sheetfixture::textBox(QStringLiteral("TDeep"), 0, 500, QStringLiteral("sn"));
    // Were this box counted, each row would need more than 5000 twips and 39 rows would run over
    // many pages. The values are set before push_back, which stores a copy.
    deep.top = 5000;
    deep.visible = false;
    l.section(SectionKind::Detail).controls.push_back(deep);
    l.section(SectionKind::ReportFooter).visible = false;

    SheetRenderer r(l, sheetfixture::numberedRows(39));
    EXPECT_EQ(r.pageCount(), 1) << "39 rows leave no room for the report footer, but it is hidden";
    const QString text = r.textDump();
    for (const char* absent : {"REG/", "Name", "End of sheet"})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
    // Each text stands on its own line in the dump, so the line breaks on both sides make sure a
    // whole serial number is matched and not part of a longer text.
    EXPECT_TRUE(text.contains(QLatin1String("\n39\n")));
}

// --- painting ---------------------------------------------------------------------------

// Paints page 1 of a one-row sheet holding just `extra` in its report header, at 144 dpi.
QImage paintHeader(const std::vector<SheetControl>& extra)
{
    SheetLayout l = sheetfixture::smallSheet();
    l.section(SectionKind::ReportHeader).controls = extra;
    SheetRenderer r(l, sheetfixture::numberedRows(1));
    // At 144 dpi one pixel is 10 twips, the scale that px and the alignment test rely on. Change
    // it in all three places or in none.
    const double dpi = 144;
    QImage image(qRound(kPaperWidthTwips / kTwipsPerInch * dpi),
                 qRound(kPaperHeightTwips / kTwipsPerInch * dpi), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the white ground is what lets the tests count ink.
    image.fill(Qt::white);
    QPainter p(&image);
    r.paintPage(p, 0, QRectF(QPointF(0, 0), QSizeF(image.size())));
    // Finishes the painting before the image is returned, instead of leaving it to the painter's
    // destructor, which runs after the return value is made.
    p.end();
    return image;
}

// Pixel rectangle of a twips rectangle on the header band (left margin 1000, top 1000).
QRect px(double left, double top, double width, double height)
{
    const double k = 144.0 / 1440.0;
    // Adds the margins and rounds outwards, so a pixel that is only partly covered counts as
    // inside. For example px(2000, 500, 1500, 300) starts at pixel (300, 150) and is 150 by 30.
    return QRectF((1000 + left) * k, (1000 + top) * k, width * k, height * k).toAlignedRect();
}

// A pixel is dark when its grey value is below 128. Passing false for `dark` counts the light
// pixels instead; the area is first clipped to the image, so no pixel outside it is read.
int inkIn(const QImage& image, const QRect& area, bool dark = true)
{
    int n = 0;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            n += (qGray(image.pixel(x, y)) < 128) == dark;
    return n;
}

TEST(LabelPainting, StaysOnOneLineInsideItsBox)
{
    // A long caption in a narrow but tall box: it neither wraps nor spills out.
    SheetControl c = label(QStringLiteral("Long"), 2000, 500, 1500, 1200,
                           QStringLiteral("WWWWWW WWWWWW WWWWWW WWWWWW"));
    const QImage image = paintHeader({c});
    EXPECT_GT(inkIn(image, px(2000, 500, 1500, 300)), 50) << "the first line is painted";
    EXPECT_EQ(inkIn(image, px(2000, 900, 1500, 800)), 0) << "nothing wraps onto a second line";
    // The box ends at 3500, and the check starts 10 twips further on, leaving one pixel for edge
    // rounding. The checks below the two low boxes leave the same gap.
    EXPECT_EQ(inkIn(image, px(3510, 400, 4000, 400)), 0) << "nothing passes the right edge";

    // A box lower than the line cuts the text at its bottom edge.
    SheetControl low = label(QStringLiteral("Low"), 2000, 500, 4000, 100, QStringLiteral("HHHH"));
    const QImage cut = paintHeader({low});
    EXPECT_GT(inkIn(cut, px(2000, 500, 4000, 100)), 0);
    EXPECT_EQ(inkIn(cut, px(2000, 610, 4000, 300)), 0);

    // A 12-point text box is 240 twips high, less than the line: descenders are cut there.
    SheetControl deep = label(QStringLiteral("Deep"), 2000, 500, 4000, 240, QStringLiteral("gypq"));
    const QImage descenders = paintHeader({deep});
    EXPECT_GT(inkIn(descenders, px(2000, 500, 4000, 240)), 0);
    EXPECT_EQ(inkIn(descenders, px(2000, 750, 4000, 300)), 0);
}

TEST(LabelPainting, FollowsItsAlignment)
{
    struct Case {
        Align align;
        double inkFrom, inkTo;  // where the ink's middle may lie, in twips across the box
    };
    // The box is 8000 twips wide, so centred ink should have its middle near 4000; the ranges
    // leave room for the width of the glyphs.
    const Case cases[] = {{Align::Left, 0, 1500}, {Align::Center, 3000, 5000}, {Align::Right, 6500, 8000}};
    for (const Case& c : cases) {
        const QImage image =
            paintHeader({label(QStringLiteral("A"), 0, 0, 8000, 300, QStringLiteral("IIII"), c.align)});
        const QRect band = px(0, 0, 8000, 300);
        long sum = 0;
        int n = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    sum += x;
                    ++n;
                }
        // Stops here when nothing was painted, since the mean below divides by n.
        ASSERT_GT(n, 0);
        // Mean pixel column back to twips, less the left margin: a mean of 500 gives 500 * 10 -
        // 1000 = 4000, the middle of the box.
        const double middleTwips = double(sum) / n * 10 - 1000;
        EXPECT_GE(middleTwips, c.inkFrom) << int(c.align);
        EXPECT_LE(middleTwips, c.inkTo) << int(c.align);
    }
}

TEST(LabelPainting, LeavesWhatLiesBehindItVisible)
{
    // A label over a black bar: only the glyphs change the bar, no background is filled.
    const QImage image = paintHeader({bar(QStringLiteral("Bar"), 0, 0, 6000, 600),
                                      label(QStringLiteral("Over"), 1000, 100, 4000, 300,
                                            QStringLiteral("Text over a rule"))});
    const QRect box = px(1000, 100, 4000, 300);
    const int light = inkIn(image, box, false);
    EXPECT_GT(inkIn(image, box), box.width() * box.height() / 2) << "the bar shows through";
    EXPECT_EQ(light, 0) << "black text on a black bar leaves it black";

    SheetControl filled = label(QStringLiteral("Over"), 1000, 100, 4000, 300, QStringLiteral("x"));
    // The opposite case: the box is about 400 by 30 pixels, and with a white ground and a single
    // small letter more than half of them must turn light.
    filled.backColor = QColor(Qt::white);
    const QImage covered = paintHeader({bar(QStringLiteral("Bar"), 0, 0, 6000, 600), filled});
    EXPECT_GT(inkIn(covered, box, false), box.width() * box.height() / 2)
        << "a back colour, when a control has one, covers the box";
}

TEST(ImagePainting, BarsLinesAndTheLogo)
{
    SheetControl line;
    line.kind = ControlKind::Line;
    line.name = QStringLiteral("Line1");
    line.left = 5000;
    // No width at all: the line must still be painted with a visible stroke, so the check below
    // looks at a strip of 20 twips on either side of it.
    line.width = 0;
    line.height = 1000;
    SheetControl logo = bar(QStringLiteral("Logo"), 6000, 0, 1200, 1410);
    logo.picture = QStringLiteral("logo.png");
    const QImage image = paintHeader({bar(QStringLiteral("Bar"), 0, 0, 3000, 15), line, logo});

    // The bar is 15 twips or 1.5 pixels high, which px rounds to 2 rows of 300. All 600 pixels
    // must be dark, so a thin rule may not fade in its partly covered row.
    EXPECT_EQ(inkIn(image, px(0, 0, 3000, 15)), px(0, 0, 3000, 15).width() * px(0, 0, 3000, 15).height());
    EXPECT_GT(inkIn(image, px(4980, 0, 40, 1000)), 50) << "a vertical line down its box";
    EXPECT_EQ(inkIn(image, px(4000, 0, 900, 1000)), 0);
    // The logo is painted in colour inside its box.
    int coloured = 0;
    const QRect box = px(6000, 0, 1200, 1410);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            coloured += image.pixel(x, y) != qRgb(255, 255, 255);
    // Counts whatever is not pure white, as light colours would escape inkIn. The box has 120 *
    // 141 = 16920 pixels, so more than 5640 must be painted.
    EXPECT_GT(coloured, box.width() * box.height() / 3);
}

}  // namespace

#include "reports/engine/pagination.h"
#include "sheet_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace sheets;

std::vector<int> rowsPerPage(const SheetPages& p)
{
    std::vector<int> out;
    for (const SheetPage& page : p.pages) {
        int n = 0;
        for (const PlacedBand& b : page.bands)
            n += b.section == SectionKind::Detail;
        out.push_back(n);
    }
    return out;
}

int countOf(const SheetPage& page, SectionKind kind)
{
    int n = 0;
    for (const PlacedBand& b : page.bands)
        n += b.section == kind;
    return n;
}

TEST(Pagination, RowsFillPagesAndTheReportFooterFollowsTheLastRow)
{
    struct Case {
        int rows;
        std::vector<int> perPage;
        int footerPage;  // 0-based page of the report footer
    };
    // 39 rows fit under the report header, 46 on every later page (see the fixture); the
    // report footer needs 1000 twips above the page footer.
    const Case cases[] = {
        {0, {0}, 0},
        {1, {1}, 0},
        {36, {36}, 0},     // the 1000-twip footer still fits under row 36
        {37, {37, 0}, 1},  // ... but not under row 37: it goes on a page of its own
        {39, {39, 0}, 1},
        {40, {39, 1}, 1},
        {85, {39, 46, 0}, 2},
        {120, {39, 46, 35}, 2},
        {127, {39, 46, 42}, 2},
        {128, {39, 46, 43, 0}, 3},
    };
    const SheetLayout layout = sheetfixture::smallSheet();
    for (const Case& c : cases) {
        const SheetPages p = paginate(layout, c.rows);
        EXPECT_EQ(rowsPerPage(p), c.perPage) << c.rows << " rows";
        for (int i = 0; i < p.pageCount(); ++i)
            EXPECT_EQ(countOf(p.pages[i], SectionKind::ReportFooter), i == c.footerPage ? 1 : 0)
                << c.rows << " rows, page " << i + 1;
    }
}

TEST(Pagination, HeadersAndFootersStandWhereTheyBelong)
{
    const SheetLayout layout = sheetfixture::smallSheet();
    const SheetPages p = paginate(layout, 120);
    ASSERT_EQ(p.pageCount(), 3);
    const double footTop = kPaperHeightTwips - 1000 - 500;
    int row = 0;
    for (int i = 0; i < p.pageCount(); ++i) {
        const auto& bands = p.pages[i].bands;
        EXPECT_EQ(countOf(p.pages[i], SectionKind::ReportHeader), i == 0 ? 1 : 0);
        EXPECT_EQ(countOf(p.pages[i], SectionKind::PageHeader), 1);
        EXPECT_EQ(countOf(p.pages[i], SectionKind::PageFooter), 1);
        // The page footer sits on the bottom margin; the page header right under the
        // report header on page 1, at the top margin afterwards.
        EXPECT_EQ(bands.back().section, SectionKind::PageFooter);
        EXPECT_DOUBLE_EQ(bands.back().top, footTop);
        const auto header = std::find_if(bands.begin(), bands.end(), [](const PlacedBand& b) {
            return b.section == SectionKind::PageHeader;
        });
        EXPECT_DOUBLE_EQ(header->top, i == 0 ? 3000 : 1000);
        for (const PlacedBand& b : bands) {
            if (b.section != SectionKind::Detail)
                continue;
            EXPECT_EQ(b.row, row++) << "rows keep their order";
            EXPECT_LE(b.top + 300, footTop) << "a row never runs into the page footer";
        }
    }
    EXPECT_EQ(row, 120);
}

TEST(Pagination, RowsAreNeverSplitWhateverTheirHeight)
{
    for (int h : {280, 295, 305, 320, 340, 1234}) {
        SheetLayout layout = sheetfixture::smallSheet();
        layout.section(SectionKind::Detail).height = h;
        const SheetPages p = paginate(layout, 200);
        const double footTop = kPaperHeightTwips - 1000 - 500;
        int rows = 0;
        for (const SheetPage& page : p.pages)
            for (const PlacedBand& b : page.bands)
                if (b.section == SectionKind::Detail) {
                    ++rows;
                    EXPECT_LE(b.top + h, footTop) << "height " << h << ", row " << b.row;
                }
        EXPECT_EQ(rows, 200);
    }
}

TEST(Pagination, SectionsWithoutHeightTakeNoRoomAndPrintNoBand)
{
    SheetLayout layout = sheetfixture::smallSheet();
    // Page numbers off: the page-number label and the page footer get no height.
    layout.section(SectionKind::PageFooter).height = 0;
    layout.section(SectionKind::PageFooter).controls[0].height = 0;
    layout.section(SectionKind::ReportHeader).visible = false;
    const SheetPages p = paginate(layout, 100);
    // Rows now start under the page header at 1500 and run to the bottom margin.
    const int perPage = int((kPaperHeightTwips - 1000 - 1500) / 300);
    ASSERT_GE(p.pageCount(), 2);
    EXPECT_EQ(rowsPerPage(p)[0], perPage);
    for (const SheetPage& page : p.pages) {
        EXPECT_EQ(countOf(page, SectionKind::PageFooter), 0);
        EXPECT_EQ(countOf(page, SectionKind::ReportHeader), 0);
    }
}

TEST(Pagination, ABandTallerThanAPageStillEnds)
{
    SheetLayout layout = sheetfixture::smallSheet();
    layout.section(SectionKind::Detail).height = 20000;
    const SheetPages p = paginate(layout, 3);
    EXPECT_EQ(rowsPerPage(p), (std::vector<int>{0, 1, 1, 1, 0}))
        << "each oversized row gets a page of its own, cut off at the footer";
}

}  // namespace

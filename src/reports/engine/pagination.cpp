/*
 * Works out which bands stand on which page and how far down. paginate goes through the sheet in
 * printing order with a running height y: place records a band and moves y on, startPage closes
 * the current page with its footer and opens the next, and ensureRoom breaks the page before a
 * band that would cross the footer line. One page exists even without rows.
 */
#include "reports/engine/pagination.h"

namespace sheets {

SheetPages paginate(const SheetLayout& layout, int rowCount)
{
    const int headerH = layout.section(SectionKind::ReportHeader).printedHeight();
    const int pageHeadH = layout.section(SectionKind::PageHeader).printedHeight();
    const int detailH = layout.section(SectionKind::Detail).printedHeight();
    const int pageFootH = layout.section(SectionKind::PageFooter).printedHeight();
    const int footerH = layout.section(SectionKind::ReportFooter).printedHeight();

    const double bodyTop = layout.margins.top;
    const double footTop = kPaperHeightTwips - layout.margins.bottom - pageFootH;

    SheetPages out;
    double y = 0;
    bool pageHasBody = false;  // something besides the page header stands on the page

    auto place = [&](SectionKind kind, int row, int height) {
        // A detail row keeps its band even at height 0; other sections without height leave none.
        if (height > 0 || kind == SectionKind::Detail)
            out.pages.back().bands.push_back({kind, row, y});
        y += height;
    };
    auto startPage = [&] {
        if (!out.pages.empty() && pageFootH > 0)
            out.pages.back().bands.push_back({SectionKind::PageFooter, -1, footTop});
        out.pages.emplace_back();
        y = bodyTop;
        pageHasBody = false;
    };
    // A band that cannot fit even on an empty page is printed there anyway, cut off at the
    // footer, rather than pushing pages out for ever.
    auto ensureRoom = [&](int height) {
        // A band that ends exactly at footTop still fits.
        if (pageHasBody && y + height > footTop) {
            startPage();
            place(SectionKind::PageHeader, -1, pageHeadH);
        }
        pageHasBody = true;
    };

    startPage();
    place(SectionKind::ReportHeader, -1, headerH);
    place(SectionKind::PageHeader, -1, pageHeadH);
    // A printed report header counts as body, so a first row that does not fit below it moves to
    // page 2.
    pageHasBody = headerH > 0;
    for (int r = 0; r < rowCount; ++r) {
        ensureRoom(detailH);
        place(SectionKind::Detail, r, detailH);
    }
    if (footerH > 0) {
        ensureRoom(footerH);
        place(SectionKind::ReportFooter, -1, footerH);
    }
    // startPage puts footers on finished pages only, so the last page gets its own here.
    if (pageFootH > 0)
        out.pages.back().bands.push_back({SectionKind::PageFooter, -1, footTop});
    return out;
}

}  // namespace sheets

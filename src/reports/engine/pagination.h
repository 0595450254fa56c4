#pragma once
// Banded paging: the report header once, the page header at the top and the page footer at
// the bottom of every page, one detail band per row (a row never splits across pages), and
// the report footer after the last row, on a page of its own when it does not fit.
// Section heights do not depend on the data, so the pages follow from the row count alone;
// this is the first of the two passes, the second paints with the page count known.

#include "reports/engine/sheetlayout.h"

#include <vector>

namespace sheets {

struct PlacedBand {
    SectionKind section = SectionKind::Detail;
    int row = -1;    // the data row of a detail band, -1 for the others
    double top = 0;  // twips from the top edge of the paper
};

struct SheetPage {
    std::vector<PlacedBand> bands;  // in printing order
};

struct SheetPages {
    std::vector<SheetPage> pages;
    int pageCount() const { return static_cast<int>(pages.size()); }
};

SheetPages paginate(const SheetLayout& layout, int rowCount);

}  // namespace sheets

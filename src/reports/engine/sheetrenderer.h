#pragma once
// Paints a paged sheet with QPainter. The same code draws a page in a preview widget, on a
// printer and into a PDF file; the painter's user space is the paper in twips, scaled to the
// device's resolution.
//
// Labels and text boxes print on one line, in their box, clipped to it, on a transparent
// background unless the control has a back colour. An image without a picture is a solid
// black bar; a line is a thin stroke from the box's top-left to its bottom-right corner.

#include "reports/engine/pagination.h"
#include "reports/engine/rowsource.h"
#include "reports/engine/sheetlayout.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace sheets {

// One text the renderer painted (or would paint) on a page.
struct PaintedText {
    SectionKind section = SectionKind::Detail;
    int row = -1;     // data row of a detail band, -1 elsewhere
    QString control;  // the control's name
    QString text;     // page codes replaced, field values formatted
    QRectF box;       // on the paper, in twips
};

// The font the screen and the printer use in place of a design font: the metric-compatible
// Liberation faces stand in for Arial, Times New Roman and Courier New.
QString printedFontFamily(const QString& designFamily);

class SheetRenderer {
public:
    // Pages the layout over the rows (the first pass). The renderer keeps its own copy of
    // the layout; the rows are shared, and must not change while the renderer lives.
    SheetRenderer(SheetLayout layout, std::shared_ptr<const RowSource> rows);

    const SheetLayout& layout() const { return m_layout; }
    const SheetPages& pages() const { return m_pages; }
    int pageCount() const { return m_pages.pageCount(); }
    static QSizeF paperSize() { return {kPaperWidthTwips, kPaperHeightTwips}; }

    // Text-box fields that the rows do not have; those boxes print nothing.
    QStringList unboundFields() const;

    // Paints page `index` (0-based) in the painter's current user space, taken as twips from
    // the paper's top-left corner.
    void paintPage(QPainter& painter, int index) const;
    // Paints page `index` scaled into `target`, given in the painter's current user space
    // (a preview at any zoom).
    void paintPage(QPainter& painter, int index, const QRectF& target) const;

    // Prints every page on a printer or PDF writer, on A4 portrait paper. The device's own
    // unprintable margins are allowed for, so a page lands where it would on the paper.
    bool print(QPagedPaintDevice& device, QString* error = nullptr) const;

    // Writes every page to a PDF file. The file appears only when it is complete: it is
    // written under a temporary name and renamed over `path` at the end. A missing folder
    // is created.
    bool writePdf(const QString& path, QString* error = nullptr) const;

    // What the painter draws as text, page by page, in painting order.
    std::vector<PaintedText> pageItems(int index) const;
    // The texts of one page, one per line.
    QString pageText(int index) const;
    // Every page: a line "--- page N of M ---" before each page's texts.
    QString textDump() const;

private:
    struct Item {
        const SheetControl* control;
        int section;
        int controlIndex;
        int row;
        QRectF box;
        QString text;  // labels and text boxes
    };
    // A text laid out once in one font: its glyphs from the top-left of its line, how far
    // it advances and where its ink lies.
    struct ShapedText {
        QList<QGlyphRun> runs;
        double advance = 0;
        QRectF ink;
    };
    void walk(int index, const std::function<void(const Item&)>& visit) const;
    void paintText(QPainter& painter, const Item& item) const;
    void paintOther(QPainter& painter, const Item& item) const;
    const ShapedText& shaped(int fontSlot, const QString& text) const;

    SheetLayout m_layout;
    std::shared_ptr<const RowSource> m_rows;
    SheetPages m_pages;
    // Per section, per control: the row column of a text box (-1 otherwise) and the slot of
    // its font in m_fonts (-1 for controls without text).
    std::vector<std::vector<int>> m_columns;
    std::vector<std::vector<int>> m_fontSlots;
    std::vector<QFont> m_fonts;
    // Sheets repeat the same few texts (grades, remarks, scores) on every row, so each is
    // laid out once per font.
    mutable std::vector<QHash<QString, ShapedText>> m_shaped;
};

}  // namespace sheets

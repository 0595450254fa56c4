/*
 * Turns a sheet design and its rows into painted pages, a PDF file or plain text. The constructor
 * pages the layout once and resolves each control's column and font, so later calls only look
 * these up by index. walk alone decides which controls a page shows, where and with what text;
 * painting and the text output both go through it and therefore agree. Positions stay in twips
 * until the painter's transform takes them to the device. Shaped texts are cached between pages
 * even by const calls, without a lock, so one renderer must not paint from two threads at once.
 */
#include "reports/engine/sheetrenderer.h"

#include "platform/core/fileops.h"
#include "reports/engine/layoutfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace sheets {

namespace {

// Thin lines: about half a point, so they stay visible on paper and on screen alike.
constexpr double kLinePenTwips = 10.0;

// Replaces the page codes in a single pass, so inserted digits are never scanned again. "Page %p
// of %P" on page 2 of 7 becomes "Page 2 of 7"; a percent sign before any other character, or at
// the end, prints as it is.
QString withPageCodes(const QString& caption, int page, int pages)
{
    if (!caption.contains(u'%'))
        return caption;
    QString out;
    out.reserve(caption.size() + 8);
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'%' && i + 1 < caption.size()) {
            if (caption[i + 1] == u'p') {
                out += QString::number(page);
                ++i;
                continue;
            }
            if (caption[i + 1] == u'P') {
                out += QString::number(pages);
                ++i;
                continue;
            }
        }
        out += caption[i];
    }
    return out;
}

QFont makeFont(const SheetFont& f)
{
    QFont font(printedFontFamily(f.name));
    // Pixel sizes in twips space: the painter's scale takes them to any device, and the
    // glyphs keep their design proportions on screen and paper alike.
    font.setPixelSize(std::max(1, qRound(f.size * kTwipsPerPoint)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    // Hinting would bend the glyphs to one device's pixel grid, and the widths measured here could
    // then differ between screen and paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

}  // namespace

// The Liberation families have the same character widths as the fonts they replace, so texts keep
// the widths the design was drawn for. Other names come back trimmed but otherwise unchanged.
QString printedFontFamily(const QString& designFamily)
{
    const QString f = designFamily.trimmed();
    if (f.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (f.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (f.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return f;
}

SheetRenderer::SheetRenderer(SheetLayout layout, std::shared_ptr<const RowSource> rows)
    : m_layout(std::move(layout)), m_rows(std::move(rows))
{
    // An empty table stands in for a missing one, so the rest of the class can use m_rows without
    // a null test.
    if (!m_rows)
        m_rows = std::make_shared<RowTable>();
    // Reads the members, as the parameters have already been moved from.
    m_pages = paginate(m_layout, m_rows->rowCount());
    std::vector<SheetFont> distinct;
    for (const SheetSection& s : m_layout.sections) {
        // m_columns and m_fontSlots get one list per section and one entry per control, also for
        // controls that need neither. This keeps [section][control] valid in both; -1 means no
        // column or no font.
        auto& cols = m_columns.emplace_back();
        auto& fontSlots = m_fontSlots.emplace_back();
        for (const SheetControl& c : s.controls) {
            cols.push_back(c.kind == ControlKind::TextBox ? m_rows->columnIndex(c.dataField) : -1);
            int slot = -1;
            if (c.kind == ControlKind::Label || c.kind == ControlKind::TextBox) {
                const auto it = std::find(distinct.begin(), distinct.end(), c.font);
                // The slot is taken before the font is added, when the end position equals the
                // index the new font will get. Three controls with fonts X, Y, X get slots 0, 1,
                // 0. distinct and m_fonts must grow together for the slot to fit both.
                slot = int(it - distinct.begin());
                if (it == distinct.end()) {
                    distinct.push_back(c.font);
                    m_fonts.push_back(makeFont(c.font));
                }
            }
            fontSlots.push_back(slot);
        }
    }
    // One cache for each font slot, since the same text has other glyphs and widths in another
    // font.
    m_shaped.resize(m_fonts.size());
}

// Lists each field name once, in layout order. Hidden text boxes are included, because visibility
// is not tested.
QStringList SheetRenderer::unboundFields() const
{
    QStringList out;
    for (size_t s = 0; s < m_layout.sections.size(); ++s)
        for (size_t i = 0; i < m_layout.sections[s].controls.size(); ++i) {
            const SheetControl& c = m_layout.sections[s].controls[i];
            if (c.kind == ControlKind::TextBox && m_columns[s][i] < 0 &&
                !out.contains(c.dataField))
                out << c.dataField;
        }
    return out;
}

// Visits the visible controls of one page in band order and then layout order, which is also the
// painting order. An index outside the pages visits nothing.
void SheetRenderer::walk(int index, const std::function<void(const Item&)>& visit) const
{
    if (index < 0 || index >= pageCount())
        return;
    const int pageNo = index + 1;
    const double left = m_layout.margins.left;
    for (const PlacedBand& band : m_pages.pages[index].bands) {
        const int s = static_cast<int>(band.section);
        const SheetSection& section = m_layout.sections[s];
        if (!section.visible)
            continue;
        for (size_t i = 0; i < section.controls.size(); ++i) {
            const SheetControl& c = section.controls[i];
            if (!c.visible)
                continue;
            // The box is measured from the paper's edge: a control at left 100 on a sheet with a
            // left margin of 2040 starts at 2140. band.top already counts from the top of the
            // paper, so no top margin is added.
            Item item{&c, s, static_cast<int>(i), band.row,
                      QRectF(left + c.left, band.top + c.top, c.width, c.height), QString()};
            if (c.kind == ControlKind::Label) {
                item.text = withPageCodes(c.caption, pageNo, pageCount());
            } else if (c.kind == ControlKind::TextBox) {
                const int col = m_columns[s][i];
                // Outside the detail band the row is -1, so a text box there stays empty, as does
                // one whose field has no column.
                if (col >= 0 && band.row >= 0)
                    item.text = fieldText(m_rows->value(band.row, col));
            } else if (c.kind == ControlKind::Line) {
                // Lines are visited before the size test below, because a horizontal line has no
                // height and a vertical one no width.
                visit(item);
                continue;
            }
            if (c.width > 0 && c.height > 0)
                visit(item);
        }
    }
}

// Lays the text out as one unwrapped line at the origin and keeps its glyphs, advance and ink
// bounds. The reference points into the cache, which a later call may clear or rearrange, so
// finish with it before asking for another text.
const SheetRenderer::ShapedText& SheetRenderer::shaped(int fontSlot, const QString& text) const
{
    auto& cache = m_shaped[fontSlot];
    if (auto it = cache.constFind(text); it != cache.constEnd())
        return *it;
    if (cache.size() > 20000)  // a sheet of unique texts: keep the memory bounded
        cache.clear();
    QTextLayout layout(text, m_fonts[fontSlot]);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
    ShapedText out;
    if (line.isValid()) {
        out.runs = line.glyphRuns();
        out.advance = line.naturalTextWidth();
        // The glyphs' own outlines, not the line box: most texts then prove to lie inside
        // their boxes and need no clipping.
        for (const QGlyphRun& run : out.runs) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                // The outline is relative to the glyph's own origin; adding its position puts it
                // in the line's coordinates. Blanks have an empty outline and add nothing.
                const QRectF glyph = font.boundingRect(glyphs[i]);
                if (!glyph.isEmpty())
                    out.ink |= glyph.translated(positions[i]);
            }
            // Underlines and similar strokes are not part of any glyph outline, so the run's whole
            // rectangle is added to make the clipping test see them.
            if (run.underline() || run.overline() || run.strikeOut())
                out.ink |= run.boundingRect();
        }
    }
    return *cache.insert(text, std::move(out));
}

void SheetRenderer::paintText(QPainter& painter, const Item& item) const
{
    const SheetControl& c = *item.control;
    const QRectF& box = item.box;
    // The background comes before the test for empty text, so an empty field still shows its
    // colour.
    if (c.backColor)
        painter.fillRect(box, *c.backColor);
    if (item.text.isEmpty())
        return;
    const int slot = m_fontSlots[item.section][item.controlIndex];
    const ShapedText& t = shaped(slot, item.text);
    double x = box.left();
    // In a box 1000 wide, a text of advance 400 starts 600 from the left edge when right-aligned
    // and 300 when centred. A wider text gives a negative offset and passes the left edge, where
    // the clip cuts it.
    if (c.align == Align::Right)
        x = box.right() - t.advance;
    else if (c.align == Align::Center)
        x = box.left() + (box.width() - t.advance) / 2;
    // The line hangs from the top of its box, as the designer shows it.
    const QPointF origin(x, box.top());
    painter.setPen(c.foreColor);
    // Most texts lie inside their boxes; only those whose ink passes an edge are clipped.
    const bool clip = !box.contains(t.ink.translated(origin));
    if (clip) {
        painter.save();
        // Intersecting keeps any clip the caller has set, and the save and restore around it stop
        // this one from reaching the next control.
        painter.setClipRect(box, Qt::IntersectClip);
    }
    for (const QGlyphRun& run : t.runs)
        painter.drawGlyphRun(origin, run);
    if (clip)
        painter.restore();
}

void SheetRenderer::paintOther(QPainter& painter, const Item& item) const
{
    const SheetControl& c = *item.control;
    const QRectF& box = item.box;
    if (c.kind == ControlKind::Line) {
        QPen pen(c.foreColor, kLinePenTwips);
        // Flat caps end the stroke exactly at the corners; square or round ones would lengthen it
        // by half the pen width.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(box.topLeft(), box.topLeft() + QPointF(c.width, c.height));
        return;
    }
    if (c.backColor)
        painter.fillRect(box, *c.backColor);
    const QImage picture = layoutPicture(c.picture);
    // A picture that cannot be found leaves just the background, as does a control with a
    // background colour and no picture.
    if (picture.isNull())
        return;
    // The picture keeps its proportions, centred in its box.
    const QSizeF fitted = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(box.center());
    painter.drawImage(target, picture);
}

void SheetRenderer::paintPage(QPainter& painter, int index) const
{
    // Runs of bars (the rules) go out as one path: far less for a PDF to hold and for a
    // printer to take, with the painting order kept.
    std::vector<QRectF> bars;
    auto flushBars = [&] {
        if (bars.empty())
            return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRects(bars.data(), int(bars.size()));
        painter.setBrush(Qt::NoBrush);
        bars.clear();
    };
    walk(index, [&](const Item& item) {
        const SheetControl& c = *item.control;
        // Only bars without a background can share the black brush; the others go through
        // paintOther.
        if (c.kind == ControlKind::Image && c.picture.isEmpty() && !c.backColor) {
            bars.push_back(item.box);
            return;
        }
        // Pending bars go out before anything else is painted, so a later control still covers an
        // earlier bar.
        flushBars();
        if (c.kind == ControlKind::Label || c.kind == ControlKind::TextBox)
            paintText(painter, item);
        else
            paintOther(painter, item);
    });
    // Without this, bars at the end of a page would never be drawn.
    flushBars();
}

// Fits the whole paper, margins included, into target. The two directions scale separately, so a
// target without A4 proportions stretches the page.
void SheetRenderer::paintPage(QPainter& painter, int index, const QRectF& target) const
{
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / kPaperWidthTwips, target.height() / kPaperHeightTwips);
    paintPage(painter, index);
    painter.restore();
}

bool SheetRenderer::print(QPagedPaintDevice& device, QString* error) const
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    // A printer may refuse margins below its unprintable edge; whatever it keeps is
    // subtracted below, so the sheet's own margins still count from the paper's edge.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);

    // The page setup has to come before begin, which opens the first page with the settings of
    // that moment.
    QPainter painter;
    if (!painter.begin(&device))
        return fail(QStringLiteral("the printer or PDF file could not be opened for painting"));
    const QPageLayout page = device.pageLayout();
    const QRectF paint = page.paintRect(QPageLayout::Point);
    // Device units per twip: 1 at 1440 dpi, about 0.417 at 600 dpi. The axes are kept apart for
    // printers whose resolutions differ.
    const double sx = device.logicalDpiX() / kTwipsPerInch;
    const double sy = device.logicalDpiY() / kTwipsPerInch;
    for (int i = 0; i < pageCount(); ++i) {
        // begin has already opened the first page, so a new one is requested only between pages.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return fail(QStringLiteral("page %1 could not be started").arg(i + 1));
        }
        painter.save();
        // The painter's origin is the corner of the printable area, so this moves it back to the
        // paper's corner. A kept margin of 12 points at 600 dpi shifts by 12 x 600 / 72 = 100
        // units. The shift is in device units and must therefore precede the scaling.
        painter.translate(-paint.left() * device.logicalDpiX() / 72.0,
                          -paint.top() * device.logicalDpiY() / 72.0);
        painter.scale(sx, sy);
        paintPage(painter, i);
        painter.restore();
    }
    if (!painter.end())
        return fail(QStringLiteral("the pages could not be finished"));
    return true;
}

// Writes through a staged file and commits it only after the pages are printed and flushed; every
// earlier failure returns without a commit. The nested blocks fix the order: the writer is
// destroyed, the file flushed and closed, then the result committed.
bool SheetRenderer::writePdf(const QString& path, QString* error) const
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("the folder %1 could not be created").arg(info.absolutePath()));
    fileops::StagedFile staged(path);
    QString why;
    if (!staged.open(&why))
        return fail(QStringLiteral("%1 could not be written: %2").arg(path, why));
    {
        QFile file;
        // Closing this QFile leaves the handle open, since it belongs to staged, which still needs
        // it for the commit.
        if (!file.open(staged.handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            return fail(QStringLiteral("%1 could not be written: %2").arg(path, file.errorString()));
        {
            // The writer goes before the file is flushed, so nothing it writes last is missed.
            QPdfWriter writer(&file);
            // At 1440 dpi one device unit is one twip, so print scales by exactly 1.
            writer.setResolution(static_cast<int>(kTwipsPerInch));
            writer.setCreator(QStringLiteral("Zararo"));
            writer.setTitle(m_layout.name);
            if (!print(writer, &why))
                return fail(why);
        }
        // Buffered data may fail to reach the disk only now, for instance when it is full, so this
        // result decides whether to commit.
        if (!file.flush())
            return fail(QStringLiteral("%1 could not be written: %2").arg(path, file.errorString()));
    }
    if (!staged.commit(&why))
        return fail(QStringLiteral("%1 could not be written: %2").arg(path, why));
    return true;
}

// Takes its items from the same walk as the painting, so hidden controls are left out. Pictures,
// lines and empty fields carry no text and drop out too.
std::vector<PaintedText> SheetRenderer::pageItems(int index) const
{
    std::vector<PaintedText> out;
    walk(index, [&](const Item& item) {
        if (!item.text.isEmpty())
            out.push_back({kSectionOrder[item.section], item.row, item.control->name, item.text,
                           item.box});
    });
    return out;
}

// One item per line in painting order, which need not be the reading order on the page.
QString SheetRenderer::pageText(int index) const
{
    QString out;
    for (const PaintedText& t : pageItems(index)) {
        out += t.text;
        out += u'\n';
    }
    return out;
}

QString SheetRenderer::textDump() const
{
    QString out;
    for (int i = 0; i < pageCount(); ++i) {
        out += QStringLiteral("--- page %1 of %2 ---\n").arg(i + 1).arg(pageCount());
        out += pageText(i);
    }
    return out;
}

}  // namespace sheets

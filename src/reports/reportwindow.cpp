/*
 * Keeps at most one registered preview window per sheet name and drives it from creation to
 * unloading. Of() builds the window, registers it, lets the sheet frame initialise, then gives it
 * a renderer with no rows; setDataSource() later swaps in a renderer for the real rows. The inner
 * view paints the renderer's pages in a column, and its scale and the scroll position together
 * decide which page counts as current. The renderer behind the preview also does the printing and
 * the PDF file, so zoom has no effect on output. The m_terminated flag, shared by unloading and
 * the destructor, keeps the sheet from being ended twice.
 */
#include "reports/reportwindow.h"

#include "platform/core/events.h"
#include "platform/core/messagehost.h"
#include "platform/ui/closebox.h"
#include "platform/ui/printjob.h"
#include "platform/ui/twips.h"
#include "reporting/rules/pdfname.h"
#include "reports/sheetsettings.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace sheets;

namespace {

// Registry of live windows by sheet name. It holds plain pointers and owns nothing: each window
// takes its own entry out in releaseInstance(), and a name without an entry reads as nullptr.
QHash<QString, ReportWindow*>& windows()
{
    static QHash<QString, ReportWindow*> all;
    return all;
}

// Zoom entries: fixed percentages first, then the two that follow the window's size.
const char* const kZoomEntries[] = {"100%", "75%", "50%", "25%", "150%", "200%", "Page Width",
                                    "Whole Page"};
// These are positions in kZoomEntries and must move with it. Code elsewhere tests for "index >=
// kPageWidthEntry" to mean a zoom that follows the window, so the two entries have to stay last.
constexpr int kPageWidthEntry = 6;
constexpr int kWholePageEntry = 7;

// Room around and between the pages of the preview, in pixels.
constexpr int kGap = 12;

// Empty until setCloseBoxWayOut() is called; closeEvent() tests for that before calling it,
// because calling an empty std::function throws.
std::function<bool(ReportWindow&)>& closeBoxWayOut()
{
    static std::function<bool(ReportWindow&)> wayOut;
    return wayOut;
}

// A sheet ends by unlocking the main window and handing it the focus.
void linkMainWindow()
{
    setMainWindowLink({[](bool on) { FormBase::setMainEnabled(on); },
                       [] {
                           if (QWidget* main = FormBase::mainForm()) {
                               main->activateWindow();
                               main->setFocus();
                           }
                       }});
}

}  // namespace

// The pages one under the other on a grey ground, painted at the zoom's scale.
class ReportPageView : public QWidget {
public:
    explicit ReportPageView(QWidget* parent) : QWidget(parent)
    {
        // Qt does not erase the background of an opaque widget, so paintEvent() has to cover the
        // whole exposed rectangle itself, which its first fill does.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The view only borrows the renderer. Whoever replaces the renderer must call this before the
    // next paint, or the view would paint through a dead pointer.
    void setRenderer(const SheetRenderer* r)
    {
        m_renderer = r;
        relayout();
    }
    void setScale(double pixelsPerTwip)
    {
        m_scale = pixelsPerTwip;
        relayout();
    }
    double scale() const { return m_scale; }
    int pages() const { return m_renderer ? m_renderer->pageCount() : 0; }

    QSizeF pageSize() const
    {
        return {kPaperWidthTwips * m_scale, kPaperHeightTwips * m_scale};
    }
    // Pages are centred, but never closer than kGap to the left edge. With pages 1000 pixels high
    // and the gap of 12, page 0 starts at 12 and page 1 at 12 + 1012 = 1024.
    QRectF pageRect(int index) const
    {
        const QSizeF s = pageSize();
        const double x = std::max<double>(kGap, (width() - s.width()) / 2);
        return {QPointF(x, kGap + index * (s.height() + kGap)), s};
    }
    // The page that covers (or follows) the content line y, 0-based.
    int pageAt(double y) const
    {
        // The boundary between two pages lies in the middle of the gap above the later one. With
        // pages 1000 high the step is 1012, so y = 1017 still gives page 0 and y = 1018 gives
        // (1018 - 6) / 1012 = 1.
        const double step = pageSize().height() + kGap;
        const int i = step > 0 ? static_cast<int>(std::floor((y - kGap / 2.0) / step)) : 0;
        // The inner max keeps the upper bound at 0 when there are no pages; std::clamp is
        // undefined if the upper bound is below the lower one.
        return std::clamp(i, 0, std::max(0, pages() - 1));
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        p.fillRect(e->rect(), QColor(128, 128, 128));
        if (!m_renderer)
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        for (int i = 0; i < pages(); ++i) {
            const QRectF page = pageRect(i);
            if (page.bottom() < e->rect().top())
                continue;
            // Pages run downwards in index order, so once one starts below the exposed area the
            // rest do too.
            if (page.top() > e->rect().bottom())
                break;
            // The shadow goes first, three pixels down and right; the white page then covers all
            // of it but the right and bottom edges.
            p.fillRect(page.translated(3, 3), QColor(64, 64, 64));
            p.fillRect(page, Qt::white);
            p.save();
            // The clip keeps the page's drawing off the grey ground and the neighbouring pages;
            // restore() drops it before the next page's shadow is drawn.
            p.setClipRect(page);
            m_renderer->paintPage(p, i, page);
            p.restore();
        }
    }

private:
    // The scroll area takes its range from this fixed size, so it must be recomputed whenever the
    // scale or the page count changes. Three pages 1000 high give 3 * 1012 + 12 = 3048. Without a
    // page, room for one is kept.
    void relayout()
    {
        const QSizeF s = pageSize();
        const int n = std::max(1, pages());
        setFixedSize(static_cast<int>(std::ceil(s.width())) + 2 * kGap,
                     static_cast<int>(std::ceil(n * (s.height() + kGap))) + kGap);
        // Asked for explicitly, because a new renderer with the same number of pages leaves the
        // size unchanged and a resize alone would not repaint.
        update();
    }

    const SheetRenderer* m_renderer = nullptr;
    double m_scale = 1.0;
};

// --- Instances ---------------------------------------------------------------------------

ReportWindow* ReportWindow::Existing(const QString& sheet) { return windows().value(sheet); }

ReportWindow* ReportWindow::OfKind(int reportKind) { return Of(sheetNameOfKind(reportKind)); }

ReportWindow* ReportWindow::Of(const QString& sheet)
{
    if (ReportWindow* w = Existing(sheet))
        return w;
    const SheetSettings* settings = sheetSettings(sheet);
    if (!settings)
        return nullptr;
    auto* w = new ReportWindow(*settings);
    if (!w->m_frame.hasDesign()) {
        w->m_terminated = true;  // it never locked anything
        delete w;
        return nullptr;
    }
    // Registered before the sheet is built, so a timer that runs during the build finds
    // this instance instead of making a second one.
    windows().insert(sheet, w);
    // Must come before DataReport_Initialize, which locks the main window: the link is also what
    // the destructor uses to give that window back.
    linkMainWindow();
    w->m_frame.DataReport_Initialize(Sheet_Options_Now());
    // Gives the window a renderer even without rows. PrintReport(), Write_Pdf() and renderer() use
    // m_renderer without a null check, so no window may leave here without one.
    w->setDataSource(nullptr);
    return w;
}

ReportWindow::ReportWindow(const SheetSettings& settings)
    : FormBase(Qt::Window), m_frame(settings)
{
    setObjectName(settings.name);
    setWindowTitle(settings.name);
    // Leaves the window at 1 by 1 pixel; Show() relies on its minimum size test to bring such a
    // window back to a usable size.
    m_frame.setHideWindow([this] {
        hide();
        resize(1, 1);
    });
    m_frame.setPause(Do_Events);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ToolBar = new QToolBar(this);
    ToolBar->setMovable(false);
    column->addWidget(ToolBar);

    Zoom = new QComboBox(ToolBar);
    for (const char* e : kZoomEntries)
        Zoom->addItem(QString::fromLatin1(e));
    Zoom->setCurrentIndex(0);
    Zoom->setToolTip(QStringLiteral("Zoom"));
    ToolBar->addWidget(Zoom);
    // The activated signal comes only from the user's choice, not from setCurrentIndex(), so code
    // that changes the entry has to call applyZoom() itself, as setZoomIndex() does.
    connect(Zoom, &QComboBox::activated, this, [this] { applyZoom(); });
    ToolBar->addSeparator();

    auto button = [this](const QString& text, const QString& tip) {
        auto* b = new QToolButton(ToolBar);
        b->setText(text);
        b->setToolTip(tip);
        ToolBar->addWidget(b);
        return b;
    };
    First_Page = button(QStringLiteral("|<"), QStringLiteral("First page"));
    Previous_Page = button(QStringLiteral("<"), QStringLiteral("Previous page"));
    Page_Box = new QLabel(ToolBar);
    Page_Box->setMinimumWidth(110);
    Page_Box->setAlignment(Qt::AlignCenter);
    ToolBar->addWidget(Page_Box);
    Next_Page = button(QStringLiteral(">"), QStringLiteral("Next page"));
    Last_Page = button(QStringLiteral(">|"), QStringLiteral("Last page"));
    ToolBar->addSeparator();
    Print_Button = button(QStringLiteral("Print..."), QStringLiteral("Print"));

    connect(First_Page, &QToolButton::clicked, this, [this] { goToPage(1); });
    // May ask for a page outside the range; goToPage() clamps it.
    connect(Previous_Page, &QToolButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(Next_Page, &QToolButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(Last_Page, &QToolButton::clicked, this, [this] { goToPage(pageCount()); });
    connect(Print_Button, &QToolButton::clicked, this, [this] { Print_Button_Click(); });

    Pages = new QScrollArea(this);
    Pages->setWidgetResizable(false);
    Pages->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Pages->setFocusPolicy(Qt::StrongFocus);
    m_view = new ReportPageView(Pages);
    Pages->setWidget(m_view);
    column->addWidget(Pages, 1);
    // Keeping the page box in step with the view is display upkeep, whatever scrolled it.
    connect(Pages->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updatePageBox(); });
}

ReportWindow::~ReportWindow()
{
    // Takes the window out of the registry while m_frame, which supplies the name, still exists;
    // otherwise Existing() would hand out a destroyed window.
    ReportWindow::releaseInstance();
    // Destroyed without being unloaded (the program ending): the main window is still given
    // back, without running events from inside a destructor.
    if (!m_terminated) {
        m_terminated = true;
        if (mainWindowLink().setEnabled)
            mainWindowLink().setEnabled(true);
    }
}

// Removes the entry only if it points to this window. A window dropped for want of a design was
// never registered, and the name may by then belong to another instance.
void ReportWindow::releaseInstance()
{
    auto& all = windows();
    const QString name = m_frame.settings().name;
    if (all.value(name) == this)
        all.remove(name);
}

void ReportWindow::Form_Unload()
{
    if (m_terminated)
        return;
    // Set before the sheet is ended, so that a second unload arriving meanwhile returns at once
    // and the destructor does not unlock the main window again.
    m_terminated = true;
    m_frame.DataReport_Terminate();
}

void ReportWindow::setCloseBoxWayOut(std::function<bool(ReportWindow&)> wayOut)
{
    closeBoxWayOut() = std::move(wayOut);
}

// The way out returns true when it has dealt with the closing; with false, or with none set, the
// window unloads itself.
void ReportWindow::closeEvent(QCloseEvent* e)
{
    Close_By_Way_Out(*this, e, [this] {
        // A sheet left on its own would be a preview without its panel, or a panel without
        // its sheet: the preview goes as a whole.
        if (!closeBoxWayOut() || !closeBoxWayOut()(*this))
            Unload();
    });
}

// --- Placement ---------------------------------------------------------------------------

int ReportWindow::Left() const { return static_cast<int>(std::lround(twips::left(this))); }
int ReportWindow::Top() const { return static_cast<int>(std::lround(twips::top(this))); }
int ReportWindow::Width() const { return static_cast<int>(std::lround(twips::width(this))); }
int ReportWindow::Height() const { return static_cast<int>(std::lround(twips::height(this))); }
void ReportWindow::setLeft(int tw) { twips::setLeft(this, tw); }
void ReportWindow::setTop(int tw) { twips::setTop(this, tw); }
void ReportWindow::setWidth(int tw) { twips::setWidth(this, tw); }
void ReportWindow::setHeight(int tw) { twips::setHeight(this, tw); }

void ReportWindow::Show()
{
    // Shrunk while the sheet was built and never given a size: a usable one.
    if (width() < 200 || height() < 150) {
        // Takes the largest of the present size, the layout's minimum and 9000 by 7000 twips, in
        // each direction. At 96 dpi a 1 by 1 window thus becomes at least about 600 by 467 pixels.
        const QSize least = minimumSizeHint();
        resize(std::max({width(), least.width(), twips::toPxX(9000)}),
               std::max({height(), least.height(), twips::toPxY(7000)}));
    }
    show();
    // Page Width and Whole Page depend on the viewport, which may not have had its final size
    // while the window was hidden.
    if (Zoom->currentIndex() >= kPageWidthEntry)
        applyZoom();
}

void ReportWindow::Activate()
{
    raise();
    activateWindow();
    // With the focus on the scroll area, the arrow and page keys scroll the preview.
    Pages->setFocus();
}

void ReportWindow::ZOrder(int position)
{
    if (position == 0)
        bringToFront();
    else
        lower();
}

// --- Pages -------------------------------------------------------------------------------

void ReportWindow::setDataSource(std::shared_ptr<const RowSource> rows)
{
    m_rows = std::move(rows);
    // The assignment destroys the old renderer while the view still points to it, so nothing that
    // could paint may come between this line and the next.
    m_renderer = std::make_unique<SheetRenderer>(m_frame.layout(), m_rows);
    m_view->setRenderer(m_renderer.get());
    applyZoom();
}

// There is no renderer yet while the sheet is being built, and events can already reach the window
// then; the count is 0 until setDataSource() has run.
int ReportWindow::pageCount() const { return m_renderer ? m_renderer->pageCount() : 0; }

int ReportWindow::currentPage() const
{
    if (pageCount() == 0)
        return 0;
    return m_view->pageAt(Pages->verticalScrollBar()->value()) + 1;
}

void ReportWindow::goToPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    // Scrolls to half a gap above the page, just where pageAt() begins to count it. A page top at
    // 1024 gives 1018, which reads back as that page if the scroll range reaches so far. Rounding
    // up matters: rounding down a fractional top could fall on the page before.
    Pages->verticalScrollBar()->setValue(
        static_cast<int>(std::ceil(m_view->pageRect(page - 1).top())) - kGap / 2);
    // The scroll bar sends no signal when its value stays the same, so the box is refreshed here
    // as well.
    updatePageBox();
}

// Without pages the box reads "Page 0 of 0" and both comparisons fail, which disables all four
// buttons.
void ReportWindow::updatePageBox()
{
    const int page = currentPage();
    Page_Box->setText(QStringLiteral("Page %1 of %2").arg(page).arg(pageCount()));
    First_Page->setEnabled(page > 1);
    Previous_Page->setEnabled(page > 1);
    Next_Page->setEnabled(page < pageCount());
    Last_Page->setEnabled(page < pageCount());
}

QRectF ReportWindow::firstPageFooterArea() const
{
    if (pageCount() == 0)
        return {};
    const SheetPage& first = m_renderer->pages().pages.front();
    const int height = m_renderer->layout().section(SectionKind::PageFooter).printedHeight();
    for (const PlacedBand& band : first.bands) {
        if (band.section != SectionKind::PageFooter || height <= 0)
            continue;
        const QRectF page = m_view->pageRect(0);
        const double s = m_view->scale();
        // Band positions are twips from the top of the paper. At 1/15 pixel per twip, a band at
        // 15000 on a page starting at 12 lies at 12 + 1000 = 1012.
        return {page.left(), page.top() + band.top * s, page.width(), height * s};
    }
    return {};
}

void ReportWindow::Show_First_Page_Footer()
{
    if (pageCount() == 0)
        return;
    QRectF area = firstPageFooterArea();
    if (area.isEmpty()) {  // no page numbers: the foot of the first page
        const QRectF page = m_view->pageRect(0);
        area = QRectF(page.left(), page.bottom() - 1, page.width(), 1);
    }
    // ensureVisible() takes a point and margins around it; the centre with half the width and
    // height as margins brings the whole area into view.
    Pages->ensureVisible(static_cast<int>(area.center().x()), static_cast<int>(area.center().y()),
                         static_cast<int>(area.width() / 2),
                         static_cast<int>(area.height() / 2) + kGap);
    updatePageBox();
}

// --- Zoom --------------------------------------------------------------------------------

QStringList ReportWindow::zoomEntries()
{
    QStringList out;
    for (const char* e : kZoomEntries)
        out << QString::fromLatin1(e);
    return out;
}

int ReportWindow::zoomIndex() const { return Zoom->currentIndex(); }
QString ReportWindow::zoomText() const { return Zoom->currentText(); }

void ReportWindow::setZoomIndex(int index)
{
    if (index < 0 || index >= Zoom->count())
        return;
    Zoom->setCurrentIndex(index);
    applyZoom();
}

void ReportWindow::Step_Zoom_Down()
{
    // The down key stops at the last entry.
    setZoomIndex(std::min(Zoom->currentIndex() + 1, Zoom->count() - 1));
}

void ReportWindow::applyZoom()
{
    // Read before the scale changes, since the same scroll offset would mean another page
    // afterwards.
    const int page = currentPage();
    const double actual = twips::dpiX() / kTwipsPerInch;  // 100%: the paper's own size
    const QSize room = Pages->viewport()->size();
    const int bar = Pages->verticalScrollBar()->sizeHint().width();
    double scale = actual;
    switch (Zoom->currentIndex()) {
    case kPageWidthEntry:
        // The viewport narrows when the vertical bar appears, so the bar's width is held back
        // beforehand. A viewport of 800 with a bar of 16 leaves 800 - 16 - 24 = 760 pixels for the
        // page. The lower limit of 1 keeps the scale positive in a tiny window.
        scale = std::max(1, room.width() - bar - 2 * kGap) / kPaperWidthTwips;
        break;
    case kWholePageEntry:
        // The smaller of the two ratios is used, so that neither the width nor the height
        // overflows.
        scale = std::min(std::max(1, room.width() - 2 * kGap) / kPaperWidthTwips,
                         std::max(1, room.height() - 2 * kGap) / kPaperHeightTwips);
        break;
    default:
        // The scale is read from the entry's text: "75%" loses its last character and gives 75 /
        // 100 of the actual size. A fixed entry must therefore be a plain number followed by one
        // character.
        scale = actual * Zoom->currentText().chopped(1).toDouble() / 100.0;
        break;
    }
    m_view->setScale(scale);
    if (page > 1)
        goToPage(page);
    updatePageBox();
}

void ReportWindow::resizeEvent(QResizeEvent* e)
{
    FormBase::resizeEvent(e);
    // Fixed percentages do not depend on the window's size. The null test covers a resize before
    // the zoom box exists.
    if (Zoom && Zoom->currentIndex() >= kPageWidthEntry)
        applyZoom();
}

// --- Printing ----------------------------------------------------------------------------

QString ReportWindow::documentName()
{
    QString name = Pdf_File_Name();
    // One leading slash is dropped, so "/Sheet.pdf" becomes "Sheet.pdf".
    if (name.startsWith(u'/'))
        name.remove(0, 1);
    return name;
}

bool ReportWindow::PrintReport(bool showDialog)
{
    if (showDialog)
        return Print_Button_Click();
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) {
        // Printers set up with none of them the default want another remedy than no printer.
        const QString why = QPrinterInfo::availablePrinterNames().isEmpty()
                                ? QStringLiteral(" NO PRINTER IS SET UP ON THIS COMPUTER")
                                : QStringLiteral(" NONE OF THE PRINTERS SET UP ON THIS COMPUTER IS CHOSEN AS THE DEFAULT");
        Message_Box(why + QStringLiteral(": THE RESULT SHEET WAS NOT PRINTED "), vbCritical,
                    QStringLiteral("Print Error"));
        return false;
    }
    QPrinter printer(target, QPrinter::HighResolution);
    return PrintReport(printer);
}

bool ReportWindow::PrintReport(QPrinter& printer)
{
    printer.setDocName(documentName());
    QString why;
    bool printed = false;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printing into a file: written as the sheet's PDF is, so that a file cut short (a
        // full disk) is noticed and an older file of that name is kept.
        printed = m_renderer->writePdf(printer.outputFileName(), &why);
    } else {
        // The job object is made before printing and asked afterwards: pages that were painted
        // without error can still have been refused, and a non-empty refusal turns the result into
        // false. If painting itself failed, the renderer's own reason is kept.
        const Print_Job job(printer);
        printed = m_renderer->print(printer, &why);
        if (printed) {
            why = job.refusal();
            printed = why.isEmpty();
        }
    }
    if (!printed)
        Message_Box(QStringLiteral(" THE PRINTER \"%1\" DID NOT PRINT THE RESULT SHEET: %2 ")
                        .arg(Print_Job::printerLabel(printer), why),
                    vbCritical, QStringLiteral("Print Error"));
    return printed;
}

// The dialog writes the user's choices into the printer object, which then goes on to
// PrintReport(). Cancelling gives false without a message.
bool ReportWindow::Print_Button_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    // Named before the dialog opens, so that printing into a file proposes the sheet's name.
    printer.setDocName(documentName());
    QPrintDialog dialog(&printer, this);
    // The sheet prints whole: a range or a selection of it is not offered.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return PrintReport(printer);
}

// Shows no message on failure, unlike printing; the reason goes to the caller through error.
bool ReportWindow::Write_Pdf(const QString& path, QString* error) const
{
    return m_renderer->writePdf(path, error);
}

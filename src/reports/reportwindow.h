#pragma once
// The window in which a result sheet is previewed, printed and written as a PDF file.
//
// One instance per sheet ("ca", "ExamCollege", ...), made on first use: making it builds the
// sheet (DataReport_Initialize, which locks the main window), unloading it ends the sheet
// (DataReport_Terminate, which unlocks the main window); the next use makes a fresh one from
// the stored design, with the shared variables as they stand then.
//
// The tool bar holds the zoom box (100% when shown, 75% one entry down), page navigation and
// a print button with the print dialog. Positions and sizes are in twips.

#include "platform/ui/formbase.h"
#include "reports/engine/rowsource.h"
#include "reports/engine/sheetframe.h"
#include "reports/engine/sheetrenderer.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolBar;
class QToolButton;

class ReportPageView;

class ReportWindow : public FormBase {
    Q_OBJECT
public:
    ~ReportWindow() override;

    // The window of a sheet, made and initialised when it does not exist; nullptr for a sheet
    // whose settings or design are not there.
    static ReportWindow* Of(const QString& sheet);
    // The window of a Report_Kind 1..8 (see Of).
    static ReportWindow* OfKind(int reportKind);
    // The window of a sheet if it exists, without making one.
    static ReportWindow* Existing(const QString& sheet);
    static bool Exists(const QString& sheet) { return Existing(sheet) != nullptr; }

    QString sheetName() const { return m_frame.settings().name; }

    // --- What the preview panel drives ----------------------------------------------------
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);

    // The rows the sheet prints, in their order; the pages are laid out anew.
    void setDataSource(std::shared_ptr<const sheets::RowSource> rows);
    std::shared_ptr<const sheets::RowSource> DataSource() const { return m_rows; }

    // Shows the window without waiting. setVisible(false) hides it and keeps it as it is.
    void Show();
    bool Visible() const { return isVisible(); }
    // Makes the shown window the active one.
    void Activate();
    // Brings the window to the front and does nothing else (0 is the only position used).
    void ZOrder(int position = 0);

    // Every page to the default printer, without a dialog; with showDialog the user picks
    // the printer and the copies first. False when nothing was printed (no printer, the
    // dialog cancelled, the printer refused).
    bool PrintReport(bool showDialog = false);
    // Every page on this printer, or into the PDF file it is set to print into. A job that
    // the printer or the print service does not take, or that fails on the way, is reported
    // with the printer and the reason, and gives false.
    bool PrintReport(QPrinter& printer);
    // The name a job of this sheet goes by (and the dialog proposes for a file): the name of
    // the sheet's PDF file.
    static QString documentName();
    // The same pages into a PDF file, written under a temporary name and renamed into place;
    // a missing folder is made. False with the reason when the file could not be written.
    bool Write_Pdf(const QString& path, QString* error = nullptr) const;

    // The zoom box one entry down (100% to 75%), as its down key does.
    void Step_Zoom_Down();
    // Scrolls the preview until the first page's footer, with its page number, is in view.
    void Show_First_Page_Footer();

    // --- State, for the panel and the tests -----------------------------------------------
    int zoomIndex() const;
    QString zoomText() const;
    void setZoomIndex(int index);
    int pageCount() const;
    int currentPage() const;  // 1-based, the page at the top of the view
    void goToPage(int page);  // 1-based, clamped
    const sheets::SheetFrame& frame() const { return m_frame; }
    const sheets::SheetRenderer& renderer() const { return *m_renderer; }
    // Where the first page's footer lies in the view's content, in pixels; empty when the
    // sheet prints no page footer.
    QRectF firstPageFooterArea() const;

    // --- Controls -------------------------------------------------------------------------
    QToolBar* ToolBar = nullptr;
    QComboBox* Zoom = nullptr;
    QToolButton* First_Page = nullptr;
    QToolButton* Previous_Page = nullptr;
    QLabel* Page_Box = nullptr;
    QToolButton* Next_Page = nullptr;
    QToolButton* Last_Page = nullptr;
    QToolButton* Print_Button = nullptr;
    QScrollArea* Pages = nullptr;

    // The zoom box's entries, top to bottom.
    static QStringList zoomEntries();

    // Where the user's closing of a sheet's window leads: the preview that shows it ends
    // as its Exit does. Without a preview the window just unloads.
    static void setCloseBoxWayOut(std::function<bool(ReportWindow&)> wayOut);

protected:
    void Form_Unload() override;
    void releaseInstance() override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    explicit ReportWindow(const sheets::SheetSettings& settings);
    void relayout();
    void applyZoom();
    void updatePageBox();
    bool Print_Button_Click();

    sheets::SheetFrame m_frame;
    std::shared_ptr<const sheets::RowSource> m_rows;
    std::unique_ptr<sheets::SheetRenderer> m_renderer;
    ReportPageView* m_view = nullptr;
    bool m_terminated = false;
};

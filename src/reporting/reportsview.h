#pragma once
// ReportsView: the narrow panel that stands at the left of a result sheet's window while the
// sheet is previewed. It picks the printed row height, page numbers and a fixed zoom, writes
// the sheet as a PDF file, and leads back to the report chooser ("Close") or to the main
// window ("Exit"). Row height and zoom are remembered in LineHeight.Dll and Zoom_Sz.Dll.
//
// Every option change shows the sheet anew: its window is closed and made again, so the
// sheet is rebuilt from its design with the new options.
//
// While the panel exists it keeps the main window disabled, whatever the sheet's windows do
// as they come and go, and keeps the sheet's window above the main window: the sheet window
// and the panel are child windows of the program's main window, so the main window never
// has to be sent behind other programs.

#include "platform/core/database.h"
#include "platform/ui/formbase.h"
#include "reports/engine/rowsource.h"

#include <QString>

#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class ReportWindow;

// The panel's connection to the report scratch database, open exactly while a panel exists,
// and the rows of R_data it read at its first activation: the data every sheet it shows prints.
inline Database Report_Connection;
inline std::shared_ptr<sheets::RowTable> Report_Recordset;

class ReportsView : public Form<ReportsView> {
    Q_OBJECT
public:
    ReportsView();
    ~ReportsView() override;

    // --- Controls of Frame1, top to bottom -------------------------------------------------
    QFrame* Frame1 = nullptr;
    QFrame* ProgFrame = nullptr;
    QLabel* Prog = nullptr;             // the preview caption of Report_Type
    QLabel* Label1 = nullptr;           // "Line Height"
    QPushButton* LineHT = nullptr;      // opens the line-height help box
    QLabel* Label3 = nullptr;           // "1    2    3    4"
    QRadioButton* LH[5] = {};           // 1..4, without captions
    QLabel* Label6 = nullptr;           // "More than 4 Pages?"
    QLabel* Label2 = nullptr;           // "Insert Page Number"
    QCheckBox* Pag = nullptr;
    QGroupBox* FramePage = nullptr;     // "Format"
    QRadioButton* PgFormat[3] = {};     // 1 "x", 2 "x of XX"
    QLabel* Label4 = nullptr;           // "Convert to PDF"
    QLabel* Image1 = nullptr;
    QCheckBox* CPDF = nullptr;
    QGroupBox* PDFFrame = nullptr;      // "Destination"
    QRadioButton* PDFDest[3] = {};      // 1 "My Documents", 2 "Desktop"
    QPushButton* PDF = nullptr;         // " Convert"
    QGroupBox* OsenXPFrame1 = nullptr;  // "Fixed Zoom%"
    QRadioButton* ZS[3] = {};           // 1 "75%", 2 "100%"
    QPushButton* R_Close = nullptr;
    QPushButton* R_Exit = nullptr;

    // --- Outside Frame1 ----------------------------------------------------------------------
    QGroupBox* LHH = nullptr;           // "Line Height" help box
    QLabel* LabelLH = nullptr;
    QPushButton* LH_Ok = nullptr;
    QTimer* Timer1 = nullptr;           // 600 ms: the sheet's window in front

    // --- State of the panel ------------------------------------------------------------------
    int Activation_Count = 0;
    float Report_Width = 0;
    int Zoom_Option = 0;
    QString Pdf_Path;

    // --- Handlers ----------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void Show_Report();
    void LH_Click(int index);
    void LineHT_Click();
    void LH_Ok_Click();
    void Pag_Click();
    void PgFormat_Click(int index);
    void ZS_Click(int index);
    void R_Close_Click();
    void R_Exit_Click();
    void Timer1_Timer();

    // The PDF conversion (reportsview_pdf.cpp).
    void CPDF_Click();
    void Frame1_Click();
    void PDF_Click();

    // The sheet window of Report_Type when it exists, without making one.
    ReportWindow* sheetWindow() const;
    // True while a panel holds the main window disabled.
    static bool holdsMainWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Closed by the window manager: as Exit.
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void placeFrame1Buttons();
    void readReportData();
    // Installs the main-window link through which the sheets lock and free the main window:
    // while a panel exists it keeps the main window disabled itself.
    static void holdMainWindow();
    void keepAboveMainWindow(QWidget* w);

    bool m_toChooser = false;  // R_Close: the chooser takes the main window over
    bool m_closing = false;
};

// The end of a report button of the chooser, once R_data is ready: the preview of Report_Type.
void Open_Reports_View();

/*
 * Runs the report preview: a narrow panel of controls on the left and a separate sheet window
 * beside it. Report_Type must be set and R_data filled beforehand. Form_Load places the panel,
 * locks the main window and opens the report connection; the first Form_Activate reads the rows
 * and shows the sheet. Line height, page format and zoom clicks store a shared value and call
 * Show_Report, which replaces the sheet using the same rows. Close returns to the chooser with the
 * main window still locked, while Exit unlocks it and displays the result.
 */
#include "reporting/reportsview.h"

#include "reporting/reportform.h"

#include "platform/core/events.h"
#include "platform/core/messagehost.h"
#include "platform/ui/closebox.h"
#include "platform/ui/onscreen.h"
#include "platform/ui/twips.h"
#include "reporting/rules/optionfiles.h"
#include "reporting/rules/reportdata.h"
#include "reports/engine/sheetframe.h"
#include "reports/reportwindow.h"
#include "reports/sheetsettings.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace {

// The panel's own width, and the room it shares with the sheet's window.
constexpr double Panel_Width = 2250;
constexpr double Working_Width = 15500;
// In milliseconds, the pace at which Timer1_Timer raises the sheet.
constexpr int Timer1_Interval = 600;

const char* const Line_Height_Help =
    "As  Page  Set- Up  vary  from  one  computer  to  the  other,  Select  the  Line  Height  "
    "Option  that  FIT  the  Zararo  Apropriately  on  the  Page  of  your  Computer.  Small  "
    "number  compreses  and  allow  more  students  to  be  acomodated  on  a  page,  big  "
    "numbers  expands  and  allow  fewer  students  to   be  on  a  page. ";

// An option of an exclusive group can only be unticked from code with its group's rule
// lifted for a moment.
void untick(QRadioButton* option)
{
    const bool exclusive = option->autoExclusive();
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(exclusive);
}

// The small picture beside the PDF check box: a page with a red "PDF" band.
QPixmap pdfPicture(int size)
{
    QPixmap pm(size, size);
    // A new pixmap has undefined content, so it is cleared before anything is drawn around the
    // page.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(size * 0.18, size * 0.05, size * 0.64, size * 0.9);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(page);
    // The band is wider than the page, 0.9 against 0.64 of the size, so it sticks out on both
    // sides.
    const QRectF band(size * 0.05, size * 0.45, size * 0.9, size * 0.32);
    p.fillRect(band, QColor(200, 30, 30));
    QFont f = p.font();
    f.setBold(true);
    // At 22 pixels the band is 7.04 high and 0.8 of that truncates to 5, so the floor of 6 applies
    // and the letters keep a usable size.
    f.setPixelSize(std::max(6, int(band.height() * 0.8)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, QStringLiteral("PDF"));
    return pm;
}

QRadioButton* option(QWidget* parent, const QString& caption, double l, double t, double w, double h)
{
    auto* o = new QRadioButton(caption, parent);
    twips::setGeometry(o, l, t, w, h);
    return o;
}

QLabel* label(QWidget* parent, const QString& caption, double l, double t, double w, double h)
{
    auto* lb = new QLabel(caption, parent);
    twips::setGeometry(lb, l, t, w, h);
    return lb;
}

// Close leads back to a fresh chooser, which keeps the main window disabled.
void Show_Report_Chooser() { ReportForm::Show(); }

}  // namespace

// --- Making the window -----------------------------------------------------------------------

ReportsView::ReportsView() : Form<ReportsView>(Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ReportsView"));
    setWindowTitle(QStringLiteral("ReportsView"));
    // A provisional size; Form_Load sets the final width, height and place from the main window.
    twips::setGeometry(this, 0, 0, 11400, 10200);
    // The narrow panel was drawn for an 8-point face.
    QFont small = font();
    small.setPointSizeF(8);
    // Has to precede buildControls, which measures the digits of Label3 in this face to place the
    // line-height options.
    setFont(small);
    buildControls();

    Timer1 = new QTimer(this);
    Timer1->setInterval(Timer1_Interval);
    connect(Timer1, &QTimer::timeout, this, &ReportsView::Timer1_Timer);
    // Ticks from the start, but Timer1_Timer does nothing until a sheet window is visible.
    Timer1->start();
}

ReportsView::~ReportsView() = default;

// Makes the controls in their starting state, with the page format, PDF and help boxes hidden.
// Options and check boxes are connected through clicked, so setting them from code runs no
// handler.
void ReportsView::buildControls()
{
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    twips::setGeometry(Frame1, 50, 10, 2175, 9375);
    // Frame1 is a plain QFrame without a click signal; eventFilter turns releases on its bare
    // ground into Frame1_Click.
    Frame1->installEventFilter(this);

    ProgFrame = new QFrame(Frame1);
    ProgFrame->setFrameShape(QFrame::Panel);
    ProgFrame->setFrameShadow(QFrame::Sunken);
    // Without this the grey window colour set below would not be painted.
    ProgFrame->setAutoFillBackground(true);
    QPalette grey = ProgFrame->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    ProgFrame->setPalette(grey);
    twips::setGeometry(ProgFrame, 90, 90, 1995, 450);
    Prog = label(ProgFrame, QString(), 15, 15, 1965, 420);
    Prog->setAlignment(Qt::AlignCenter);
    QFont bold = Prog->font();
    bold.setBold(true);
    Prog->setFont(bold);

    Label1 = label(Frame1, QStringLiteral("Line Height"), 120, 660, 1350, 255);
    LineHT = new QPushButton(Frame1);
    twips::setGeometry(LineHT, 1560, 630, 330, 300);
    connect(LineHT, &QPushButton::clicked, this, &ReportsView::LineHT_Click);
    Label3 = label(Frame1, QStringLiteral("1    2    3    4"), 195, 960, 1900, 240);
    // Each option stands under its digit of the label, in whatever face the label has.
    const QFontMetrics digits(Label3->font());
    const QString steps = Label3->text();
    for (int i = 1; i <= 4; ++i) {
        LH[i] = option(Frame1, QString(), 0, 1200, 330, 255);
        // For i = 3 the digit is at position 10, so the centre is the width of the ten characters
        // before it plus half the width of the "3".
        const int at = steps.indexOf(QChar(u'0' + i));
        const int centre = Label3->x() + digits.horizontalAdvance(steps.left(at)) +
                           digits.horizontalAdvance(steps.at(at)) / 2;
        const int indicator = LH[i]->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, LH[i]);
        // The round indicator is drawn at the left edge of the button, so half its width, not half
        // the button's, is taken off.
        LH[i]->move(centre - indicator / 2 - 1, LH[i]->y());
        connect(LH[i], &QRadioButton::clicked, this, [this, i] { LH_Click(i); });
    }

    Label6 = label(Frame1, QStringLiteral("More than 4 Pages?"), 120, 1620, 1950, 240);
    Label2 = label(Frame1, QStringLiteral("Insert Page Number"), 120, 1890, 1620, 240);
    Pag = new QCheckBox(Frame1);
    twips::setGeometry(Pag, 1760, 1880, 330, 255);
    connect(Pag, &QCheckBox::clicked, this, &ReportsView::Pag_Click);

    FramePage = new QGroupBox(QStringLiteral("Format"), Frame1);
    twips::setGeometry(FramePage, 120, 2190, 1935, 500);
    PgFormat[1] = option(FramePage, QStringLiteral("x"), 120, 230, 600, 240);
    PgFormat[2] = option(FramePage, QStringLiteral("x of XX"), 780, 230, 1100, 240);
    for (int i = 1; i <= 2; ++i)
        connect(PgFormat[i], &QRadioButton::clicked, this, [this, i] { PgFormat_Click(i); });
    // Shown by Pag_Click, or by Form_Activate for a large result.
    FramePage->hide();

    Label4 = label(Frame1, QStringLiteral("Convert to PDF"), 120, 2880, 1230, 240);
    Image1 = new QLabel(Frame1);
    twips::setGeometry(Image1, 1380, 2820, 330, 330);
    // The picture is drawn at the label's pixel height, so the geometry must be set first.
    Image1->setPixmap(pdfPicture(Image1->height()));
    CPDF = new QCheckBox(Frame1);
    CPDF->setToolTip(QStringLiteral("Convert Zararo to PDF"));
    twips::setGeometry(CPDF, 1760, 2870, 330, 255);
    connect(CPDF, &QCheckBox::clicked, this, &ReportsView::CPDF_Click);

    PDFFrame = new QGroupBox(QStringLiteral("Destination"), Frame1);
    twips::setGeometry(PDFFrame, 120, 3240, 1935, 1380);
    PDFDest[1] = option(PDFFrame, QStringLiteral("My Documents"), 120, 270, 1750, 255);
    PDFDest[1]->setToolTip(QStringLiteral("Create PDF in MyDocuments Folder"));
    PDFDest[2] = option(PDFFrame, QStringLiteral("Desktop"), 120, 570, 1750, 255);
    PDFDest[2]->setToolTip(QStringLiteral("Create PDF on the Desktop"));
    PDF = new QPushButton(QStringLiteral(" Convert"), PDFFrame);
    PDF->setToolTip(QStringLiteral("Create PDF from Zararo"));
    twips::setGeometry(PDF, 240, 900, 1455, 360);
    connect(PDF, &QPushButton::clicked, this, &ReportsView::PDF_Click);
    PDFFrame->hide();

    OsenXPFrame1 = new QGroupBox(QStringLiteral("Fixed Zoom%"), Frame1);
    twips::setGeometry(OsenXPFrame1, 120, 4800, 1935, 620);
    ZS[1] = option(OsenXPFrame1, QStringLiteral("75%"), 120, 280, 800, 255);
    ZS[2] = option(OsenXPFrame1, QStringLiteral("100%"), 960, 280, 900, 255);
    for (int i = 1; i <= 2; ++i)
        connect(ZS[i], &QRadioButton::clicked, this, [this, i] { ZS_Click(i); });

    R_Close = new QPushButton(QStringLiteral("   Close   "), Frame1);
    R_Exit = new QPushButton(QStringLiteral("   Exit    "), Frame1);
    twips::setGeometry(R_Close, 120, 8280, 1935, 420);
    twips::setGeometry(R_Exit, 120, 8880, 1935, 420);
    connect(R_Close, &QPushButton::clicked, this, &ReportsView::R_Close_Click);
    connect(R_Exit, &QPushButton::clicked, this, &ReportsView::R_Exit_Click);

    // Stays hidden and disabled until Form_Activate has shown the first sheet, so no option can
    // ask for a sheet before the rows are read.
    Frame1->hide();
    Frame1->setEnabled(false);

    LHH = new QGroupBox(QStringLiteral("Line Height"), this);
    // Starts at 2400, beyond the panel's final width of 2250; LineHT_Click widens the panel and
    // centres the box before showing it.
    twips::setGeometry(LHH, 2400, 600, 6495, 3195);
    LabelLH = label(LHH, QString::fromLatin1(Line_Height_Help), 240, 360, 6015, 2040);
    LabelLH->setWordWrap(true);
    LabelLH->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LH_Ok = new QPushButton(QStringLiteral("Ok"), LHH);
    twips::setGeometry(LH_Ok, 2640, 2580, 1215, 420);
    connect(LH_Ok, &QPushButton::clicked, this, &ReportsView::LH_Ok_Click);
    LHH->hide();
}

// --- Load, activation, unload ------------------------------------------------------------------

void ReportsView::Form_Load()
{
    // Makes the next activation count as the first one, which reads the data and shows the sheet.
    Activation_Count = 0;
    Page_No_On = 0;

    // The panel takes the left of the room the main window offers; the sheet stands beside it.
    const QWidget* main = FormBase::mainForm();
    // Without a main window the screen's size and its left edge are used instead.
    const double mainLeft = main ? twips::left(main) : 0;
    const double mainWidth = main ? twips::width(main) : twips::screenWidth();
    const double mainHeight = main ? twips::height(main) : twips::screenHeight();
    twips::setWidth(this, Panel_Width);
    // Centres panel and sheet together: a main window at 0 and 20500 wide puts the panel at 2500.
    // One only 15000 wide gives -250.
    twips::setLeft(this, mainLeft + (mainWidth - Working_Width) / 2);
    twips::setHeight(this, mainHeight * 0.95);
    twips::setTop(this, main ? twips::top(main) : 0);
    // A main window narrower than the panel and the sheet together would put the panel off
    // the screen's left edge.
    Keep_On_Screen(this);
    keepAboveMainWindow(this);
    holdMainWindow();
    FormBase::setMainEnabled(false);
    // The sheet's close box leaves by the same route as Exit. With no panel, or one already
    // unloading, the callback returns false before instance() is used.
    ReportWindow::setCloseBoxWayOut([](ReportWindow&) {
        if (!holdsMainWindow())
            return false;
        instance().R_Exit_Click();
        return true;
    });

    Frame1->setEnabled(false);
    Do_Events();

    Line_Height = Read_Line_Height();
    // buildControls fills LH[1] to LH[4], so Line_Height_Option has to give an index in that range
    // for whatever value was read. Ticking from code does not start Show_Report, which has no rows
    // yet.
    LH[Line_Height_Option(Line_Height)]->setChecked(true);
    Do_Events();

    Zoom_Option = Read_Zoom_Option();
    // Any remembered value other than 1 shows as 100%, in line with Show_Report, which steps the
    // zoom down only for 1.
    ZS[Zoom_Option == 1 ? 1 : 2]->setChecked(true);

    Conn_String = Connection_String(Report_Database_Path());
    // The connection is shared and outlives the panel, so it is closed before being opened on the
    // current path. A failed open is not reported here; readReportData tests isOpen and shows the
    // message.
    Report_Connection.close();
    Report_Connection.open(Conn_String);
    Do_Events();
}

void ReportsView::Form_Activate()
{
    // Activation can come again whenever the window regains focus; only the first one may build
    // the sheet.
    if (++Activation_Count > 1)
        return;

    twips::move(Frame1, 50, 10);
    twips::setHeight(Frame1, twips::height(this) - 3);
    // The frame has just taken the panel's height, so the two buttons have to follow its lower
    // edge.
    placeFrame1Buttons();

    readReportData();
    Wait_Ms(50);

    const double graded =
        Grade_Count_A + Grade_Count_B + Grade_Count_C + Grade_Count_D + Grade_Count_E + Grade_Count_F;
    // Counts of 60, 40 and 20 reach the limit exactly and turn on "x of XX" numbering. The shared
    // values are set by hand because setChecked runs neither Pag_Click nor PgFormat_Click, and
    // they must be in place before Show_Report makes the sheet.
    if (graded >= 120) {
        Pag->setChecked(true);
        FramePage->show();
        PgFormat[2]->setChecked(true);
        Page_No_On = 1;
        Page_No_Format = 2;
    }

    Show_Report();

    // Enabled only now, so no click can ask for another sheet while the first is being made.
    Frame1->setEnabled(true);
    Frame1->show();
}

// Stacks the buttons up from the lower edge. With both 420 high in a frame of 9372, Exit stands at
// 8892 and Close at 8382, leaving 60 below Exit and 90 between them, give or take pixel rounding.
void ReportsView::placeFrame1Buttons()
{
    const double frame = twips::height(Frame1);
    twips::setTop(R_Exit, frame - (twips::height(R_Exit) + 60));
    twips::setTop(R_Close, frame - (twips::height(R_Exit) + twips::height(R_Close) + 150));
}

void ReportsView::readReportData()
{
    // Starts as an empty table, so the recordset is never null after this call, whatever fails.
    auto rows = std::make_shared<sheets::RowTable>();
    Database::Rows answer;
    QString error;
    if (!Report_Connection.isOpen())
        error = QStringLiteral("the report data file cannot be opened: ") + Conn_String;
    else if (!Report_Connection.query(QStringLiteral("select * from R_data"), {}, &answer))
        error = Report_Connection.lastError();
    else
        rows = std::make_shared<sheets::RowTable>(answer.columns, answer.rows);
    // Assigned after an error too, so the rows of an earlier report are not shown under the new
    // one.
    Report_Recordset = rows;
    if (!error.isEmpty()) {
        // A sheet without its rows would pass for a course without students.
        Message_Box(QStringLiteral(" THE REPORT DATA COULD NOT BE READ ") + QChar(u'\n') + error,
                    vbCritical, QStringLiteral("Report Data Error"));
    }
}

void ReportsView::Form_Unload()
{
    // Set first: from here holdsMainWindow is false, and the link's callbacks no longer hold back
    // enabling or activating the main window.
    m_closing = true;
    Timer1->stop();
    Report_Connection.close();
    Wait_Ms(20);
    // Leaving for the chooser, the main window stays locked: the chooser holds it from here.
    if (!m_toChooser) {
        FormBase::setMainEnabled(true);
        if (QWidget* main = FormBase::mainForm())
            main->activateWindow();
    }
    Do_Events();
}

// The flag is read only when a panel exists, and one that is unloading no longer counts as
// holding.
bool ReportsView::holdsMainWindow() { return exists() && !instance().m_closing; }

// Gives the sheets two callbacks for the main window, one to enable or disable it and one to
// activate it. While the panel is open, requests to enable or activate are dropped and a request
// to disable still passes, so a sheet closing cannot unlock the main window behind the panel.
void ReportsView::holdMainWindow()
{
    sheets::setMainWindowLink(
        {[](bool on) {
             if (on && holdsMainWindow())
                 return;
             FormBase::setMainEnabled(on);
         },
         [] {
             if (holdsMainWindow())
                 return;
             if (QWidget* main = FormBase::mainForm()) {
                 main->activateWindow();
                 main->setFocus();
             }
         }});
}

void ReportsView::keepAboveMainWindow(QWidget* w)
{
    QWidget* main = FormBase::mainForm();
    if (!main || main == w || !main->isVisible())
        return;
    // winId forces the native window into being; until then windowHandle returns null and no
    // transient parent could be set.
    w->winId();
    if (w->windowHandle() && main->windowHandle())
        w->windowHandle()->setTransientParent(main->windowHandle());
}

// Looks the window up by the current Report_Type and may give null, so callers test the result
// each time instead of keeping the pointer.
ReportWindow* ReportsView::sheetWindow() const
{
    return ReportWindow::Existing(sheets::sheetNameOfKind(Report_Type));
}

// --- Showing the sheet ---------------------------------------------------------------------------

void ReportsView::Show_Report()
{
    bringToFront();
    // With the frame at 2175, the sheet gets 15500 - 2325 = 13175 twips.
    Report_Width = static_cast<float>(Working_Width - (twips::width(Frame1) + 150));
    const int kind = Report_Type;
    // Only kinds 1 to 8 have a sheet; for any other the panel stays without one.
    if (kind < 1 || kind > 8)
        return;
    Prog->setText(sheets::sheetCaptionOfKind(kind));
    const QString sheet = sheets::sheetNameOfKind(kind);
    if (ReportWindow* shown = ReportWindow::Existing(sheet); shown && shown->Visible())
        shown->Unload();
    bringToFront();
    Do_Events();

    ReportWindow* w = ReportWindow::Of(sheet);
    // Making a sheet window puts in the sheets' own main-window link; the panel's goes back.
    holdMainWindow();
    if (!w) {
        // Only a design that cannot be read leaves a kind without its window.
        Message_Box(QStringLiteral(" THE ") + sheets::sheetCaptionOfKind(kind) +
                        QStringLiteral(" SHEET CANNOT BE SHOWN "),
                    vbCritical, QStringLiteral("Report"));
        return;
    }
    w->setLeft(static_cast<int>(twips::left(this) + twips::width(Frame1) + 50));
    // Kinds 1 and 2 keep the top they already have.
    if (kind >= 3)
        w->setTop(0);
    w->setWidth(static_cast<int>(Report_Width));
    w->setHeight(static_cast<int>(twips::height(this) * 0.99));
    // An empty table stands in for a missing recordset, so the sheet never receives a null source.
    w->setDataSource(Report_Recordset ? Report_Recordset : std::make_shared<sheets::RowTable>());
    keepAboveMainWindow(w);
    w->Show();
    w->setVisible(true);

    w->Activate();
    Do_Events();
    // Option 1 is the 75% choice, and the step is taken only once the sheet is on screen.
    if (Zoom_Option == 1)
        w->Step_Zoom_Down();
    Do_Events();
    Wait_Ms(50);
}

// --- Line height -------------------------------------------------------------------------------

void ReportsView::LH_Click(int index)
{
    Line_Height = index;
    Do_Events();
    // The choice holds for this showing even when it cannot be remembered.
    Write_Line_Height(index);
    Show_Report();
    bringToFront();
}

// Widens the panel over the sheet's area to make room for the help box, hiding the sheet
// meanwhile; Timer1_Timer skips a hidden sheet, so it is not raised over the text. The controls
// stay disabled until LH_Ok_Click undoes all this.
void ReportsView::LineHT_Click()
{
    Do_Events();
    twips::setWidth(this, Working_Width);
    if (ReportWindow* w = sheetWindow())
        w->setVisible(false);
    // With the panel at 15500 and the box at 6495, the left edge comes to about 4502.
    twips::move(LHH, (twips::width(this) - twips::width(LHH)) / 2,
                (twips::height(this) - twips::height(LHH)) / 2);
    Frame1->setEnabled(false);
    LHH->setVisible(true);
    LHH->raise();
}

void ReportsView::LH_Ok_Click()
{
    // The help box stays where it is, beyond the panel's new right edge.
    twips::setWidth(this, Panel_Width);
    Frame1->setEnabled(true);
    if (ReportWindow* w = sheetWindow())
        w->setVisible(true);
    LHH->setTitle(QStringLiteral("Line Hieght"));
    Do_Events();
}

// --- Page numbers --------------------------------------------------------------------------------

void ReportsView::Pag_Click()
{
    if (Pag->isChecked()) {
        Page_No_On = 1;
        twips::setHeight(FramePage, 500);
        FramePage->setVisible(true);
        // Ticking the box only offers the two formats, with neither chosen; the sheet is remade
        // when PgFormat_Click gets one.
        untick(PgFormat[1]);
        untick(PgFormat[2]);
        return;
    }
    FramePage->hide();
    Page_No_On = 0;
    // With no format chosen the sheet carries no numbering to take away, so it is not remade.
    // Page_No_On is already 0 here, and the format is cleared only after the new sheet is shown.
    if (Page_No_Format != 0) {
        Show_Report();
        if (ReportWindow* w = sheetWindow())
            w->Show_First_Page_Footer();
        Do_Events();
        Page_No_Format = 0;
    }
}

void ReportsView::PgFormat_Click(int index)
{
    Page_No_On = 1;
    Page_No_Format = index;
    Show_Report();
    if (ReportWindow* w = sheetWindow())
        w->Show_First_Page_Footer();
    Do_Events();
    bringToFront();
}

// --- Zoom ------------------------------------------------------------------------------------------

void ReportsView::ZS_Click(int index)
{
    Zoom_Option = index;
    Do_Events();
    Write_Zoom_Option(index);
    Show_Report();
}

// --- Leaving -----------------------------------------------------------------------------------------

void ReportsView::R_Close_Click()
{
    Frame1->hide();
    Do_Events();
    if (ReportWindow* w = sheetWindow())
        w->Unload();
    Wait_Ms(10);
    // Has to be set before Unload, since Form_Unload reads it to decide whether the main window
    // stays locked for the chooser.
    m_toChooser = true;
    Unload();
    Wait_Ms(100);
    Show_Report_Chooser();
    Wait_Ms(20);
}

// Unloads the sheet before the panel. m_toChooser stays false on this route, so Form_Unload also
// enables and activates the main window.
void ReportsView::R_Exit_Click()
{
    Frame1->hide();
    Wait_Ms(5);
    FormBase::setMainEnabled(true);
    if (ReportWindow* w = sheetWindow())
        w->Unload();
    if (Student::exists())
        Student::instance().display_Result();
    FormBase::setMainEnabled(true);
    Do_Events();
    Unload();
    Wait_Ms(10);
}

void ReportsView::closeEvent(QCloseEvent* e) { Close_By_Way_Out(*this, e, [this] { R_Exit_Click(); }); }

// --- Keeping the sheet in front ----------------------------------------------------------------------

void ReportsView::Timer1_Timer()
{
    // A message box or the print dialog stays on top of everything.
    if (messageBoxShowing() || QApplication::activeModalWidget())
        return;
    // Each tick looks the window up again, as Show_Report may have replaced it since the last one.
    if (ReportWindow* w = sheetWindow(); w && w->Visible())
        w->ZOrder(0);
}

// --- Clicks on the frame itself ----------------------------------------------------------------------

bool ReportsView::eventFilter(QObject* watched, QEvent* e)
{
    // The release goes to the frame that took the press even when the pointer has left it, which
    // is why the position is checked against its rectangle. Labels let mouse events through to
    // their parent, hence the childAt test.
    if (watched == Frame1 && e->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(e);
        // Only the frame's own ground counts, not a label or a box standing on it.
        if (me->button() == Qt::LeftButton && Frame1->rect().contains(me->position().toPoint()) &&
            !Frame1->childAt(me->position().toPoint()))
            Frame1_Click();
    }
    // The event is passed on in every case, so the frame's normal handling is not cut short.
    return Form<ReportsView>::eventFilter(watched, e);
}

// --- The way in ------------------------------------------------------------------------------------

void Open_Reports_View() { ReportsView::Show(); }

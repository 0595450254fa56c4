/*
 * Builds the report chooser in code, ties its options to program-wide variables and starts a
 * report from the button pressed. Form_Load locks the main window and ticks the "General" options;
 * Form_Activate ticks the remembered ones. A report button copies its options into the shared
 * variables, sets Report_Type and ends in Run_Report. That order matters: preparing the data
 * unloads the chooser, so from then on only the shared variables carry the choice. Run_Report then
 * opens the preview or brings the result view back.
 */
#include "reporting/reportform.h"

#include "platform/core/events.h"
#include "platform/ui/closebox.h"
#include "platform/ui/numberedtoolbar.h"
#include "platform/ui/panelstatusbar.h"
#include "platform/ui/twips.h"
#include "reporting/reportsview.h"
#include "reporting/rules/optionfiles.h"
#include "reporting/rules/reportdata.h"
#include "reporting/rules/reportgrading.h"
#include "platform/core/vbtext.h"
#include "workspace/pictures.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Twips, 1440 to the inch: at 96 dots per inch this is 701 by 581 pixels.
constexpr double kWidth = 10515, kHeight = 8715;

// Left and top count from the parent's corner, so a control placed inside a frame moves along with
// it.
QGroupBox* frame(QWidget* parent, const char* name, double left, double top, double width, double height)
{
    auto* f = new QGroupBox(parent);
    f->setObjectName(QLatin1String(name));
    twips::setGeometry(f, left, top, width, height);
    return f;
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name, double left, double top,
                    double width, double height)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    twips::setGeometry(b, left, top, width, height);
    return b;
}

QRadioButton* option(QWidget* parent, const QString& caption, const QString& name, double left, double top,
                     double width)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    twips::setGeometry(o, left, top, width, 300);
    return o;
}

QLabel* label(QWidget* parent, const QString& caption, double left, double top, double width)
{
    auto* l = new QLabel(caption, parent);
    // Plain text keeps Qt from reading a caption that looks like markup as rich text.
    l->setTextFormat(Qt::PlainText);
    twips::setGeometry(l, left, top, width, 300);
    return l;
}

// An option whose caption stands in a label beside it.
QRadioButton* labelledOption(QWidget* parent, const QString& caption, const char* name, double left, double top)
{
    // The button has no caption and is 300 wide; the label starts 330 to its right, so an option
    // at 3600 has its text at 3930.
    QRadioButton* o = option(parent, QString(), QLatin1String(name), left, top, 300);
    label(parent, caption, left + 330, top, 1500);
    return o;
}

// A button group is exclusive by default. Grouping explicitly lets one frame hold two independent
// choices, which radio buttons under the same parent would not allow by themselves. The owner
// widget deletes the group.
QButtonGroup* group(QWidget* owner, std::initializer_list<QRadioButton*> options)
{
    auto* g = new QButtonGroup(owner);
    for (QRadioButton* o : options)
        g->addButton(o);
    return g;
}

// setChecked emits toggled but not clicked, and the handlers are connected to clicked. Ticking
// from code therefore never runs a handler or writes an option file.
void tick(QRadioButton* o)
{
    if (o)
        o->setChecked(true);
}

}  // namespace

// Only makes and wires the controls; nothing is ticked until Form_Load and Form_Activate. Every
// control has the window or one of its frames as parent, and Qt deletes it along with that parent.
ReportForm::ReportForm() : Form<ReportForm>(Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ReportForm"));
    setWindowTitle(QStringLiteral("Report"));
    setModalByConvention(true);
    setFixedSize(twips::toPxX(kWidth), twips::toPxY(kHeight));
    setAutoFillBackground(true);
    // The degree format belongs to the window: each new chooser starts without one.
    Degree_Format = 0;

    Caption = new QLabel(windowTitle(), this);
    Caption->setObjectName(QStringLiteral("Caption"));
    Caption->setTextFormat(Qt::PlainText);
    Caption->setIndent(8);
    Caption->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3d95ff, stop:1 #0a4fd8);"
        " color: white; font-weight: bold;"));
    twips::setGeometry(Caption, 0, 0, kWidth, 400);

    Toolbar1 = new NumberedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->addItem(NumberedToolBar::Kind::Button, pictures::toolIcon(9), QString(), QStringLiteral("K1"));
    Toolbar1->addItem(NumberedToolBar::Kind::Button, pictures::toolIcon(7), QString(), QStringLiteral("K2"));
    twips::setGeometry(Toolbar1, 0, 400, kWidth, 450);

    // Audience.
    FrameAudience = frame(this, "FrameAudience", 300, 1000, 9900, 800);
    // The index is the value kept in Report_Audience, not the position: 2 stands on the left and 1
    // on the right. Slot 0 stays null.
    REPOT[2] = option(FrameAudience, QStringLiteral("INDIVIDUAL  LECTURERS"), QStringLiteral("REPOT(2)"), 500, 320, 4000);
    REPOT[1] = option(FrameAudience, QStringLiteral("EXAM  OFFICERS'  COLLATION"), QStringLiteral("REPOT(1)"), 5200,
                      320, 4400);
    group(this, {REPOT[1], REPOT[2]});

    // C. A., alone.
    CAReport = button(this, QStringLiteral("C. A."), "CAReport", 500, 2250, 2500, 700);

    // NCE.
    FrameNCE = frame(this, "FrameNCE", 3400, 1950, 6800, 1300);
    ExamColReport = button(FrameNCE, QStringLiteral("NCE "), "ExamColReport", 300, 300, 2600, 700);
    G_NC = labelledOption(FrameNCE, QStringLiteral("General"), "G_NC", 3600, 330);
    IT_NC = labelledOption(FrameNCE, QStringLiteral("TP / IT"), "IT_NC", 3600, 730);
    group(this, {G_NC, IT_NC});

    // The Vantel centre.
    FrameVantel = frame(this, "FrameVantel", 300, 3400, 9900, 1300);
    VANTELCert1 = button(FrameVantel, QStringLiteral("VANTEL Certificate"), "VANTELCert1", 200, 300, 2500, 700);
    ExaVantelReport = button(FrameVantel, QStringLiteral("VANTEL Diploma"), "ExaVantelReport", 2850, 300, 2500, 700);
    ExaVantelReport2 = button(FrameVantel, QStringLiteral("VANTEL (PGDE)"), "ExaVantelReport2", 5500, 300, 2500, 700);
    G = labelledOption(FrameVantel, QStringLiteral("General"), "G", 8200, 330);
    IT = labelledOption(FrameVantel, QStringLiteral("Project/IT"), "IT", 8200, 730);
    group(this, {G, IT});

    // Degree: the grade format and the programme option are two groups of their own.
    FrameDegree = frame(this, "FrameDegree", 300, 4850, 9900, 1700);
    ExamUniE = button(FrameDegree, QStringLiteral("Degree"), "ExamUniE", 200, 450, 2500, 800);
    LabelFormat = label(FrameDegree, QStringLiteral("Format:"), 3000, 200, 1200);
    // The null first entry makes the index equal the format number, so formats[i] belongs to
    // DegFormat[i].
    const char* const formats[] = {nullptr, "A,B+,B,C+,C,D,E,F", "A,B,C,D,F", "A,B,C,D,E,F"};
    // The rows start at 570, 940 and 1310; the last one ends at 1610, inside the frame's 1700.
    for (int i = 1; i <= 3; ++i)
        DegFormat[i] = option(FrameDegree, QLatin1String(formats[i]), QStringLiteral("DegFormat(%1)").arg(i), 3000,
                              200 + 370.0 * i, 3200);
    group(this, {DegFormat[1], DegFormat[2], DegFormat[3]});
    G2 = labelledOption(FrameDegree, QStringLiteral("General"), "G2", 7200, 450);
    TP = labelledOption(FrameDegree, QStringLiteral("TP"), "TP", 7200, 820);
    PR = labelledOption(FrameDegree, QStringLiteral("Project"), "PR", 7200, 1190);
    group(this, {G2, TP, PR});

    // Visible options.
    FrameVisible = frame(this, "FrameVisible", 300, 6700, 9900, 1000);
    label(FrameVisible, QStringLiteral("Visible Options"), 200, 380, 1900);
    // A doubled ampersand shows as one.
    SG[2] = option(FrameVisible, QStringLiteral("Scores && Grades"), QStringLiteral("SG(2)"), 2300, 380, 2500);
    SG[1] = option(FrameVisible, QStringLiteral("Grades Only"), QStringLiteral("SG(1)"), 5000, 380, 2200);
    group(this, {SG[1], SG[2]});
    Exit = button(FrameVisible, QStringLiteral(" Exit"), "Exit", 7900, 280, 1700, 500);

    StatusBar1 = new PanelStatusBar(0, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    const int barHeight = twips::toPxY(330);
    // Uses the window's pixel size, so it has to come after setFixedSize.
    StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);

    connect(CAReport, &QPushButton::clicked, this, &ReportForm::CAReport_Click);
    connect(ExamColReport, &QPushButton::clicked, this, &ReportForm::ExamColReport_Click);
    connect(VANTELCert1, &QPushButton::clicked, this, &ReportForm::VANTELCert1_Click);
    connect(ExaVantelReport, &QPushButton::clicked, this, &ReportForm::ExaVantelReport_Click);
    connect(ExaVantelReport2, &QPushButton::clicked, this, &ReportForm::ExaVantelReport2_Click);
    connect(ExamUniE, &QPushButton::clicked, this, &ReportForm::ExamUniE_Click);
    connect(Exit, &QPushButton::clicked, this, &ReportForm::Exit_Click);
    // The lambdas capture i by value, because the loop variable is gone by the time a click
    // arrives.
    for (int i = 1; i <= 2; ++i) {
        connect(REPOT[i], &QRadioButton::clicked, this, [this, i] { REPOT_Click(i); });
        connect(SG[i], &QRadioButton::clicked, this, [this, i] { SG_Click(i); });
    }
    for (int i = 1; i <= 3; ++i)
        connect(DegFormat[i], &QRadioButton::clicked, this, [this, i] { DegFormat_Click(i); });

    Timer1 = keepInFront(400);
    centreOnScreen();
}

void ReportForm::Form_Load()
{
    setMainEnabled(false);
    Wait_Ms(5);
    // Works on a copy, so Course_Code keeps its marks: "MTH.101_A" gives the code "MTH101A".
    Report_Code = QString(Course_Code).remove(QLatin1Char('.')).remove(QLatin1Char('_'));
    // The old report database is deleted only while the load count is still 0. Later choosers add
    // to the count and leave the file alone.
    if (Report_Form_Loads == 0)
        Delete_Report_Database(Report_Database_Path());
    Report_Form_Loads += 1;
    // Each of the three belongs to a different group, so all can be ticked at once. Left
    // untouched, they make the report buttons store 0 for the TP, IT and project options.
    tick(G_NC);
    tick(G);
    tick(G2);
    Wait_Ms(5);
}

void ReportForm::Form_Activate()
{
    // The top is set to a third of the height difference: a main window 881 pixels high and a
    // chooser of 581 give 100. When the main window is no taller, the position is left as it is.
    if (QWidget* main = mainForm(); main && main->height() > height())
        move(x(), (main->height() - height()) / 3);
    Wait_Ms(5);

    // A value the window has no option for reads as the option it shows, so that the sheet
    // prints what the user sees ticked.
    Report_Audience = Read_Report_Audience();
    Do_Events();
    tick(REPOT[Report_Audience == 1 ? 1 : 2]);

    const int format = Read_Degree_Format();
    Do_Events();
    // A remembered 0 or 7 ticks format 1. Degree_Format is not set here; ExamUniE_Click takes it
    // from the ticked option.
    tick(DegFormat[format >= 1 && format <= 3 ? format : 1]);

    // 0 means that no content choice has been made yet, and it becomes 2, scores and grades.
    if (Report_Content == 0)
        Report_Content = 2;
    if (Report_Content == 1 || Report_Content == 2)
        tick(SG[Report_Content]);
    Do_Events();
}

// Also the way the main window is unlocked when the chooser is unloaded for a report;
// ReportsView::Form_Load locks it again for the preview.
void ReportForm::Form_Unload()
{
    setMainEnabled(true);
    Do_Events();
}

// --- Options ---------------------------------------------------------------------------------

void ReportForm::REPOT_Click(int index)
{
    Do_Events();
    Report_Audience = index;
    // The file is replaced in one step, so a failed write keeps the last remembered choice.
    Write_Report_Audience(index);
}

void ReportForm::DegFormat_Click(int index)
{
    Do_Events();
    Degree_Format = index;
    Write_Degree_Format(index);
}

void ReportForm::SG_Click(int index) { Report_Content = index; }

// Unlocks the main window and has it display the result before unloading. Unload stays last, so
// that no member is used after it.
void ReportForm::Exit_Click()
{
    setMainEnabled(true);
    Do_Events();
    if (Student::exists())
        Student::instance().display_Result();
    Unload();
}

void ReportForm::closeEvent(QCloseEvent* e) { Close_By_Way_Out(*this, e, [this] { Exit_Click(); }); }

// --- Report buttons --------------------------------------------------------------------------
// Each takes its options from what is ticked now, sets the kind and runs the report. The
// chooser is gone once the report has run, so nothing after Run_Report touches it.

void ReportForm::CAReport_Click()
{
    Report_Type = Report_CA;
    Run_Report(false);
}

void ReportForm::ExamColReport_Click()
{
    NCE_TP_IT = IT_NC->isChecked() ? 1 : 0;
    Report_Type = Report_NCE;
    Run_Report(false);
}

void ReportForm::VANTELCert1_Click()
{
    Report_Type = Report_Vantel_Certificate;
    Run_Report(false);
}

void ReportForm::ExaVantelReport_Click()
{
    // The diploma and the PGDE share this pair of options; the certificate reads neither.
    Vantel_Project_IT = IT->isChecked() ? 1 : 0;
    Report_Type = Report_Vantel_Diploma;
    Run_Report(false);
}

void ReportForm::ExaVantelReport2_Click()
{
    Vantel_Project_IT = IT->isChecked() ? 1 : 0;
    Report_Type = Report_Vantel_PGDE;
    Run_Report(false);
}

void ReportForm::ExamUniE_Click()
{
    // TP, PR and G2 form one exclusive group, so at most one of these two becomes 1, and "General"
    // leaves both at 0.
    Degree_TP = TP->isChecked() ? 1 : 0;
    Degree_Project = PR->isChecked() ? 1 : 0;
    // Every degree format is prepared as one kind; the format picks the scale.
    Report_Type = Report_Degree_1;
    // Cleared first, so that a format from an earlier report cannot survive when none is ticked;
    // Run_Report refuses 0.
    Degree_Format = 0;
    for (int i = 1; i <= 3; ++i)
        if (DegFormat[i]->isChecked())
            Degree_Format = i;
    Run_Report(true);
}

// Static because the chooser no longer exists after the first call below; everything it needs is
// in the shared variables.
void ReportForm::Run_Report(bool degree)
{
    const bool prepared = Prepare_Report_Data();
    // The recalculation has already listed duplicate numbers in its own message.
    if (!prepared || !vb::Trim(Duplicate_Numbers).isEmpty()) {
        Show_Result_View();
        return;
    }
    if (degree) {
        // The range is checked before the format is used to work out a report kind. The data are
        // already prepared here, but no preview opens for a format outside 1 to 3.
        if (Degree_Format < 1 || Degree_Format > 3) {
            Show_Result_View();
            return;
        }
        // The three degree kinds are consecutive numbers: format 1 gives Report_Degree_1 itself,
        // format 3 the kind two above it. This happens after the preparation, which expects the
        // common kind.
        Report_Type = Report_Degree_1 - 1 + Degree_Format;
    }
    Open_Reports_View();
}

void Show_Result_View()
{
    // Without a main window or an open result there is nothing to bring back.
    if (!Student::exists() || vb::Trim(Result_Path).isEmpty())
        return;
    Student& main = Student::instance();
    // isHidden reports the grid's own hidden state, which Hide_Result_View sets, and not whether a
    // parent happens to be out of sight. A grid that is already showing must not be toggled away.
    if (!main.DataGrid1->isHidden())
        return;
    // display_Result toggles by its own flag; when that flag says "shown" while the view is
    // hidden, the first call only hides and the second shows.
    main.display_Result();
    if (main.DataGrid1->isHidden())
        main.display_Result();
}

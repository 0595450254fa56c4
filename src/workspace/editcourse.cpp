/*
 * Lets the user correct the header values of the result that is open, and carries the change to
 * the file first, then to the shared values, then to the main window. Form_Activate copies the
 * shared Course_ and Lecturer_ values into the fields once. edit_Click checks the fields, builds
 * one header from them, has the file renamed, moved or rewritten, and replaces the shared values
 * only when that has succeeded. A refusal leaves the window open with the shared values untouched.
 * Result_Path must already name a result, since it is the file acted upon.
 */
#include "workspace/editcourse.h"

#include "platform/core/events.h"
#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/panelstatusbar.h"
#include "platform/ui/twips.h"
#include "platform/ui/typinglimit.h"
#include "workspace/courseinfo.h"
#include "workspace/rules/filerules.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr double kWidth = 9735, kHeight = 6360;

using controls::boldFont;

// Builds a label and its text box but returns only the box; the label is owned by the parent and
// cannot be reached by name. The label starts at 240 and is l - 300 wide, so it ends 60 twips
// short of the box: with l = 2280 it is 1980 wide and ends at 2220.
QLineEdit* field(QWidget* parent, const char* name, const QString& caption, double l, double t, double w, double h,
                 int limit)
{
    auto* lb = new QLabel(caption, parent);
    lb->setFont(boldFont(12));
    twips::setGeometry(lb, 240, t + 40, l - 300, h);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFont(boldFont(12));
    twips::setGeometry(e, l, t, w, h);
    Limit_Typing(e, limit);
    return e;
}

}  // namespace

// The window flags leave out the system frame, so the strip from titleStrip serves as the title
// and the Exit button as the way to close. Positions are given in twips and converted on
// placement.
EditCourse::EditCourse() : Form<EditCourse>(Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("EditCourse"));
    setWindowTitle(QStringLiteral("Edit Course Info"));
    setModalByConvention(true);
    resize(twips::toPxX(kWidth), twips::toPxY(kHeight));

    OsenXPForm1 = controls::titleStrip(this, QStringLiteral("  Edit Course Info"), controls::titleFont(), kWidth, 420);

    Label5 = new QLabel(QStringLiteral("Note: Some information you supplied here are NOT SUBJECT TO CHANGE! Please "
                                       "make sure that they are  VERY CORRECT !!!"),
                        this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Label5->setFont(boldFont(8.25));
    QPalette red = Label5->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    Label5->setPalette(red);
    twips::setGeometry(Label5, 480, 420, 6615, 300);

    ccode = field(this, "ccode", QStringLiteral("Course Code"), 2280, 720, 2295, 400, 12);
    ctitle = field(this, "ctitle", QStringLiteral("Course Title"), 2280, 1200, 6135, 400, 70);
    cunit = field(this, "cunit", QStringLiteral("Unit"), 2280, 1680, 975, 360, 2);
    // The unit box gets a second typing rule on top of its limit of 2 characters. The range 1 to 9
    // is still checked in edit_Click, because two characters leave room for values such as 12.
    Limit_Unit_Typing(cunit);
    Level = field(this, "Level", QStringLiteral("Level"), 2280, 2160, 2775, 400, 15);
    Dept = field(this, "Dept", QStringLiteral("Department"), 2280, 2640, 4935, 400, 50);

    auto* sessionLabel = new QLabel(QStringLiteral("Session"), this);
    sessionLabel->setFont(boldFont(12));
    twips::setGeometry(sessionLabel, 240, 3220, 1980, 400);
    Cmbyear = new QComboBox(this);
    Cmbyear->setObjectName(QStringLiteral("Cmbyear"));
    // Editable, so that a session outside the offered years can be shown and typed; NoInsert keeps
    // typed text from being added to the list.
    Cmbyear->setEditable(true);
    Cmbyear->setInsertPolicy(QComboBox::NoInsert);
    Cmbyear->setFont(boldFont(12));
    twips::setGeometry(Cmbyear, 2280, 3180, 2655, 420);

    auto* semLabel = new QLabel(QStringLiteral("Semester"), this);
    semLabel->setFont(boldFont(12));
    twips::setGeometry(semLabel, 240, 3740, 1980, 360);
    // The array index is the semester number. SEM[0] stays null, so loops over the buttons must
    // start at 1.
    SEM[1] = new QRadioButton(QStringLiteral("1st"), this);
    SEM[2] = new QRadioButton(QStringLiteral("2nd"), this);
    for (int i = 1; i <= 2; ++i) {
        SEM[i]->setObjectName(QStringLiteral("SEM%1").arg(i));
        SEM[i]->setFont(boldFont(12));
        twips::setGeometry(SEM[i], i == 1 ? 2400 : 3720, 3720, 1200, 360);
    }

    LectName = field(this, "LectName", QStringLiteral("Lecturer's Name"), 2265, 4320, 4935, 400, 30);
    LectPhone = field(this, "LectPhone", QStringLiteral("Phone No"), 2265, 4920, 3615, 400, 15);

    edit = new QPushButton(QStringLiteral(" Edit"), this);
    edit->setObjectName(QStringLiteral("edit"));
    edit->setFont(boldFont(12));
    twips::setGeometry(edit, 7800, 3840, 1575, 855);
    cancel = new QPushButton(QStringLiteral(" Exit"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setFont(boldFont(12));
    twips::setGeometry(cancel, 7800, 4800, 1575, 855);
    connect(edit, &QPushButton::clicked, this, &EditCourse::edit_Click);
    connect(cancel, &QPushButton::clicked, this, &EditCourse::cancel_Click);

    StatusBar = new QWidget(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setStyleSheet(QStringLiteral("#StatusBar { background: #d6dff7; border-top: 1px solid #7f9db9; }"));
    twips::setGeometry(StatusBar, 0, kHeight - 400, kWidth, 400);

    // Only ccode is filtered, because it is the one field whose text is rewritten when the focus
    // leaves it.
    ccode->installEventFilter(this);
    Timer1 = keepInFront(400);
    centreOnScreen();
}

void EditCourse::paintEvent(QPaintEvent*)
{ controls::paintToolBackground(this); }

bool EditCourse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ccode && event->type() == QEvent::FocusOut)
        ccode_LostFocus();
    // The event is passed on after the rewrite, so the line edit still does its own work on losing
    // the focus.
    return Form<EditCourse>::eventFilter(watched, event);
}

void EditCourse::Form_Activate()
{
    // Stands before the m_filled check, so the title follows Result_Path on each activation while
    // the fields keep what was typed.
    OsenXPForm1->setText(QStringLiteral("  Edit Course Info:  ") + Result_Path);
    // Coming back to the window (a click on the main window behind it activates that one)
    // must not throw away what the user has typed: the fields are filled once per showing.
    if (m_filled)
        return;
    m_filled = true;
    Cmbyear->clear();
    // Offers 13 sessions, from "2013/2014" to "2025/2026".
    for (int y = 2013; y <= 2025; ++y)
        Cmbyear->addItem(QStringLiteral("%1/%2").arg(y).arg(y + 1));
    ccode->setText(Course_Code);
    cunit->setText(vb::Str(Course_Unit));
    ctitle->setText(Course_Title);
    Dept->setText(Course_Dept);
    Level->setText(Course_Level);
    // Whatever is not exactly "1st", an empty semester included, selects the second button, so one
    // of the two is checked after filling.
    if (Course_Semester == QStringLiteral("1st"))
        SEM[1]->setChecked(true);
    else
        SEM[2]->setChecked(true);
    // Set as edit text rather than by index, so a session that is not among the offered years
    // still appears. Shown_Session keeps the same value as the starting point that edit_Click
    // later compares with the edited session.
    Cmbyear->setEditText(Course_Session);
    Shown_Session = Course_Session;
    LectName->setText(Lecturer_Name);
    LectPhone->setText(Lecturer_Phone);
}

void EditCourse::ccode_LostFocus() { ccode->setText(vb::Trim(vb::UCase(ccode->text()))); }

// The message is shown first and the focus set after it, so the user lands in the field once the
// box is closed. A null focus leaves the focus where it was, for failures that concern no single
// field.
void EditCourse::refuse(const QString& prompt, const QString& title, QWidget* focus)
{
    Message_Box(prompt, vbCritical, title);
    if (focus)
        focus->setFocus();
}

// Checks run from the code to the session and stop at the first failure, so one message appears
// per attempt. Nothing on disk is touched until Apply_Course_Edit, and the shared values change
// only after it reports Done.
void EditCourse::edit_Click()
{
    // The converted text is written back into the boxes, so the checks below and Course_Fields_Of
    // read the same text the user sees, even when the edit is then refused.
    for (QLineEdit* e : {ccode, ctitle, Level, Dept})
        e->setText(Backtick_Apostrophes(e->text()));

    const QString invalid = QStringLiteral("Invalid Entry");
    if (!Valid_Course_Code(ccode->text()))
        return refuse(QStringLiteral("  ILLEGAL CHARACTER IN COURSE CODE (ONLY A-Z OR 0-9 IS ALOWED) "),
                      QStringLiteral("Invalid Charavter in Course Code"), ccode);
    if (vb::Trim(ctitle->text()).isEmpty())
        return refuse(QStringLiteral("         ENTER COURSE TITLE       "), invalid, ctitle);
    // Val gives 0 for a blank box, so the lower bound also catches a missing unit. 9 passes, 12
    // does not.
    const double unit = vb::Val(cunit->text());
    if (unit < 1 || unit > 9)
        return refuse(QStringLiteral("       ENTER VALID COURSE UNIT (1-9)    "), invalid, cunit);
    if (vb::Trim(Dept->text()).isEmpty())
        return refuse(QStringLiteral("    ENTER DEPARTMENT    "), invalid, Dept);
    if (vb::Trim(Level->text()).isEmpty())
        return refuse(QStringLiteral("    ENTER LEVEL    "), invalid, Level);
    if (vb::Trim(LectName->text()).isEmpty())
        return refuse(QStringLiteral("    WHAT IS YOUR NAME    "), invalid, LectName);
    if (vb::Trim(LectPhone->text()).isEmpty())
        return refuse(QStringLiteral("ENTER YOUR PHONE NO: WE MAY NEED TO CONTACT YOU ! "), invalid, LectPhone);
    // The session helps to decide the folder the file moves to, so characters that could lead to
    // another drive or a parent folder are refused. The slash is allowed, because the offered
    // sessions contain it, as in "2013/2014".
    const QString session = Cmbyear->currentText();
    if (session.contains(u'\\') || session.contains(u':') || session.contains(QStringLiteral("..")))
        return refuse(QStringLiteral("    ENTER SESSION    "), invalid, Cmbyear);
    // The header row holds at most 70 characters; a longer session is refused before the
    // file or its header is touched.
    if (vb::Trim(session).size() > Header_Value_Limit)
        return refuse(QStringLiteral("    SESSION TOO LONG (AT MOST 70 CHARACTERS)    "), invalid, Cmbyear);

    // The fields are read once, after the checks. The header built here goes both into the file
    // and, further down, into the shared values, so the two agree.
    const Course_Fields f = Course_Fields_Of(*this);
    const Course_Header header = Header_From_Fields(f);

    // Both the edited session and the one first shown are passed, so the plan can tell a changed
    // session from an unchanged one. The plan also holds the paths that the messages below quote.
    const Course_Edit_Plan plan = Plan_Course_Edit(Result_Path, f.code, session, Shown_Session);
    QString why;
    // Each outcome but Done returns from inside the switch, so the code after it can rely on the
    // file being at plan.finalPath.
    switch (Apply_Course_Edit(plan, header, &why)) {
    case Course_Edit_Result::Done:
        break;
    case Course_Edit_Result::Name_Exists:
        return refuse(QStringLiteral("FILE ALREADY EXIST: ") + plan.renamedPath, QStringLiteral("Duplicate Course File"),
                      ccode);
    case Course_Edit_Result::Target_Exists:
        return refuse(QStringLiteral("RESULT DATABASE ALREADY EXIST:  ") + plan.finalPath,
                      QStringLiteral("Zararo Duplication"), nullptr);
    case Course_Edit_Result::Folder_Blocked:
        return refuse(QStringLiteral("CAN'T CREATE THE SESSION FOLDER: ") + plan.moveFolder,
                      QStringLiteral("Edit Course Error"), Cmbyear);
    case Course_Edit_Result::Value_Too_Long:
        return refuse(QStringLiteral("    A VALUE IS TOO LONG (AT MOST 70 CHARACTERS)    "), invalid, nullptr);
    case Course_Edit_Result::Failed:
        return refuse(QStringLiteral("ERROR RENAMING OR REWRITING THE RESULT FILE: ") + Result_Path +
                          QStringLiteral("  NOTHING WAS CHANGED"),
                      QStringLiteral("Edit Course Error"), nullptr);
    }

    // The file may now have another name or folder; Result_Path has to follow before the main
    // window is refreshed, or later actions would look for the file under its former path.
    Result_Path = plan.finalPath;
    Take_Course_Header(header);

    Student& s = Student::instance();
    s.Framedistri->hide();
    s.DataGrid1->hide();
    s.Fnd->hide();
    Show_Course_On_Main();
    Unload();
}

void EditCourse::cancel_Click() { Unload(); }

void EditCourse::Form_Unload()
{
    // Runs on leaving by either button, so the data control is refreshed after a cancelled edit as
    // well, and the main window is enabled again.
    Student::instance().Adodc1->Refresh();
    setMainEnabled(true);
    Do_Events();
}

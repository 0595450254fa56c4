#include "workspace/createnewr.h"

#include "platform/core/events.h"
#include "platform/core/messagehost.h"
#include "platform/core/vbtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/numberedtoolbar.h"
#include "platform/ui/panelstatusbar.h"
#include "platform/ui/twips.h"
#include "workspace/courseinfo.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/rules/newresult.h"
#include "workspace/student.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <system_error>

namespace {

constexpr double kWidth = 10110, kHeight = 6900;

using controls::boldFont;

QToolButton* smallButton(QWidget* parent, const char* name, const QString& tip, double l, double t, const QString& glyph)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setText(glyph);
    b->setFont(boldFont(9));
    twips::setGeometry(b, l, t, 375, 375);
    return b;
}

// First entry of the level lists, meaning nothing picked. If the user does choose it, Level
// receives four blanks, which creater_Click trims and refuses as no level.
const QString kBlankEntry = QStringLiteral("    ");

QComboBox* levelList(QGroupBox* frame, const char* name, const QString& label, double left,
                     std::initializer_list<const char*> entries)
{
    auto* l = new QLabel(label, frame);
    l->setFont(boldFont(10));
    l->setAlignment(Qt::AlignCenter);
    twips::setGeometry(l, left, 300, 1600, 300);
    auto* c = new QComboBox(frame);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    c->setFont(boldFont(10));
    c->addItem(kBlankEntry);
    for (const char* e : entries)
        c->addItem(QLatin1String(e));
    twips::setGeometry(c, left, 640, 1600, 380);
    return c;
}

// Failed is kept apart from Free so that a path which could not be examined is not taken for an
// unused name.
enum class Lookup { Free, Found, Failed };

// Looks for anything at path, a file, a folder or a link that leads nowhere.
Lookup lookFor(const QString& path)
{
    std::error_code ec;
    const std::filesystem::path p(QFile::encodeName(path).toStdString());
    // symlink_status looks at the link itself, not its target, so a dangling link counts as Found.
    const std::filesystem::file_status st = std::filesystem::symlink_status(p, ec);
    // Tested before ec, because a missing file may set ec too. A missing session folder also ends
    // here as Free, and creater_Click then makes the folder.
    if (st.type() == std::filesystem::file_type::not_found)
        return Lookup::Free;
    if (ec || st.type() == std::filesystem::file_type::none)
        return Lookup::Failed;
    return Lookup::Found;
}

// After a failed creation no result is open: the window must not go on showing, or letting
// the user edit, the result that was open before.
void forgetEarlierResult()
{
    // Works on the main window only: Result_Path has already been cleared by CreateDatabase when
    // this runs.
    Student& s = Student::instance();
    s.Grid_Shown = 0;
    s.Framedistri->hide();
    s.DataGrid1->hide();
    s.Fnd->hide();
    s.DelRange->hide();
    s.releaseResultFile();
    Student::setMenuEnabled(s.Processes, false);
    for (int i = 1; i <= 6; ++i)
        s.Status1->setPanelText(i, QString());
    s.setWindowTitle(Main_Caption);
}

}  // namespace

createnewr::createnewr() : Form<createnewr>(Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("createnewr"));
    setWindowTitle(QStringLiteral("Create new Zararo"));
    setModalByConvention(true);
    resize(twips::toPxX(kWidth), twips::toPxY(kHeight));

    OsenXPForm1 = controls::titleStrip(this, QStringLiteral("  Create new Zararo"), controls::titleFont(), kWidth, 420);

    Label5 = new QLabel(QStringLiteral("NOTE: The information you supplied here ARE VERY IMPORTANT! Please make sure "
                                       "that they are  VERY CORRECT !!!"),
                        this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setTextFormat(Qt::PlainText);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setFont(boldFont(9));
    QPalette red = Label5->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    Label5->setPalette(red);
    twips::setGeometry(Label5, 720, 600, 8775, 495);

    // Captions right-aligned in a column of their own, each the height of its box.
    const auto entry = [](double l, double t, double w, double h) {
        return Course_Form_Layout::Entry{{l, t, w, h}, {240, t, 2220, h}};
    };
    Course_Form_Layout form;
    form.points = 11;
    form.captionsRight = true;
    form.code = entry(2640, 1440, 2295, 400);
    form.codeLimit = 11;
    form.title = entry(2640, 1920, 6375, 400);
    form.unit = entry(2640, 2400, 855, 400);
    form.level = entry(2640, 2880, 2295, 400);
    form.dept = entry(2640, 3360, 4335, 400);
    form.session = entry(2640, 3840, 2415, 420);
    form.semester = {{2760, 4440, 1200, 360}, {240, 4400, 2220, 400}};
    form.secondSemesterLeft = 4080;
    form.lecturer = entry(2625, 4920, 4575, 400);
    form.phone = entry(2625, 5520, 3375, 400);
    form.afterLevel = [this] {
        LVL = smallButton(this, "LVL", QStringLiteral("SELECT LEVEL"), 4980, 2880, QStringLiteral("\u25BE"));
    };
    form.afterPhone = [this] {
        Phon_Why = smallButton(this, "Phon_Why", QStringLiteral("Why Phone No?"), 6040, 5520, QStringLiteral("?"));
    };
    Build_Course_Form(*this, form);
    Level->setReadOnly(true);

    creater = new QPushButton(QStringLiteral(" Create"), this);
    creater->setObjectName(QStringLiteral("creater"));
    creater->setFont(boldFont(12));
    twips::setGeometry(creater, 8040, 4200, 1695, 975);
    cancel = new QPushButton(QStringLiteral(" Exit"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setFont(boldFont(12));
    twips::setGeometry(cancel, 8040, 5280, 1695, 975);

    FrameLV = new QGroupBox(QStringLiteral("Level"), this);
    FrameLV->setObjectName(QStringLiteral("FrameLV"));
    FrameLV->setFont(boldFont(10));
    FrameLV->setAutoFillBackground(true);
    twips::setGeometry(FrameLV, 2760, 3350, 5415, 2175);
    ComboNCE = levelList(FrameLV, "ComboNCE", QStringLiteral("NCE"), 120, {"Pre-NCE", "NCE 1", "NCE 2", "NCE 3"});
    ComboDEG = levelList(FrameLV, "ComboDEG", QStringLiteral("DEGREE"), 1900, {"100", "200", "300", "400"});
    ComboVAN = levelList(FrameLV, "ComboVAN", QStringLiteral("VANTEL"), 3680,
                         {"Certificate", "Diploma 1", "Diploma 2", "Adv. Diploma", "PGD", "PGDE"});
    LevelClose = new QPushButton(QStringLiteral(" Close"), FrameLV);
    LevelClose->setObjectName(QStringLiteral("LevelClose"));
    LevelClose->setFont(boldFont(10));
    twips::setGeometry(LevelClose, 3960, 1440, 1300, 500);
    FrameLV->hide();

    StatusBar1 = new QWidget(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setStyleSheet(QStringLiteral("#StatusBar1 { background: #d6dff7; border-top: 1px solid #7f9db9; }"));
    twips::setGeometry(StatusBar1, 0, kHeight - 330, kWidth, 330);

    connect(LVL, &QToolButton::clicked, this, &createnewr::LVL_Click);
    connect(Phon_Why, &QToolButton::clicked, this, &createnewr::Phon_Why_Click);
    connect(creater, &QPushButton::clicked, this, &createnewr::creater_Click);
    connect(cancel, &QPushButton::clicked, this, &createnewr::cancel_Click);
    connect(LevelClose, &QPushButton::clicked, this, &createnewr::LevelClose_Click);
    for (QComboBox* list : {ComboNCE, ComboDEG, ComboVAN})
        connect(list, &QComboBox::activated, this, [this, list] { Combo_Click(list); });
    for (QWidget* w : {static_cast<QWidget*>(ccode), static_cast<QWidget*>(cunit), static_cast<QWidget*>(Dept),
                       static_cast<QWidget*>(LectName), static_cast<QWidget*>(Level)})
        w->installEventFilter(this);
    FrameLV->installEventFilter(this);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &createnewr::focusMoved);

    Timer1 = keepInFront(400);
    centreOnScreen();
}

createnewr::~createnewr() { disconnect(m_focusWatch); }

void createnewr::paintEvent(QPaintEvent*)
{
    // White, with a pale band behind the buttons.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(214, 223, 247));
    // The band starts at 7800 twips, left of the buttons at 8040, and its height is what remains
    // between 1300 twips and the top of the status bar.
    p.fillRect(QRect(twips::toPxX(7800), twips::toPxY(1300), width() - twips::toPxX(7800),
                     height() - twips::toPxY(1300) - StatusBar1->height()),
               g);
    p.setPen(QColor(127, 157, 185));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool createnewr::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FrameLV && event->type() == QEvent::MouseButtonPress)
        return pressThroughPicker(static_cast<QMouseEvent*>(event));
    // A box only loses or gets the focus when it moves between controls; a message box
    // coming up, or another program, is no move.
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusOut) {
                if (watched == ccode)
                    ccode_LostFocus();
                else if (watched == cunit)
                    cunit_LostFocus();
                else if (watched == Dept)
                    Dept_LostFocus();
                else if (watched == LectName)
                    LectName_LostFocus();
            } else if (watched == Level) {
                Level_GotFocus();
            }
        }
    }
    return Form<createnewr>::eventFilter(watched, event);
}

void createnewr::focusMoved(QWidget*, QWidget* now)
{
    // The picker lies over the boxes below the level: it goes away once the focus moves to
    // any other control of this window than the picker and the level box and button, so that
    // nothing is typed into a box it hides. A list's drop-down is a window of its own and
    // keeps it open.
    if (FrameLV->isHidden() || !now || now->window() != this)
        return;
    if (now == FrameLV || FrameLV->isAncestorOf(now) || now == Level || now == LVL)
        return;
    FrameLV_LostFocus();
}

bool createnewr::pressThroughPicker(const QMouseEvent* press)
{
    // A click on the picker's own ground over a control of the form (a semester, the
    // department) is meant for that control: the picker gives way and the control takes it.
    const QPoint inWindow = FrameLV->mapTo(this, press->position().toPoint());
    FrameLV->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* beneath = childAt(inWindow);
    FrameLV->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (!beneath || !(beneath->focusPolicy() & Qt::ClickFocus) || !beneath->isEnabled())
        return false;
    FrameLV_LostFocus();
    beneath->setFocus(Qt::MouseFocusReason);
    const QPointF local = beneath->mapFrom(this, inWindow);
    QMouseEvent down(QEvent::MouseButtonPress, local, press->globalPosition(), press->button(), press->buttons(),
                     press->modifiers());
    QApplication::sendEvent(beneath, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, local, press->globalPosition(), press->button(), Qt::NoButton,
                   press->modifiers());
    QApplication::sendEvent(beneath, &up);
    return true;
}

void createnewr::Form_Load()
{
    setMainEnabled(false);
    Cmbyear->addItems(New_Result_Sessions(QDate::currentDate().year()));
    // If the default session is not among the entries, findText gives -1 and the box shows
    // nothing; creater_Click then asks for a session.
    Cmbyear->setCurrentIndex(Cmbyear->findText(QLatin1String(New_Result_Default_Session)));
}

void createnewr::Form_Activate()
{
    // A third of the spare height goes above this window: with a main window 900 pixels high and
    // this one 600, the top is at 100. When there is no spare height the window stays where it is.
    if (QWidget* main = mainForm()) {
        if (main->height() > height())
            move(x(), (main->height() - height()) / 3);
    }
    ccode->setFocus();
}

void createnewr::Form_Unload()
{
    // Form_Load disabled the main window, and creater_Click ends in Unload without enabling it, so
    // it has to be done here.
    setMainEnabled(true);
    Do_Events();
}

// " csc 101 " becomes "CSC 101"; blanks inside the code are left for Valid_Course_Code to judge.
void createnewr::ccode_LostFocus() { ccode->setText(vb::Trim(vb::UCase(ccode->text()))); }

// Rewrites the text as a number, so "5" becomes " 5" with the leading blank. An empty box reads as
// 0, which creater_Click refuses.
void createnewr::cunit_LostFocus() { cunit->setText(vb::Str(vb::Val(cunit->text()))); }

void createnewr::Dept_LostFocus() { Dept->setText(Proper_Case(Dept->text())); }

void createnewr::LectName_LostFocus()
{
    const QString name = vb::Trim(LectName->text());
    LectName->setText(name.isEmpty() ? name : Proper_Case(name));
}

void createnewr::Level_GotFocus()
{
    if (FrameLV->isHidden() && vb::Trim(Level->text()).isEmpty())
        LVL_Click();
}

void createnewr::Phon_Why_Click()
{
    Message_Box(QStringLiteral("THERE MAY BE THE NEED TO CONTACT YOU ON THIS RESULT"), vbInformation,
                QStringLiteral("Why Phone No?"));
}

void createnewr::LVL_Click()
{
    Saved_Level = Level->text();
    for (QComboBox* list : {ComboNCE, ComboDEG, ComboVAN})
        list->setCurrentIndex(0);
    FrameLV->raise();
    FrameLV->show();
    twips::move(FrameLV, 2760, 3350);
    // The focus goes to the box the picker serves: left in a box the picker covers, it would
    // take keys the user cannot see landing.
    Level->setFocus(Qt::OtherFocusReason);
}

void createnewr::Combo_Click(QComboBox* list)
{
    Level->setText(list->currentText());
    hidePicker();
}

void createnewr::LevelClose_Click()
{
    Level->setText(vb::Trim(Saved_Level));
    hidePicker();
}

void createnewr::FrameLV_LostFocus() { hidePicker(); }

void createnewr::hidePicker()
{
    // Focus inside the picker goes back to the level box, not on to whatever control follows
    // the picker's lists.
    if (FrameLV->isAncestorOf(QApplication::focusWidget()))
        Level->setFocus(Qt::OtherFocusReason);
    FrameLV->hide();
}

// Returns nothing, so creater_Click can write "return refuse(...)" to show the message and stop in
// one step. The focus moves after the message has been answered; a null focus leaves it where it
// was.
void createnewr::refuse(const QString& prompt, int flags, const QString& title, QWidget* focus)
{
    Message_Box(prompt, flags, title);
    if (focus)
        focus->setFocus();
}

// Nothing is written until all the checks and the question are passed. Each refusal leaves the
// window open with its entries, so the user can correct one and try again.
void createnewr::creater_Click()
{
    // Done before the checks, so that the text being checked is also the text that goes into the
    // file name and the header.
    for (QLineEdit* box : {ccode, ctitle, Level, Dept})
        if (box->text().contains(u'\''))
            box->setText(Backtick_Apostrophes(box->text()));

    const QString invalid = QStringLiteral("Invalid Entry");
    if (vb::Trim(ccode->text()).isEmpty())
        return refuse(QStringLiteral("       ENTER COURSE CODE     "), vbCritical, invalid, ccode);
    if (!Valid_Course_Code(ccode->text()))
        return refuse(QStringLiteral("  ILLEGAL CHARACTER IN COURSE CODE (ONLY A-Z OR 0-9 IS ALOWED) "), vbCritical,
                      QStringLiteral("Invalid Charavter in Course Code"), ccode);
    if (vb::Trim(ctitle->text()).isEmpty())
        return refuse(QStringLiteral("         ENTER COURSE TITLE       "), vbCritical, invalid, ctitle);
    // The number is tested rather than the text, so the leading blank does not matter: " 3" gives
    // 3, and an empty box gives 0 and is refused.
    const double unit = vb::Val(cunit->text());
    if (unit < 1 || unit > 9)
        return refuse(QStringLiteral("       ENTER VALID COURSE UNIT (1-9)    "), vbCritical, invalid, cunit);
    if (vb::Trim(Cmbyear->currentText()).isEmpty())
        return refuse(QStringLiteral("    ENTER SESSION    "), vbCritical, invalid, Cmbyear);
    if (!SEM[1]->isChecked() && !SEM[2]->isChecked())
        return refuse(QStringLiteral("    ENTER SEMESTER    "), vbCritical, invalid, nullptr);
    if (vb::Trim(Dept->text()).isEmpty())
        return refuse(QStringLiteral("    ENTER DEPARTMENT    "), vbCritical, invalid, Dept);
    // No box is given the focus here: focusing the empty Level box would open the picker through
    // Level_GotFocus.
    if (vb::Trim(Level->text()).isEmpty())
        return refuse(QStringLiteral("    ENTER LEVEL    "), vbCritical, invalid, nullptr);
    if (vb::Trim(LectName->text()).isEmpty())
        return refuse(QStringLiteral("    WHAT IS YOUR NAME    "), vbCritical, invalid, LectName);
    if (vb::Trim(LectPhone->text()).isEmpty())
        return refuse(QStringLiteral("ENTER YOUR PHONE NO: WE MAY NEED TO CONTACT YOU ! "), vbCritical, invalid,
                      LectPhone);

    // Disabled while the question is up, so a second press cannot start another creation. It is
    // enabled again before the answer is tested, because a No leaves the window in use.
    creater->setEnabled(false);
    const int answer = Message_Box(QStringLiteral(" ARE YOU SURE THAT THESE INFORMATION ARE VERY CORRECT ??? "), vbYesNo,
                                   QStringLiteral("Correct Course Info ???"));
    creater->setEnabled(true);
    if (answer != vbYes) {
        ccode->setFocus();
        return;
    }

    const QString session = Cmbyear->currentText();
    Gen_File_Name = Result_File_Name(ccode->text(), session);
    const QString folder = Session_Folder(session);
    const QString path = Result_File_Path(ccode->text(), session);
    // Anything already at the path stops the creation here. Result_Path has not been changed yet,
    // so a refusal leaves the earlier result open.
    switch (lookFor(path)) {
    case Lookup::Found:
        return refuse(QStringLiteral("    DATABASE ALREADY EXIST: ") + path + QStringLiteral(" !!!      "), vbOKOnly,
                      QStringLiteral("Duplicate Zararo File"), ccode);
    case Lookup::Failed:
        return refuse(QStringLiteral("    ") + path + QStringLiteral("   "), vbCritical,
                      QStringLiteral("File Creation Error"), ccode);
    case Lookup::Free:
        break;
    }
    // mkpath also makes missing parent folders. It runs only now, so a refused entry does not
    // leave an empty folder behind.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return refuse(QStringLiteral("    CANNOT CREATE THE SESSION FOLDER: ") + folder + QStringLiteral("   "),
                      vbCritical, QStringLiteral("File Creation Error"), ccode);

    // From here the earlier result is given up. CreateDatabase takes no argument: it reads the
    // target from Result_Path and clears it on failure, so this must be set first and tested
    // afterwards.
    Result_Path = path;
    CreateDatabase();
    const bool created = !vb::Trim(Result_Path).isEmpty();
    Student& s = Student::instance();
    if (created)
        Enable_Result_Menus();
    else
        forgetEarlierResult();
    s.Displayre_Click();
    // CreateDatabase has hidden Framedistri, so if the first call has not brought it up for the
    // new result, a second one is made.
    if (created && s.Framedistri->isHidden())
        s.Displayre_Click();
    // Reached after a failed creation too; the message has been shown by then, and the entries go
    // with the window.
    Unload();
}

// Leaves without a question and without touching a file or the shared course variables, so the
// open result stays as it was.
void createnewr::cancel_Click()
{
    setMainEnabled(true);
    Unload();
}

void createnewr::CreateDatabase()
{
    // The boxes are read once, and the same header goes into the file and into the shared
    // variables, so the two agree.
    const Course_Fields f = Course_Fields_Of(*this);
    const Course_Header header = Header_From_Fields(f);

    // The file is built whole under another name and only then takes its own, so a failure
    // leaves nothing behind that a second try would take for an existing result.
    QString why;
    if (!Create_Result_File(Result_Path, header, &why)) {
        Message_Box(QStringLiteral("File Creation Error: ") + Result_Path + QStringLiteral("  !!!"), vbOKOnly,
                    QStringLiteral("Error"));
        // The empty path is the sign of failure that creater_Click looks for; returning here also
        // keeps the shared course variables from taking a course that has no file.
        Result_Path.clear();
        return;
    }

    // Comes before Show_Course_On_Main, which reads the variables set here.
    Take_Course_Header(header);

    Student& s = Student::instance();
    // These views still hold the result that was open before, so they are hidden before the new
    // course is shown.
    s.Framedistri->hide();
    s.DataGrid1->hide();
    s.Fnd->hide();
    Show_Course_On_Main();
    s.ToolBar1->item(9)->setEnabled(true);
    // The counts belong to the earlier result as well. They are zeroed together with the boxes
    // that display them, so that neither carries old figures into the new result.
    Grade_Count_A = Grade_Count_B = Grade_Count_C = Grade_Count_D = Grade_Count_E = Grade_Count_F = 0;
    s.clearCountBoxes();
}

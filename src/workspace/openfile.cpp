/*
 * Lets the user browse to a result file, previews its course header, and opens, deletes or copies
 * the file or takes student numbers from it. The chooser's signals drive the window: a refilled
 * list or a folder move switches the actions off, and a click on a file switches them on and fills
 * the preview. Each action asks the chooser for the path again and works from the file, not from
 * the preview boxes; only the copy into the default folder relies on a preview, which sets
 * Picked_Folder. Opening replaces the program-wide course values and Result_Path, then redraws the
 * main window. The copy layout is entered on activation when Open_Mode is 2, and a window that
 * entered it is not reused.
 */
#include "workspace/openfile.h"

#include "platform/core/database.h"
#include "platform/core/events.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/resultfiles.h"
#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/filechooser.h"
#include "platform/ui/heldpainting.h"
#include "platform/ui/numberedtoolbar.h"
#include "platform/ui/panelstatusbar.h"
#include "platform/ui/twips.h"
#include "platform/ui/typinglimit.h"
#include "workspace/courseinfo.h"
#include "workspace/rules/filerules.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Twips, 1440 to the inch: at 96 dpi, where a pixel is 15 twips, the window is 749 by 578 pixels.
constexpr double kWidth = 11235, kHeight = 8670;
const QString kTitle = QStringLiteral("Open Existing Zararo File:   .Rst");

using controls::boldFont;

QLabel* label(QWidget* parent, const QString& text, double l, double t, double w, double h)
{
    auto* lb = new QLabel(text, parent);
    lb->setTextFormat(Qt::PlainText);
    lb->setFont(boldFont(12));
    twips::setGeometry(lb, l, t, w, h);
    return lb;
}

// A box is read-only unless the caller passes false for locked; Un is the one box here that does.
QLineEdit* box(QWidget* parent, const char* name, double l, double t, double w, double h, bool centred,
               bool locked = true)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFont(boldFont(12));
    e->setReadOnly(locked);
    if (centred)
        e->setAlignment(Qt::AlignCenter);
    twips::setGeometry(e, l, t, w, h);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, double l, double t, double w,
                    double h)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(boldFont(12));
    twips::setGeometry(b, l, t, w, h);
    return b;
}

// A path of nothing but blanks counts as no open result, so callers test this before they compare
// Result_Path with another path.
bool resultOpen() { return !vb::Trim(Result_Path).isEmpty(); }

}  // namespace

OpenFile::OpenFile() : Form<OpenFile>(Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("OpenFile"));
    setWindowTitle(kTitle);
    setModalByConvention(true);
    resize(twips::toPxX(kWidth), twips::toPxY(kHeight));

    OsenXPForm1 =
        controls::titleStrip(this, QStringLiteral("  ") + kTitle, boldFont(12, QStringLiteral("Trebuchet MS")), kWidth, 450);

    Desktop = button(this, "Desktop", QStringLiteral("Desktop"), 120, 600, 2820, 450);
    DafaultDir = button(this, "DafaultDir", QStringLiteral("Default Zararo Folder"), 120, 1125, 2820, 450);
    BackupDir = button(this, "BackupDir", QStringLiteral("BackUp Folder"), 120, 1665, 2820, 450);

    Chooser = new FileChooser(this, {.order = Session_Order_Sort, .enterOnClick = folders::zararoRoot()});
    // These four are the chooser's own controls. The window only places them, gives them fonts and
    // reads the selection; filling them goes through the chooser.
    Drive1 = Chooser->Drive1;
    Dir1 = Chooser->Dir1;
    File1 = Chooser->File1;
    Lst3 = Chooser->Lst3;
    Drive1->setFont(boldFont(12));
    twips::setGeometry(Drive1, 240, 2400, 2175, 420);
    Dir1->setFont(boldFont(10));
    twips::setGeometry(Dir1, 240, 2840, 2655, 5040);
    QFont listFont;
    listFont.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    // If neither family is installed, the hint makes Qt look for another fixed-width font, so the
    // characters of a list row keep equal widths.
    listFont.setStyleHint(QFont::Monospace);
    listFont.setPointSizeF(14.25);
    listFont.setBold(true);
    Lst3->setFont(listFont);
    twips::setGeometry(Lst3, 3000, 600, 4335, 7320);

    Label1 = label(this, QStringLiteral("Code"), 8160, 795, 735, 255);
    Tc = box(this, "Tc", 8850, 760, 1950, 375, true);
    Label2 = label(this, QStringLiteral("Title"), 7560, 1125, 735, 255);
    Tt = new QPlainTextEdit(this);
    Tt->setObjectName(QStringLiteral("Tt"));
    Tt->setFont(boldFont(12));
    Tt->setReadOnly(true);
    twips::setGeometry(Tt, 7560, 1430, 3255, 855);
    Label10 = label(this, QStringLiteral("Unit"), 9480, 2430, 525, 255);
    Un = box(this, "Un", 10080, 2400, 735, 360, true, false);
    Limit_Typing(Un, 8);
    Label3 = label(this, QStringLiteral("Department"), 7560, 2670, 1575, 250);
    Td = box(this, "Td", 7560, 2985, 3255, 375, false);
    Td->setFont(boldFont(9.75));
    Label4 = label(this, QStringLiteral("Session"), 8010, 3495, 1095, 255);
    Ts = box(this, "Ts", 9015, 3480, 1815, 375, true);
    Label5 = label(this, QStringLiteral("No of Students"), 7740, 4005, 2055, 255);
    NST = box(this, "NST", 9600, 3960, 1215, 375, true);
    Label8 = label(this, QStringLiteral("DB Size"), 8565, 4500, 1095, 375);
    SZ = box(this, "SZ", 9600, 4470, 1215, 380, true);

    Del = button(this, "Del", QStringLiteral("Delete"), 8640, 5400, 1695, 375);
    OppenFile = button(this, "OppenFile", QStringLiteral(" Open"), 8640, 5880, 1695, 975);
    COPPY = button(this, "COPPY", QStringLiteral(" Copy Numbers"), 6240, 5880, 2295, 855);
    // Shown only by Set_Copy_Layout, which also moves it to where OppenFile stands.
    COPPY->hide();
    cancel = button(this, "cancel", QStringLiteral(" Exit"), 8640, 6975, 1695, 975);
    // Nothing is selected yet. File1_Click switches both on, and they must go off again whenever
    // the selection can have gone.
    Del->setEnabled(false);
    OppenFile->setEnabled(false);

    OsenXPStatusBar1 = new QWidget(this);
    OsenXPStatusBar1->setObjectName(QStringLiteral("OsenXPStatusBar1"));
    OsenXPStatusBar1->setAutoFillBackground(true);
    // The selector matches the object name set above, so the background and border apply to the
    // bar alone and not to the COP button inside it.
    OsenXPStatusBar1->setStyleSheet(QStringLiteral("#OsenXPStatusBar1 { background: #d6dff7; border-top: 1px solid #7f9db9; }"));
    twips::setGeometry(OsenXPStatusBar1, 0, 8055, kWidth, 615);
    COP = button(OsenXPStatusBar1, "COP", QStringLiteral("Copy this Zararo into  Defult Folder"), 2520, 120, 5535, 420);
    COP->setFont(boldFont(9.75));
    COP->hide();

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    twips::setGeometry(Image1, 7440, 7200, 240, 240);
    Image1->hide();

    connect(Desktop, &QPushButton::clicked, this, &OpenFile::Desktop_Click);
    connect(DafaultDir, &QPushButton::clicked, this, &OpenFile::DafaultDir_Click);
    connect(BackupDir, &QPushButton::clicked, this, &OpenFile::BackupDir_Click);
    connect(Del, &QPushButton::clicked, this, &OpenFile::Del_Click);
    connect(OppenFile, &QPushButton::clicked, this, &OpenFile::OppenFile_Click);
    connect(COP, &QPushButton::clicked, this, &OpenFile::COP_Click);
    connect(COPPY, &QPushButton::clicked, this, &OpenFile::COPPY_Click);
    connect(cancel, &QPushButton::clicked, this, &OpenFile::cancel_Click);
    // After a refill the boxes could describe a file that is no longer selected, so the actions,
    // the preview and the copy button all go back to their starting state until the next click on
    // a file.
    connect(Chooser, &FileChooser::listFilled, this, [this] {
        setActionsEnabled(false);
        clearPreview();
        COP->hide();
    });
    // A move only switches the actions off; the preview and COP are left to the listFilled
    // handler.
    connect(Chooser, &FileChooser::folderMoved, this, [this] { setActionsEnabled(false); });
    connect(Chooser, &FileChooser::fileClicked, this, &OpenFile::File1_Click);
    connect(Chooser, &FileChooser::listEnter, this, &OpenFile::Lst3_Enter);

    Timer1 = keepInFront(400);
    centreOnScreen();
    // Building it took a good part of each opening.
    setKeptBetweenUses(true);
}

void OpenFile::paintEvent(QPaintEvent*)
{ controls::paintToolBackground(this); }

// --- Life cycle ----------------------------------------------------------------------------------

void OpenFile::Form_Load()
{
    // Last_Result_Folder is set by OppenFile_Click once a file has passed its checks, so a refused
    // file does not change where the next browsing starts.
    Chooser->start(Browse_Start_Folder(Last_Result_Folder));
}

void OpenFile::Form_Activate()
{
    // Only a taller main window moves this one: a third of the height difference becomes its y
    // position. With heights of 900 and 578 pixels, y is (900 - 578) / 3 = 107; x stays as it was.
    if (QWidget* main = mainForm(); main && main->height() > height())
        move(x(), (main->height() - height()) / 3);
    Do_Events();
    Fill_Session_List();
    Picked_Code.clear();
    Lst3->show();
    Do_Events();
    // Mode 2 is the use that copies student numbers. The layout is changed last, after the list
    // has been filled, and hides the buttons that do not belong to that use.
    if (Open_Mode == 2)
        Set_Copy_Layout();
}

// The copy layout needs no undoing here, because Set_Copy_Layout turns off the keeping of the
// window. The file list is not touched either: Form_Activate fills it again.
void OpenFile::Form_Reuse()
{
    // What a use changes of the window as built: the preview and the actions of the file
    // picked, the copy button, the place it was moved to and the control last focused.
    clearPreview();
    setActionsEnabled(false);
    COP->hide();
    Picked_Folder.clear();
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    centreOnScreen();
}

void OpenFile::Form_Unload()
{
    // The list order is shared state, so it is put back here; otherwise an order set for this use
    // would still hold at the next opening.
    List_Order = List_Order_By_Session;
    // Done here as well as in the handlers, so that a path which unloads without enabling the main
    // window first does not leave it blocked.
    setMainEnabled(true);
    Do_Events();
}

void OpenFile::cancel_Click()
{
    // A disabled window cannot take the focus, so the main window is enabled before this one goes.
    setMainEnabled(true);
    Unload();
}

// --- The list and the preview --------------------------------------------------------------------

QString OpenFile::Chosen_File_Path() const { return Chooser->chosenFilePath(); }

// Covers only the two buttons that act on the selected file in the normal layout. COPPY stays
// enabled and checks the selection itself; COP is shown and hidden instead.
void OpenFile::setActionsEnabled(bool on)
{
    OppenFile->setEnabled(on);
    Del->setEnabled(on);
}

// Empties the boxes only. Picked_Code and Picked_Folder keep their values, so a caller that needs
// those reset must do it separately.
void OpenFile::clearPreview()
{
    for (QLineEdit* e : {Tc, Un, Td, Ts, NST, SZ})
        e->clear();
    Tt->clear();
}

void OpenFile::Fill_Session_List() { Chooser->fillList(); }

void OpenFile::File1_Click()
{
    // The actions go on before the file is read, so a file whose preview fails can still be tried;
    // OppenFile_Click and Del_Click make their own checks.
    setActionsEnabled(true);
    clearPreview();
    COP->hide();
    Do_Events();
    const QString path = Chosen_File_Path();
    // A preview that fails ends quietly: the actions report what is wrong with the file.
    if (!previewHeader(path))
        return;
    qint64 rows = 0;
    if (!Count_Student_Rows(path, &rows))
        return;
    NST->setText(QString::number(rows));
    // The size is taken after previewHeader, which may have upgraded an old file, so it is the
    // size of the file as it now stands.
    SZ->setText(Db_Size_Text(fileops::fileSize(path)));
    const QString name = File1->FileName();
    Picked_Folder = Session_Folder_Of_File(name);
    // The place the file would have under the default folder: for a name N whose session folder is
    // S, that is root/S/N. COP is offered only when nothing exists there, which also rules out a
    // file that is being browsed in that very place.
    const QString inDefault = folders::join(folders::join(folders::zararoRoot(), Picked_Folder), name);
    if (!fileops::exists(inDefault) && !m_copyLayout)
        COP->show();
}

// Fills the boxes from the header and returns false if it cannot be read. Previewing can write to
// the file: a header in the old numbering is upgraded once and read again, and if it still reads
// as old the preview gives up instead of trying in a loop. A field that was not found leaves its
// box as it is, so the caller must clear the boxes first.
bool OpenFile::previewHeader(const QString& path)
{
    Course_Header h;
    if (!Read_Course_Header(path, &h))
        return false;
    if (h.oldNumbering) {
        Upgrade_Header_Numbers(path);
        if (!Read_Course_Header(path, &h) || h.oldNumbering)
            return false;
    }
    if (h.has(1))
        Tc->setText(h.code);
    if (h.has(2))
        Tt->setPlainText(h.title);
    // The unit is shown as text even when it is not a usable unit; OppenFile_Click is where unitOk
    // decides.
    if (h.has(3))
        Un->setText(h.unitText);
    if (h.has(4))
        Ts->setText(h.session);
    if (h.has(5))
        Td->setText(h.dept);
    // Taken from the box and not from the header, so it is empty for a file without a code instead
    // of keeping the code of the file picked before.
    Picked_Code = vb::Trim(Tc->text());
    return true;
}

// Tells the user before the file is changed, then calls the free function of the same name. The
// leading :: on that call is essential: without it the method would call itself without end.
void OpenFile::Upgrade_Header_Numbers(const QString& path)
{
    Wait_Ms(50);
    Message_Box(path + QStringLiteral("  IS OLD VERSION"), vbCritical, QStringLiteral("Old Version DataBase"));
    Do_Events();
    ::Upgrade_Header_Numbers(path);
}

// --- Browsing ------------------------------------------------------------------------------------

void OpenFile::Desktop_Click()
{
    clearPreview();
    Chooser->goTo(folders::desktop());
}

void OpenFile::DafaultDir_Click()
{
    // The folder may not exist yet, so it is made before the chooser is sent there.
    fileops::makeDir(folders::zararoRoot());
    Chooser->goTo(folders::zararoRoot());
}

void OpenFile::BackupDir_Click()
{
    const QString backup = folders::backupRoot();
    QString why;
    // The folder is made only when it is missing. If that fails, the handler returns before goTo
    // and the chooser stays in the folder it was showing.
    if (!fileops::dirExists(backup) && !fileops::makeDir(backup, &why)) {
        Message_Box(QStringLiteral("CAN'T CREATE THE BACKUP FOLDER: ") + backup, vbCritical,
                    QStringLiteral("Folder Error"));
        return;
    }
    Chooser->goTo(backup);
}

void OpenFile::Set_Copy_Layout()
{
    // File1_Click reads this flag and then leaves COP hidden, even for a file that is missing from
    // the default folder.
    m_copyLayout = true;
    // The layout moves and hides controls for good; the next use builds the window anew.
    setKeptBetweenUses(false);
    OppenFile->hide();
    Del->hide();
    Desktop->hide();
    COP->hide();
    twips::setGeometry(COP, twips::left(COP), twips::top(COP), 1, 1);
    // Centres the wider COPPY on the place of OppenFile. With the built sizes this is 8640 - (2295
    // - 1695) / 2 = 8340, so COPPY sticks out 300 twips on each side.
    const double left = twips::left(OppenFile) - (twips::width(COPPY) - twips::width(OppenFile)) / 2;
    twips::move(COPPY, left, twips::top(OppenFile));
    OsenXPForm1->setText(QStringLiteral("  Copy Numbers from another Zararo"));
    if (!windowIcon().isNull())
        Image1->setPixmap(windowIcon().pixmap(Image1->size()));
    COPPY->show();
}

// --- Open ----------------------------------------------------------------------------------------

void OpenFile::Lst3_Enter()
{
    // The layout only hides OppenFile, so Enter in the list must be held back here. Otherwise it
    // would open the selected file in place of the result that is waiting for the numbers.
    if (Open_Mode != 2)
        OppenFile_Click();
}

void OpenFile::OppenFile_Click()
{
    const QString path = Chosen_File_Path();
    // Everything is read first: the open result and its header change only when the whole
    // header could be read and the file is ready under its final name.
    Course_Header h;
    QString opened;
    // A damaged file is refused before anything writes to it (the extension's renaming
    // included): a recalculation over pages that read wrongly would store what it misread.
    QString fault;
    // The soundness check runs only on files recognised as databases. Anything else is left to
    // Read_Course_Header to refuse, and its message then carries no damage reason.
    const bool damaged = Database::isDatabaseFile(path) && !Result_File_Sound(path, &fault);
    // The tests run from left to right and stop at the first failure, so Fix_Rst_Extension comes
    // into play only for an undamaged file whose header was read and whose unit is usable.
    if (damaged || !Read_Course_Header(path, &h) || !h.unitOk || !Fix_Rst_Extension(path, &opened)) {
        Message_Box(Invalid_Database_Message(path) + (damaged ? Damaged_Result_Reason(fault) : QString()), vbCritical,
                    QLatin1String(Invalid_Database_Title));
        return;
    }

    Last_Result_Folder = Chooser->folder();
    // A header may lack fields 8 and 9. Clearing both values first keeps the lecturer of the
    // result opened before from showing up with this one.
    Lecturer_Name.clear();
    Lecturer_Phone.clear();
    if (h.has(1)) Course_Code = h.code;
    if (h.has(2)) Course_Title = h.title;
    if (h.has(3)) Course_Unit = h.unit;
    if (h.has(4)) Course_Session = h.session;
    if (h.has(5)) Course_Dept = h.dept;
    if (h.has(6)) Course_Level = h.level;
    if (h.has(7)) Course_Semester = h.semester;
    if (h.has(8)) Lecturer_Name = h.lecturerName;
    if (h.has(9)) Lecturer_Phone = h.lecturerPhone;
    // Uses the path handed back by Fix_Rst_Extension, since the file may no longer be called what
    // the user selected.
    Result_Path = opened;

    Student& s = Student::instance();
    {
        // The main window is painted once the grid is laid out, not at each step on the way.
        const Held_Painting held(&s);
        Show_Course_On_Main();
        // The grade counts and their boxes still belong to the result opened before, so both are
        // cleared together.
        Grade_Count_A = Grade_Count_B = Grade_Count_C = Grade_Count_D = Grade_Count_E = Grade_Count_F = 0;
        s.clearCountBoxes();
        s.ToolBar1->item(9)->setEnabled(true);

        setMainEnabled(true);
        Do_Events();
        s.Framedistri->hide();
        s.DataGrid1->hide();
        s.Fnd->hide();
        Enable_Result_Menus();
        setMainEnabled(true);
        // A view that was on show only hides on the first call; the second shows the new rows.
        s.display_Result();
        // isHidden reports whether the frame itself was hidden. isVisible would also be false
        // while the main window is off screen, and would then cause a second call that switches
        // the view off again.
        if (s.Framedistri->isHidden())
            s.display_Result();
    }
    // The painting guard has gone out of scope by now, so the main window can paint its finished
    // state before this window closes.
    Do_Events();
    Unload();
}

// --- Delete ----------------------------------------------------------------------------------------

void OpenFile::Del_Click()
{
    const QString path = Chosen_File_Path();
    // What is asked for belongs to the file being deleted, read from it now.
    Delete_Confirmation confirm;
    // First of three gates: a selected file with a value to confirm against, then a Yes, then that
    // value typed in. Nothing is closed or removed before all three are passed.
    if (File1->FileName().isEmpty() || !Read_Delete_Confirmation(path, &confirm)) {
        Message_Box(QStringLiteral("CAN'T DELETE RESULT, ITS COURSE CODE CANNOT BE READ:  ") + path, vbCritical,
                    QStringLiteral("Can't Delete Course"));
        return;
    }
    if (Message_Box(QStringLiteral("ARE YOU SURE YOU WANT TO DELETE COURSES: ") + path, vbYesNo,
                    QStringLiteral("Course Deletion ???")) != vbYes)
        return;
    const QString prompt =
        confirm.byFileName
            ? QStringLiteral("THIS RESULT HAS NO COURSE CODE. Type its file name, ") + confirm.expected +
                  QStringLiteral(", to see that you are very very (double very) sure: (CASE SENSITIVE)")
            : QStringLiteral("Type the course code to see that you are very very (double very) sure: (CASE SENSITIVE)");
    const QString typed = Input_Box(prompt, QStringLiteral("Zararo Deletion"));
    if (Check_Delete_Code(typed, confirm.expected) != Delete_Check::Allowed) {
        Message_Box((confirm.byFileName ? QStringLiteral("CAN'T DELETE RESULT, WRONG FILE NAME:  ")
                                        : QStringLiteral("CAN'T DELETE RESULT, WRONG CODE:  ")) +
                        typed + QStringLiteral(" NOT EQUAL TO:  ") + confirm.expected,
                    vbCritical, QStringLiteral("Can't Delete Course"));
        return;
    }
    // The open result is closed only when its own file is about to go.
    if (resultOpen() && folders::samePath(path, Result_Path))
        Student::instance().Close_Result_Click();
    QString why;
    // If this was the open result it has been closed just above, as some platforms refuse to
    // delete a file that is in use. When the removal fails, the list stays as it is and the result
    // stays closed.
    if (!resultfiles::remove(path, &why)) {
        Message_Box(QStringLiteral("ERROR IN DELETING FILE ") + path, vbCritical, QStringLiteral("Deletion Error"));
        return;
    }
    Wait_Ms(20);
    Fill_Session_List();
    COP->hide();
}

// --- Copy into the default folder -------------------------------------------------------------------

void OpenFile::releaseOpenResult() { Student::instance().releaseResultFile(); }

void OpenFile::COP_Click()
{
    const QString name = File1->FileName();
    const QString source = Chosen_File_Path();
    if (name.isEmpty() || !fileops::exists(source))
        return;
    const QString folder = folders::join(folders::zararoRoot(), Picked_Folder);
    const QString target = folders::join(folder, name);
    if (!fileops::dirExists(folder) && !fileops::makeDir(folder)) {
        Message_Box(QStringLiteral("ERROR CREATING THE FOLDER: ") + folder, vbCritical, QStringLiteral("Copy Zararo"));
        return;
    }
    // A file that already lies in its default place is not copied onto itself; the handler then
    // just goes to that folder and selects it.
    if (!folders::samePath(source, target)) {
        if (fileops::exists(target) &&
            Message_Box(QStringLiteral("A RESULT OF THIS NAME IS ALREADY IN THE DEFAULT FOLDER: ") + target +
                            QStringLiteral("  REPLACE IT ?"),
                        vbYesNo + vbExclamation, QStringLiteral("Copy Zararo")) != vbYes)
            return;
        Student& s = Student::instance();
        // The open result may be either end of the copy. In both cases the main window has to let
        // go of the file before it is read or replaced.
        const bool holdsOpen =
            resultOpen() && (folders::samePath(source, Result_Path) || folders::samePath(target, Result_Path));
        // Noted before the release, so that afterwards a view that was on show comes back and a
        // hidden one stays hidden.
        const bool viewShown = !s.DataGrid1->isHidden();
        if (holdsOpen)
            releaseOpenResult();
        QString why;
        const bool copied = resultfiles::copy(source, target, {}, &why);
        // As in OppenFile_Click, one call only hides a view that is on show and the second shows
        // it with fresh rows. This comes before the outcome is looked at, so a failed copy brings
        // the view back too.
        if (holdsOpen && viewShown) {
            s.display_Result();
            s.display_Result();
        }
        if (!copied) {
            Message_Box(QStringLiteral("ERROR COPYING ") + source + QStringLiteral("  TO  ") + target, vbCritical,
                        QStringLiteral("Copy Zararo"));
            return;
        }
    }
    COP->hide();
    // The order matters: the name can be selected only once the list shows the folder that holds
    // the copy.
    Chooser->goTo(folder);
    Chooser->selectName(name);
}

// --- Copy numbers ------------------------------------------------------------------------------------

void OpenFile::failCopyNumbers(const QString& prompt, const QString& title)
{
    Message_Box(prompt, vbCritical, title);
    setMainEnabled(true);
    // A window left loaded and hidden would come back in its copy layout; start afresh instead.
    Unload();
}

void OpenFile::COPPY_Click()
{
    const QString source = Chosen_File_Path();
    if (File1->FileName().isEmpty() || !fileops::exists(source)) {
        // Here the window stays open so that another file can be picked. The failures further down
        // go through failCopyNumbers, which closes it.
        Message_Box(QStringLiteral("Select a Zararo to Copy Numbers From !"), vbCritical,
                    QStringLiteral("Invalid Copy Zararo"));
        return;
    }
    if (!resultOpen()) {
        failCopyNumbers(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), QStringLiteral("Empty Course File"));
        return;
    }
    Student& s = Student::instance();
    if (s.DataGrid1->isHidden()) {
        s.DataGrid1->show();
        s.Framedistri->show();
        s.Fnd->show();
    }
    // The window is hidden but still loaded from here on, so each way out below has to unload it.
    hide();
    Do_Events();

    qint64 rows = 0;
    QString why;
    switch (Copy_Student_Numbers(source, Result_Path, nullptr, &rows, &why)) {
    // When the target is refused, rows holds the number of records it already has. vb::Str, like
    // the Basic function, puts a blank before a number that is not negative, which is why the text
    // before it ends without one: 5 gives "CONTAIN 5 Student Records".
    case Copy_Numbers_Result::Target_Not_Empty:
        failCopyNumbers(QStringLiteral("YOU CAN ONLY COPY NUMBERS TO AN EMPTY RESULT. THIS RESULT CONTAIN") +
                            vb::Str(double(rows)) + QStringLiteral(" Student Records, its NOT EMPTY"),
                        QStringLiteral("Non Emty Zararo"));
        return;
    case Copy_Numbers_Result::Failed:
        failCopyNumbers(QStringLiteral("Error copying Numbers"), QStringLiteral("Copy Numbers"));
        return;
    case Copy_Numbers_Result::Copied:
        break;
    }
    Do_Events();
    // The rows went in on a connection of their own; the data control reads them again.
    s.Display();
    // Must follow Display, so that the update works on the copied rows and not on the empty set
    // read earlier.
    s.Update_Result_Click();
    s.Adodc1->Recordset().MoveLast();
    Unload();
}

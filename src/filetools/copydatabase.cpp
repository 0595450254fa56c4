/*
 * Copies the open result file into a folder the user browses to, and deletes result files found
 * there. Each change of folder records both its path and its identity, and a copy starts only if
 * that identity still holds. The main window lets go of the result just for the copy and takes it
 * back before the outcome is looked at. Delete is enabled by clicking a file, and disabled again
 * when the list is refilled or the focus goes to the folder or drive box.
 */
#include "filetools/copydatabase.h"

#include "filetools/resultview.h"
#include "filetools/rules/copyresult.h"
#include "filetools/rules/samefile.h"
#include "platform/core/events.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/messagehost.h"
#include "platform/core/resultfiles.h"
#include "platform/core/vbtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/filechooser.h"
#include "platform/ui/twips.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

// In twips, 1440 to the inch, like the other positions in this form; the twips helpers turn them
// into pixels.
constexpr double kWidth = 9660, kHeight = 7650;
const QString kTitle = QStringLiteral("Copy Zararo DataBase");

using controls::boldFont;

QLabel* heading(QWidget* parent, const char* name, const QString& text, double l, double t, double w, double h)
{
    QLabel* lb = controls::caption(parent, text, l, t, w, h);
    lb->setObjectName(QLatin1String(name));
    lb->setFont(boldFont(11.25, QStringLiteral("Arial Black")));
    // A label does not paint its own background by default, so without this the white set below
    // would not show.
    lb->setAutoFillBackground(true);
    QPalette p = lb->palette();
    p.setColor(QPalette::Window, Qt::white);
    lb->setPalette(p);
    return lb;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, double l, double t, double w, double h)
{
    QPushButton* b = controls::button(parent, caption, name, l, t, w, h);
    b->setFont(boldFont(12));
    return b;
}

}  // namespace

CopyDataBase::CopyDataBase() : Form<CopyDataBase>(Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("CopyDataBase"));
    setWindowTitle(kTitle);
    setModalByConvention(true);
    resize(twips::toPxX(kWidth), twips::toPxY(kHeight));

    OsenXPForm1 = controls::titleStrip(this, QStringLiteral("  ") + kTitle, boldFont(11.25, QStringLiteral("Trebuchet MS")),
                                       kWidth, 450);
    Label1 = heading(this, "Label1", QStringLiteral("From"), 600, 840, 1080, 300);
    RDS = new QLineEdit(this);
    RDS->setObjectName(QStringLiteral("RDS"));
    RDS->setFont(boldFont(12));
    // Shows the path of the result to be copied, and is disabled because the source cannot be
    // chosen here.
    RDS->setEnabled(false);
    twips::setGeometry(RDS, 720, 1200, 7215, 375);
    RDD = heading(this, "RDD", QStringLiteral("Destination"), 600, 2040, 6960, 300);

    Chooser = new FileChooser(this, {.driveError = [this](const QString& drive) { Drive_Error(drive); }});
    // These four are the chooser's own widgets; the form keeps pointers to them just to place,
    // style and watch them.
    Drive1 = Chooser->Drive1;
    Dir1 = Chooser->Dir1;
    File1 = Chooser->File1;
    Lst3 = Chooser->Lst3;
    Drive1->setFont(boldFont(12));
    twips::setGeometry(Drive1, 600, 2400, 2415, 420);
    Dir1->setFont(boldFont(10));
    twips::setGeometry(Dir1, 600, 2880, 4095, 2295);
    Lst3->setFont(boldFont(12));
    twips::setGeometry(Lst3, 4920, 2520, 3975, 2490);

    AddScore = button(this, "AddScore", QString(), 3015, 2400, 405, 420);
    AddScore->setToolTip(QStringLiteral("Refresh"));
    AddScore->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    Del = button(this, "Del", QStringLiteral("Delete"), 6000, 5085, 1815, 375);
    Del->setEnabled(false);
    COPPY = button(this, "COPPY", QStringLiteral(" Copy"), 5280, 6000, 1815, 975);
    cancel = button(this, "cancel", QStringLiteral(" Exit"), 7320, 6000, 1815, 975);

    Waitng = new QLineEdit(QStringLiteral(" W a i t . . . . "), this);
    Waitng->setObjectName(QStringLiteral("Waitng"));
    Waitng->setReadOnly(true);
    Waitng->setAlignment(Qt::AlignCenter);
    Waitng->setFont(boldFont(12, QStringLiteral("Arial Black")));
    Waitng->setStyleSheet(QStringLiteral("#Waitng { color: white; background: rgb(64, 0, 64); }"));
    twips::setGeometry(Waitng, 3360, 720, 3975, 615);
    Waitng->hide();

    OsenXPStatusBar1 = controls::statusStrip(this, 7155, kWidth, 495);

    connect(COPPY, &QPushButton::clicked, this, &CopyDataBase::COPPY_Click);
    connect(Del, &QPushButton::clicked, this, &CopyDataBase::Del_Click);
    connect(AddScore, &QPushButton::clicked, this, &CopyDataBase::AddScore_Click);
    connect(cancel, &QPushButton::clicked, this, &CopyDataBase::cancel_Click);
    connect(Chooser, &FileChooser::fileClicked, this, &CopyDataBase::File1_Click);
    // A list read afresh has nothing selected, so there is nothing to delete.
    connect(Chooser, &FileChooser::listFilled, this, [this] { Del->setEnabled(false); });
    // Keeps the recorded identity in step with the folder. Without it, destinationStillThere would
    // compare a newly chosen folder with the former one and turn it down.
    connect(File1, &FileListBox::PathChange, this, &CopyDataBase::showDestination);
    Dir1->installEventFilter(this);
    Drive1->installEventFilter(this);
    Lst3->installEventFilter(this);

    Timer1 = keepInFront(400);
    centreOnScreen();
}

void CopyDataBase::paintEvent(QPaintEvent*)
{ controls::paintToolBackground(this); }

// Moving the focus to the folders or drives disables Delete, but the event still goes on to its
// widget. Ctrl+R in the file list runs the deletion and is consumed. It does not pass through the
// Del button, so it works even while that is disabled, and Del_Click has to check the choice
// itself.
bool CopyDataBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == Dir1 || watched == Drive1)) {
        Del->setEnabled(false);
        if (watched == Drive1)
            Do_Events();
    } else if (event->type() == QEvent::KeyPress && watched == Lst3) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_R && (key->modifiers() & Qt::ControlModifier)) {
            Del_Click();
            return true;
        }
    }
    return Form<CopyDataBase>::eventFilter(watched, event);
}

QString CopyDataBase::DB_File() const { return Path_File_Name(Result_Path); }

// --- Life cycle and browsing -----------------------------------------------------------------------

void CopyDataBase::Form_Activate()
{
    RDS->setText(vb::Trim(Result_Path));
    // Puts the start of a long path in view rather than its end.
    RDS->setCursorPosition(0);
    // Browsing starts at the top of drive C:, the user's home.
    Chooser->goTo(folders::home());
    Chooser->fillList();
    // Called directly, so that the label and the identity are set even when going home leaves the
    // path as it was.
    showDestination();
    Lst3->hide();
    Do_Events();
    Lst3->show();
    Do_Events();
}

void CopyDataBase::showDestination()
{
    RDD->setText(QStringLiteral("Destination: ") + File1->Path());
    // Taken together with the path shown, as the mark of the very folder the user chose;
    // destinationStillThere compares against it later.
    m_chosenFolderId = fileops::identity(File1->Path());
}

bool CopyDataBase::destinationStillThere()
{
    // The path alone proves little, since another folder can turn up under the same name. An empty
    // identity counts as gone, even if the recorded one was empty too.
    const QString folder = File1->Path();
    const QString now = fileops::identity(folder);
    if (!now.isEmpty() && now == m_chosenFolderId)
        return true;
    // A stick pulled out leaves its mount folder behind, empty, on the system disk: a copy
    // into it would seem to succeed and be lost with the next mount.
    Message_Box(QStringLiteral("THE DRIVE OR FOLDER CHOSEN IS NO LONGER THERE: ") + folder +
                    QStringLiteral("   THE DISC MAY HAVE BEEN REMOVED. CHOOSE THE DESTINATION AGAIN."),
                vbCritical, QStringLiteral("Error Coying Zararo Data File!"));
    // Browsing goes back to the home folder and the new identity is recorded, but the caller gets
    // false: nothing is copied until the user has chosen and pressed Copy again.
    Drive1->Refresh();
    Chooser->goTo(folders::home());
    Chooser->fillList();
    showDestination();
    return false;
}

void CopyDataBase::Drive_Error(const QString&)
{
    Message_Box(QStringLiteral("Drive nor acessible"), vbOKOnly, QStringLiteral("Error Reading Disk Drive"));
    // The folder list has not moved, so the drive box is put back on the drive of the folder still
    // shown.
    Drive1->setDriveOf(Dir1->Path());
}

void CopyDataBase::AddScore_Click() { Drive1->Refresh(); }

void CopyDataBase::File1_Click() { Del->setEnabled(true); }

void CopyDataBase::cancel_Click()
{
    setMainEnabled(true);
    Unload();
}

void CopyDataBase::showWaiting(double topShare)
{
    // topShare is the part of the spare height left above the box: in a form 600 high, a box of 60
    // with a share of 0.5 goes to 270.
    Waitng->move((width() - Waitng->width()) / 2, int((height() - Waitng->height()) * topShare));
    Waitng->raise();
    Waitng->show();
}

// --- Copy ------------------------------------------------------------------------------------------

void CopyDataBase::COPPY_Click()
{
    if (!destinationStillThere())
        return;
    const QString target = Copy_Destination(File1->Path(), Result_Path);
    // Must come before the overwrite question: the target exists when it is the result itself, and
    // a Yes there would go on to copy the file onto itself.
    if (Same_File(Result_Path, target)) {
        Message_Box(QStringLiteral("THE RESULT CANNOT BE COPIED ONTO ITSELF, CHOOSE ANOTHER DESTINATION: ") + target,
                    vbCritical, QStringLiteral("Error Coying Zararo Data File!"));
        return;
    }
    if (fileops::exists(target) &&
        Message_Box(QStringLiteral("  Resut Data Already Exist at the Destination: ") + target +
                        QStringLiteral("   Do you want to Ovewrite it ?  "),
                    vbYesNo, QStringLiteral("Destination Already Exist !")) != vbYes)
        return;

    showWaiting(1.0 / 3);
    // Gives the notice a moment to appear before the copy keeps this thread busy.
    Wait_Ms(20);
    Student& s = Student::instance();
    // From here until bindOpenResult the main window is without its file, so no return may be put
    // between the two.
    s.releaseResultFile();
    QString why;
    const bool copied = resultfiles::copy(Result_Path, target, {.overwrite = true}, &why);
    // The main window gets its result back whether or not the copy went through.
    const bool heldAgain = filetools::bindOpenResult();
    // A copy that went through is still reported as failed when the result could not be taken
    // back, and the steps below, which need the main window's data, are skipped.
    if (!copied || !heldAgain) {
        Waitng->hide();
        Message_Box(QStringLiteral("The Zararo DataDase File CANNOT be Copied to the Specified destination. The "
                                   "Drive/Disc may be BAD or UNUSABLE or READONLY"),
                    vbCritical, QStringLiteral("Error Coying Zararo Data File!"));
        return;
    }
    if (!s.DataGrid1->isHidden())
        s.display_Result();
    Do_Events();
    // The list is read again before the selection, since the new copy is not in it until then.
    Chooser->fillList();
    Do_Events();
    Waitng->hide();
    Chooser->selectName(DB_File());
}

// --- Delete ------------------------------------------------------------------------------------------

void CopyDataBase::Del_Click()
{
    // Folder and name are read once, so the check, the question and the deletion all concern the
    // same file even if the selection changes while events run.
    const QString folder = File1->Path();
    const QString name = File1->FileName();
    // The refusals come before the question, so the user is never asked to confirm a deletion that
    // would then be turned down.
    switch (Check_Copy_Delete(folder, name, Result_Path)) {
    case Copy_Delete_Refusal::No_File:
        return;
    case Copy_Delete_Refusal::In_Result_Folder:
        Message_Box(QStringLiteral("You cant Delete in this way inside the Default folder ") + folders::zararoRoot(), vbCritical,
                    QStringLiteral("Deletion Imposible"));
        return;
    case Copy_Delete_Refusal::Open_Result:
        Message_Box(QStringLiteral("You cant Delete the open result in this way, close it first"), vbCritical,
                    QStringLiteral("Deletion Imposible"));
        return;
    case Copy_Delete_Refusal::None:
        break;
    }
    const QString path = folders::join(folder, name);
    if (Message_Box(QStringLiteral("ARE YOU SURE YOU WANT TO DELETE: ") + path, vbYesNo,
                    QStringLiteral("Course Deletion ???")) != vbYes)
        return;
    showWaiting(0.5);
    Do_Events();
    QString why;
    // A file already gone counts as deleted, as the user has what was asked for.
    const bool deleted = !fileops::exists(path) || resultfiles::remove(path, &why);
    Waitng->hide();
    Del->setEnabled(false);
    Lst3->hide();
    Do_Events();
    Chooser->fillList();
    Lst3->show();
    Do_Events();
    // Told last, once the notice is gone and the list has been read again, so the list behind the
    // message shows what is really in the folder.
    if (!deleted)
        Message_Box(QStringLiteral("ERROR IN DELETING FILE ") + path, vbCritical, QStringLiteral("Deletion Error"));
}

// The open result as a whole: opening it through the chooser, closing it, backing it up,
// editing its header, copying numbers into it, and deleting its rows.

#include "workspace/student.h"

#include "platform/core/events.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/resultfiles.h"
#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/onscreen.h"
#include "platform/ui/panelstatusbar.h"
#include "platform/ui/twips.h"
#include "platform/ui/typinglimit.h"
#include "workspace/editcourse.h"
#include "workspace/openfile.h"
#include "workspace/rules/filerules.h"
#include "workspace/rules/mainmodule.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Moves the open result between two states: held by the data control, or released so that its file
// can be copied, edited or closed. Result_Path says whether a result is open, and most commands
// test it first. Back-up, header editing and closing call releaseResultFile, while commands that
// count or delete rows through the recordset call holdOpenResult before reading it. Single rows
// are deleted through the recordset; whole-result and range deletions work on the file by path, so
// they first store a pending grid edit and then display the rows again.
bool resultOpen() { return !vb::Trim(Result_Path).isEmpty(); }

QFont panelFont(double points = 8.25, bool bold = true)
{
    // Metric-compatible stand-ins keep the designed sizes where the named font is missing.
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")});
    f.setStyleHint(QFont::SansSerif);
    // The size goes in as a floating-point value because the designed sizes, 8.25 and 9.75 points,
    // would lose their fraction as whole numbers.
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace

// --- Opening ---------------------------------------------------------------------------------------

void Student::open_Click()
{
    setEnabled(false);
    // Set before the chooser is shown, as the same window serves two commands: 1 is set here to
    // open a result, 2 in cpy_Click to copy numbers.
    Open_Mode = 1;
    OpenFile::Show();
}

// Opens the chooser only when the result has no rows. The count is taken after holdOpenResult, so
// that it is not the count of whatever releaseResultFile left in the data control.
void Student::cpy_Click()
{
    if (!resultOpen()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Course File"));
        return;
    }
    holdOpenResult();
    display_Result();
    display_Result();
    Recordset& rs = Adodc1->Recordset();
    const int rows = rs.RecordCount();
    if (rows <= 0) {
        Open_Mode = 2;
        OpenFile::Show();
        return;
    }
    if (DataGrid1->isHidden())
        display_Result();
    rs.MoveLast();
    // The text before the number ends without a space because Str puts one in front of a
    // non-negative number: 25 rows read "CONTAIN 25 Student Records".
    Message_Box(QStringLiteral("YOU CAN ONLY COPY NUMBERS TO AN EMPTY RESULT. THIS RESULT CONTAIN") + vb::Str(rows) +
                    QStringLiteral(" Student Records, its NOT EMPTY"),
                vbCritical, QStringLiteral("Non Emty Zararo"));
}

void Student::editres_Click()
{
    if (!resultOpen()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Course File"));
        return;
    }
    // The grid and its panels are hidden before the release, since the data control is about to
    // leave the result's rows for another database.
    DataGrid1->hide();
    Framedistri->hide();
    Fnd->hide();
    // The edit may rename or move the file: nothing may hold it meanwhile.
    releaseResultFile();
    EditCourse::Show();
}

// --- Closing -----------------------------------------------------------------------------------------

void Student::releaseResultFile()
{
    // Frees the result file by pointing the data control at a different database, Unlock_DB.Dll in
    // the settings folder. Create_Unlock_DB comes first because the connection names that file.
    // From here until holdOpenResult is called, counts and rows read through Adodc1 are not the
    // result's.
    Create_Unlock_DB();
    Adodc1->setConnectionString(Connection_String(folders::settingsFile(QStringLiteral("Unlock_DB.Dll"))));
    Adodc1->setRecordSource(QStringLiteral("select * from Result_ID"));
    // The new connection string and record source take effect with this refresh, so the result
    // file must not be treated as released before it.
    Adodc1->Refresh();
}

void Student::clearCountBoxes()
{
    // The boxes are looked up by object name, so these strings must match the names given to the
    // widgets; a name that finds no line edit is skipped.
    for (const char* name : {"TA", "TB", "TC", "TD", "TE", "TF", "Nstud", "Textunit"}) {
        if (auto* box = findChild<QLineEdit*>(QLatin1String(name)))
            box->clear();
    }
}

void Student::CloseRst_Click() { Close_Result_Click(); }

void Student::Close_Result_Click()
{
    if (!resultOpen()) {
        Message_Box(QStringLiteral("CAN'T CLOSE AN EMPTY RESULT, SELECT OR CREATE ONE !!!"), vbOKOnly,
                    QStringLiteral("Empty Zararo"));
        return;
    }
    // Emptying the path is what marks the result as closed: from here on resultOpen returns false
    // and the guarded commands stop with their messages.
    Result_Path.clear();
    for (int i = 1; i <= 6; ++i)
        Status1->setPanelText(i, QString());
    setWindowTitle(Main_Caption);
    Grid_Shown = 0;
    Framedistri->hide();
    DataGrid1->hide();
    Fnd->hide();
    DelRange->hide();
    releaseResultFile();
    setMenuEnabled(Processes, false);
}

// --- Back-up -------------------------------------------------------------------------------------------

void Student::Back_UP_Click()
{
    // Result_Path is kept throughout, so the result still counts as open after a back-up although
    // the data control has let go of its file; later commands take it back with holdOpenResult.
    if (!resultOpen()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Zararo"));
        return;
    }
    DataGrid1->hide();
    Framedistri->hide();
    Fnd->hide();
    releaseResultFile();
    Wait_Ms(10);
    const QString target = Backup_File_Path(Result_Path);
    QString why;
    // The folder is created only when it does not exist, and the copy is attempted only once the
    // folder is there. Failure of either step leaves ok false and leads to the same error message.
    const bool ok = (fileops::dirExists(folders::backupRoot()) || fileops::makeDir(folders::backupRoot(), &why)) &&
                    resultfiles::copy(Result_Path, target, {}, &why);
    if (ok)
        Message_Box(QStringLiteral("   BACK-UP SUCESFUL ....   "), vbInformation, QStringLiteral("Zararo Backup"));
    else
        Message_Box(QStringLiteral("ERROR BACKING UP RESULT DATABASE FILE: ") + Result_Path, vbCritical,
                    QStringLiteral("Zararo Backup"));
}

// --- Deleting rows ---------------------------------------------------------------------------------------

namespace {

// A change typed into the grid is stored before rows go on another connection, so that
// storing it later never lands on a row that is gone.
void storePendingEdit(DataControl* dc)
{
    // With no edit in progress nothing is written, so callers can run this before any deletion
    // made by path.
    Recordset& rs = dc->Recordset();
    if (rs.EditMode() != adEditNone)
        rs.Update();
}

}  // namespace

void Student::Delete_rec_Click()
{
    auto* button = Framedistri->findChild<QPushButton*>(QStringLiteral("Delete_rec"));
    // The button stays disabled while the message boxes and Do_Events below let events through, so
    // a second click cannot start another deletion inside this one. Both branches reach the code
    // that enables it again.
    if (button)
        button->setEnabled(false);
    holdOpenResult();
    Recordset& rs = Adodc1->Recordset();
    // Only a row the recordset stands on can go: not before the first, past the last, or
    // in the gap a deleted row left.
    if (rs.RecordCount() > 0 && rs.currentRow() >= 0) {
        if (auto* grid = qobject_cast<DataGrid*>(DataGrid1))
            grid->SelBookmarks().Add(rs.Bookmark());
        // Read before the deletion, because the error message still needs the number when the
        // recordset may no longer stand on that row.
        const QString number = rs.value(QStringLiteral("student_no")).toString();
        // The deletion sits behind the && and so runs only after a Yes; the error message appears
        // only when Delete then returns false.
        if (Message_Box(QStringLiteral("    RESULT FOR: ") + number + QStringLiteral("  WILL BE DELETED. CONTINUE???    "),
                        vbYesNo, QStringLiteral("Record Deletion")) == vbYes &&
            !rs.Delete()) {
            Message_Box(QStringLiteral("ERROR DELETING THE RECORD OF: ") + number + QStringLiteral("   ") +
                            rs.lastError(),
                        vbCritical, QStringLiteral("Record Deletion"));
        }
        Do_Events();
        Wait_Ms(50);
    } else {
        Message_Box(QStringLiteral("YOU CANT DELETE EMPTY RECORD, SELECT A RECORD TO DELETE !!!"), vbOKOnly,
                    QStringLiteral("Empty Zararo Record Deletion"));
    }
    if (button) {
        button->setEnabled(true);
        button->setFocus();
    }
}

// Three confirmations stand before the deletion: two Yes/No questions and the typed course code.
// Any other answer returns with the rows untouched.
void Student::Delete_All_Click()
{
    holdOpenResult();
    Recordset& rs = Adodc1->Recordset();
    if (rs.Eof() || rs.RecordCount() == 0) {
        Message_Box(QStringLiteral("YOU CANT DELETE EMPTY RECORD SET !!!"), vbOKOnly,
                    QStringLiteral("Empty Zararo Record Deletion"));
        if (auto* button = Framedistri->findChild<QPushButton*>(QStringLiteral("Delete_rec"))) {
            button->setEnabled(true);
            button->setFocus();
        }
        return;
    }
    if (Message_Box(QStringLiteral("    RESULT FOR: ALL STUDENTS WILL BE DELETED, CONTINUE?    "), vbYesNo,
                    QStringLiteral("All Records Deletion")) != vbYes)
        return;
    if (Message_Box(QStringLiteral("    RESULT FOR: ALL STUDENTS WILL BE DELETED. ARE YOU VERY VERY SURE???    "), vbYesNo,
                    QStringLiteral("All Records Deletion (VERY SURE) ???")) != vbYes)
        return;
    const QString typed = Input_Box(
        QStringLiteral("TYPE THE COURSE CODE TO SEE THAT YOU ARE VERY VERY (DOUBLE VERY) SURE: (CASE SENSITIVE)"),
        QStringLiteral("All Records Deletion: DO YOU UNDERSTAND???"));
    // An empty answer (Cancel among them) never passes, even for a result without a code.
    if (vb::Trim(typed).isEmpty() || vb::Trim(typed) != vb::Trim(Course_Code)) {
        Message_Box(QStringLiteral("COUSE CODE MISMATCH: ") + Course_Code + QStringLiteral("  NOT EGUALS  ") + typed,
                    vbCritical, QStringLiteral("All Records Deletion Halted"));
        return;
    }
    if (!DataGrid1->isHidden())
        display_Result();
    storePendingEdit(Adodc1);
    QString why;
    // The rows go by file path and not through rs, so the recordset does not learn of it by
    // itself; the display calls below follow on failure as well as on success.
    if (!Delete_All_Rows(Result_Path, &why))
        Message_Box(QStringLiteral("ERROR DELETING THE RECORDS OF: ") + Result_Path + QStringLiteral("   ") + why,
                    vbCritical, QStringLiteral("All Records Deletion"));
    display_Result();
    Do_Events();
    if (DataGrid1->isHidden())
        display_Result();
    Do_Events();
}

// --- The serial-range panel --------------------------------------------------------------------------

void Student::buildDelRange()
{
    // Positions and sizes here are in twips, 1440 to the inch, relative to DelRange. The lower
    // button ends at 3000 + 420 = 3420, inside the panel's height of 3615.
    twips::setGeometry(DelRange, 0, 0, 2415, 3615);
    DelRange->setFont(panelFont());
    auto* heading = new QLabel(QStringLiteral("Delete Students Wthin Serial No. Range"), DelRange);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    heading->setFont(panelFont());
    twips::setGeometry(heading, 120, 300, 2175, 600);
    auto* range = new QLabel(QStringLiteral("Serial No. Range"), DelRange);
    range->setFont(panelFont());
    twips::setGeometry(range, 120, 1000, 2175, 285);

    // Builds one caption and its box from a shared top. The caption sits 40 twips lower to line up
    // with the text: for top 1400 it starts at 1440, and the box ends at 1760, leaving 120 before
    // the next one at 1880.
    auto numberBox = [this](const char* name, const QString& caption, double top) {
        auto* l = new QLabel(caption, DelRange);
        l->setFont(panelFont());
        twips::setGeometry(l, 240, top + 40, 700, 285);
        auto* e = new QLineEdit(DelRange);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignCenter);
        e->setFont(panelFont(9.75));
        Limit_Typing(e, 4);
        twips::setGeometry(e, 960, top, 1095, 360);
        return e;
    };
    NumbDel1 = numberBox("NumbDel1", QStringLiteral("From:"), 1400);
    NumbDel2 = numberBox("NumbDel2", QStringLiteral("To:"), 1880);

    DelNum = new QPushButton(QStringLiteral("Delete"), DelRange);
    DelNum->setObjectName(QStringLiteral("DelNum"));
    DelNum->setFont(panelFont());
    twips::setGeometry(DelNum, 240, 2520, 1935, 420);
    ExiDelNUm = new QPushButton(QStringLiteral("Exit"), DelRange);
    ExiDelNUm->setObjectName(QStringLiteral("ExiDelNUm"));
    ExiDelNUm->setFont(panelFont());
    twips::setGeometry(ExiDelNUm, 240, 3000, 1935, 420);
    connect(DelNum, &QPushButton::clicked, this, &Student::DelNum_Click);
    connect(ExiDelNUm, &QPushButton::clicked, this, &Student::ExiDelNUm_Click);
}

void Student::DelStuds_Click()
{
    if (Framedistri->isHidden())
        Displayre_Click();
    // Displayre_Click may leave the panel hidden; then there is nothing to place the range panel
    // beside, and the command ends quietly.
    if (Framedistri->isHidden())
        return;
    NumbDel1->clear();
    NumbDel2->clear();
    // Puts the panel's bottom edge on the top edge of Fnd: with Fnd at 5000 and a height of 3615
    // the panel starts at 1385. A higher Fnd can give a negative top, hence the Keep_On_Screen
    // call that follows.
    twips::move(DelRange, twips::left(Fnd), twips::top(Fnd) - twips::height(DelRange));
    Keep_On_Screen(DelRange);
    DelRange->show();
    DelRange->raise();
    NumbDel1->setFocus();
}

void Student::DelNum_Click()
{
    const double from = vb::Val(NumbDel1->text());
    const double to = vb::Val(NumbDel2->text());
    // The numbers as they were understood are written back to the boxes, so the user sees the same
    // range there as in the questions below.
    const QString f = Range_Text(from);
    const QString t = Range_Text(to);
    NumbDel1->setText(f);
    NumbDel2->setText(t);
    // Only a reversed range is refused: 10 to 5 stops here, while 5 to 5 goes on to the two
    // confirmations.
    if (from > to) {
        Message_Box(QStringLiteral("  WRONG DELETING SERIAL No. RANGE") + QStringLiteral(" From:") + f +
                        QStringLiteral("  To:") + t,
                    vbCritical, QStringLiteral("Wrong Range"));
        return;
    }
    if (Message_Box(QStringLiteral("RECORD(S) FOR STUDENT WITHN THE SERIAL NO RANGE: ") + f + QStringLiteral(" TO ") + t +
                        QStringLiteral(" WILL BE DELETED. ARE YOU SURE?"),
                    vbYesNo, QStringLiteral(" Know What You Are Doing Here: Records deletion")) != vbYes)
        return;
    Wait_Ms(20);
    if (Message_Box(QStringLiteral("RECORD(S) FOR STUDENT WITHN THE SERIAL NO RANGE: ") + f + QStringLiteral(" TO ") + t +
                        QStringLiteral(" WILL BE DELETED. ARE YOU VERY SURE ???"),
                    vbYesNo, QStringLiteral("  Sure Deletion ??? ")) != vbYes)
        return;
    storePendingEdit(Adodc1);
    QString why;
    if (!Delete_Row_Range(Result_Path, from, to, &why))
        Message_Box(QStringLiteral("ERROR DELETING THE RECORDS OF: ") + Result_Path + QStringLiteral("   ") + why,
                    vbCritical, QStringLiteral("Records deletion"));
    // Runs whether or not the deletion succeeded, because the rows were changed by path and the
    // grid must read them afresh.
    Display();
    NumbDel1->clear();
    NumbDel2->clear();
}

void Student::ExiDelNUm_Click() { DelRange->hide(); }

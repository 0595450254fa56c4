// Whole-column edits of the open result: "Add to Score(s)" (a constant mark or a percentage
// of another column added to every student), "Clear Column", and the empty rows the user
// fills in the grid ("Empty", "Clear Empties").
//
// Each edit that changes many rows changes all of them or none: a file that refuses one
// row keeps every row as it was.

#include "workspace/student.h"

#include "platform/core/database.h"
#include "platform/core/events.h"
#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/onscreen.h"
#include "platform/ui/twips.h"
#include "platform/ui/typinglimit.h"
#include "workspace/rules/bulkedit.h"
#include "workspace/rules/grading.h"
#include "workspace/rules/mainmodule.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

// The sizes are in twips and serve twice: to build each panel and, when it opens, to centre it
// across the screen.
constexpr double kAddWidth = 7215, kAddHeight = 2775;
constexpr double kClearWidth = 3615, kClearHeight = 2415;

// Runs a control's GotFocus and LostFocus handlers as the focus moves between the
// program's controls; a message box coming up or the user switching to another program
// moves no focus.
class Focus_Handlers final : public QObject {
public:
    // The watched control becomes the filter's parent, so the filter lives exactly as long as the
    // control. That is why the callers below can drop the pointer that new returns.
    Focus_Handlers(QWidget* watched, std::function<void()> got, std::function<void()> lost)
        : QObject(watched), m_got(std::move(got)), m_lost(std::move(lost))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
            return false;
        // The cast is sound only because the test above has let nothing but FocusIn and FocusOut
        // through.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
            return false;
        // Either handler may be empty: the option buttons react only to gaining the focus, the
        // empty-row count only to losing it.
        const std::function<void()>& run = e->type() == QEvent::FocusIn ? m_got : m_lost;
        if (run)
            run();
        // False passes the event on, so the control still does its own focus handling (cursor,
        // frame) after the handler has run.
        return false;
    }

private:
    std::function<void()> m_got, m_lost;
};

using controls::button;
using controls::caption;

// The grid column that shows a score column.
int Grid_Column_Of(const QString& column)
{
    // The comparison is exact and case-sensitive. A name that is not a score column gives -1,
    // which highlightGridColumn() takes as "select nothing".
    if (column == u"ca1")
        return 2;
    if (column == u"ca2")
        return 3;
    if (column == u"ca3")
        return 4;
    if (column == u"ca")
        return 5;
    if (column == u"exam")
        return 6;
    return -1;
}

bool Empty_Row(Recordset& rs)
{
    return vb::Trim(rs.value(QStringLiteral("student_no")).toString()) == Empty_Row_No &&
           rs.value(QStringLiteral("ca1")).toDouble() == 0 && rs.value(QStringLiteral("ca2")).toDouble() == 0 &&
           rs.value(QStringLiteral("ca3")).toDouble() == 0 && rs.value(QStringLiteral("exam")).toDouble() == 0;
}

// Builds the text for a refused edit: what failed, then the reason given by the database. It
// promises an unchanged result, so it belongs only to edits that store all of their rows or none.
QString Left_As_It_Was(const QString& what, const QString& why)
{
    return what + QStringLiteral(", THE RESULT IS LEFT AS IT WAS.\n\n") + why;
}

}  // namespace

// Fills group boxes and side-panel controls that must exist already: FrameScore, ClearCol, EMP,
// UnEmpty, ClearColumn and Add_empty are used here without being created.
void Student::buildBulkEditing()
{
    // --- "Add to Score(s)".
    FrameScore->setTitle(QStringLiteral("Add a  value to every student"));
    lookLikePanel(FrameScore);
    twips::setGeometry(FrameScore, 0, 0, kAddWidth, kAddHeight);
    Ad[1] = new QRadioButton(QStringLiteral("Constant Mark"), FrameScore);
    Ad[1]->setObjectName(QStringLiteral("Ad1"));
    twips::setGeometry(Ad[1], 360, 375, 2200, 300);
    Ad[2] = new QRadioButton(QStringLiteral("Percentage of another column"), FrameScore);
    Ad[2]->setObjectName(QStringLiteral("Ad2"));
    twips::setGeometry(Ad[2], 2685, 375, 3600, 300);
    caption(FrameScore, QStringLiteral("Mark:"), 360, 750, 700, 300);
    Mk = new QLineEdit(FrameScore);
    Mk->setObjectName(QStringLiteral("Mk"));
    Mk->setAlignment(Qt::AlignCenter);
    Limit_Typing(Mk, 3);
    twips::setGeometry(Mk, 1095, 720, 595, 360);
    Pcnt = new QLineEdit(FrameScore);
    Pcnt->setObjectName(QStringLiteral("Pcnt"));
    Pcnt->setAlignment(Qt::AlignCenter);
    Limit_Typing(Pcnt, 4);
    twips::setGeometry(Pcnt, 2685, 720, 595, 360);
    caption(FrameScore, QStringLiteral("% of"), 3330, 750, 700, 300);
    ComboPercent = new QComboBox(FrameScore);
    ComboPercent->setObjectName(QStringLiteral("ComboPercent"));
    twips::setGeometry(ComboPercent, 4095, 720, 1935, 360);
    caption(FrameScore, QStringLiteral("Add to:"), 600, 1470, 1000, 300);
    ComboScore = new QComboBox(FrameScore);
    ComboScore->setObjectName(QStringLiteral("ComboScore"));
    twips::setGeometry(ComboScore, 1695, 1440, 2655, 360);
    AddScore = button(FrameScore, QStringLiteral("Add"), "AddScore", 5655, 1200, 1215, 615);
    ExitAddscore = button(FrameScore, QStringLiteral("Exit"), "ExitAddscore", 5640, 1920, 1215, 650);

    for (int i = 1; i <= 2; ++i)
        new Focus_Handlers(Ad[i], [this, i] { Ad_GotFocus(i); }, {});
    // The focus decides the mode. Entering the mark, the percentage or its column list checks the
    // matching option and zeroes the other number, so the option AddScore_Click() reads follows
    // the field used last.
    new Focus_Handlers(Mk, [this] { Mk_GotFocus(); }, [this] { Mk_LostFocus(); });
    new Focus_Handlers(Pcnt, [this] { Pcnt_GotFocus(); }, [this] { Pcnt_LostFocus(); });
    new Focus_Handlers(ComboPercent, [this] { ComboPercent_GotFocus(); }, {});
    // The activated signal comes from the user's choice only. Refilling the list in
    // fillconts_Click() therefore highlights no grid column.
    connect(ComboScore, &QComboBox::activated, this, [this] { ComboScore_Click(); });
    connect(AddScore, &QPushButton::clicked, this, &Student::AddScore_Click);
    connect(ExitAddscore, &QPushButton::clicked, this, &Student::ExitAddscore_Click);

    // --- "Clear Column".
    ClearCol->setTitle(QStringLiteral("Select Column to Clear"));
    lookLikePanel(ClearCol);
    twips::setGeometry(ClearCol, 0, 0, kClearWidth, kClearHeight);
    // Entry 0 is unused so that the index equals the option number, from 1 to 4, that Clr and
    // Clear_Column_Option() work with.
    const char* labels[5] = {nullptr, "CA Test1", "CA Test2", "CA Test3", "Exam"};
    const double tops[5] = {0, 375, 690, 975, 1305};
    for (int i = 1; i <= 4; ++i) {
        caption(ClearCol, QLatin1String(labels[i]), 480, tops[i], 1500, 300);
        Clr[i] = new QRadioButton(ClearCol);
        Clr[i]->setObjectName(QStringLiteral("Clr%1").arg(i));
        twips::setGeometry(Clr[i], 2040, tops[i], 300, 300);
        connect(Clr[i], &QRadioButton::clicked, this, [this, i] { Clr_Click(i); });
    }
    CllrCol = button(ClearCol, QStringLiteral("Clear"), "CllrCol", 240, 1680, 1575, 615);
    ClearExit = button(ClearCol, QStringLiteral(" Exit"), "ClearExit", 2040, 1680, 1455, 615);
    connect(CllrCol, &QPushButton::clicked, this, &Student::CllrCol_Click);
    connect(ClearExit, &QPushButton::clicked, this, &Student::ClearExit_Click);

    // --- The empty-row count of the side panel.
    EMP->setText(QStringLiteral("1"));
    Limit_Typing(EMP, 2);
    new Focus_Handlers(EMP, {}, [this] { EMP_LostFocus(); });
    UnEmpty->setToolTip(QStringLiteral("Delete ALL Empty Row(s)"));
    ClearColumn->setToolTip(QStringLiteral("Clear a Column for All Students"));
    Add_empty->setToolTip(QStringLiteral("Add Empty Row(s)"));
}

// Start and end are set to the same column, so a new highlight replaces the previous one instead
// of widening it.
void Student::highlightGridColumn(int column)
{
    if (column < 0) {
        DataGrid1->ClearSelCols();
        return;
    }
    DataGrid1->setSelStartCol(column);
    DataGrid1->setSelEndCol(column);
}

// --- "Add to Score(s)" ---------------------------------------------------------------------

void Student::fillconts_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Course File"));
        return;
    }
    // One panel at a time: the menu and the tool bar are locked while one is open.
    if (m_panelLocked)
        return;
    if (!DataGrid1->isVisible())
        Display();
    // Locks the window and makes panelLocked() true, which turns away a second panel.
    // AddScore_Click() and ExitAddscore_Click() lift the lock again.
    Enables(0);
    Mk->clear();
    // Both lists are refilled at each opening, so they are cleared first or their items would
    // double. Index -1 leaves no item chosen and the current text empty, which AddScore_Click()
    // refuses until the user picks one.
    ComboScore->clear();
    ComboScore->addItems(Add_Target_Items());
    ComboScore->setCurrentIndex(-1);
    ComboPercent->clear();
    ComboPercent->addItems(Add_Source_Items());
    ComboPercent->setCurrentIndex(-1);
    // The panel is raised and placed before it is shown, so it does not appear behind the grid or
    // jump across the screen.
    FrameScore->raise();
    twips::move(FrameScore, (twips::screenWidth() - kAddWidth) / 2, 3000);
    Keep_On_Screen(FrameScore);
    FrameScore->show();
    Mk->setFocus(Qt::OtherFocusReason);
    // The window may not be the active one (a menu is closing): the focus then arrives later,
    // so its handling runs now.
    if (!Mk->hasFocus())
        Mk_GotFocus();
    // The grid and its side panel stay disabled while the panel is open, so rows cannot be edited
    // under it. Every way of closing the panel has to enable both again.
    DataGrid1->setEnabled(false);
    Framedistri->setEnabled(false);
    for (int i = 0; i < 4; ++i)
        visib_Click(i);
}

void Student::Ad_GotFocus(int) { Mk->setText(QStringLiteral("0")); }

// Example: with 5 typed in the mark, moving to the percentage first runs Mk_LostFocus(), then
// Pcnt_GotFocus(), which checks option 2 and puts the mark back to 0. Coming back here checks
// option 1 and zeroes the percentage.
void Student::Mk_GotFocus()
{
    Ad[1]->setChecked(true);
    Pcnt->setText(QStringLiteral("0"));
}

void Student::Pcnt_GotFocus()
{
    Ad[2]->setChecked(true);
    Mk->setText(QStringLiteral("0"));
}

void Student::ComboPercent_GotFocus()
{
    Ad[2]->setChecked(true);
    Mk->setText(QStringLiteral("0"));
}

void Student::Mk_LostFocus() { Mk->setText(Entry_Number_Text(Mk->text())); }

void Student::Pcnt_LostFocus() { Pcnt->setText(Entry_Number_Text(Pcnt->text())); }

// The item's text is turned into a column name and that into a grid column: an item standing for
// ca2 highlights column 3. An item without a score column clears the highlight.
void Student::ComboScore_Click() { highlightGridColumn(Grid_Column_Of(Score_Column(ComboScore->currentText()))); }

// Checks the entries, builds one update statement, runs it on the result file and only then closes
// the panel. Each refused entry returns early with the panel open and the window locked, so the
// user can correct it and press Add again.
void Student::AddScore_Click()
{
    highlightGridColumn(-1);
    // Stays empty when neither option is checked; the method then returns without touching the
    // file.
    std::optional<Column_Update> update;
    if (Ad[1]->isChecked()) {
        Mk->setText(vb::Trim(Mk->text()));
        Do_Events();
        // Read after the pause, and once: the mark checked is the mark added.
        const QString typed = Mk->text();
        const std::optional<int> mark = Entry_Number(typed);
        if (!mark || Mark_Refused(typed)) {
            Message_Box(Illegal_Addition_Prompt(typed), vbOKOnly, Illegal_Addition_Title);
            Mk->setFocus();
            return;
        }
        if (vb::Trim(ComboScore->currentText()).isEmpty()) {
            Message_Box(QStringLiteral("   ADD TO WHERE ???    "), vbOKOnly, QStringLiteral("To What"));
            Mk->setFocus();
            return;
        }
        update = Add_Constant_Update(ComboScore->currentText(), *mark);
    } else if (Ad[2]->isChecked()) {
        if (vb::Trim(ComboPercent->currentText()).isEmpty()) {
            Message_Box(QStringLiteral("   PERCENTAGE OF WHAT ???    "), vbOKOnly, QStringLiteral("To What"));
            Pcnt->setFocus();
            return;
        }
        if (vb::Trim(ComboScore->currentText()).isEmpty()) {
            Message_Box(QStringLiteral("   ADD TO WHERE ???    "), vbOKOnly, QStringLiteral("To What"));
            Pcnt->setFocus();
            return;
        }
        // A percentage that cannot be held (written with an exponent, say) is refused as a
        // mark is.
        const QString typed = Pcnt->text();
        const std::optional<int> percent = Entry_Number(typed);
        if (!percent || Percentage_Refused(typed)) {
            Message_Box(Illegal_Addition_Prompt(typed), vbOKOnly, Illegal_Addition_Title);
            Pcnt->setFocus();
            return;
        }
        update = Add_Percentage_Update(ComboScore->currentText(), ComboPercent->currentText(), *percent);
    }
    if (!update)
        return;

    // One statement changes every row at once, or none.
    QString failure;
    {
        // The statement runs on a connection of its own, not through Adodc1. The block ends that
        // connection's life before Display() runs, so the error text has to be copied out while db
        // still exists.
        Database db;
        if (!db.open(Result_Path) || !db.exec(update->sql, update->values))
            failure = db.lastError();
    }

    // From here success and failure share one path: the panel closes and the window is unlocked
    // either way. The error is shown last, over a window that is usable again.
    FrameScore->hide();
    if (DataGrid1->isVisible())
        Display();
    DataGrid1->setEnabled(true);
    Framedistri->setEnabled(true);
    Enables(1);
    // Puts the Quick Finder 10 twips right of the grid with their bottom edges level. With the
    // grid at left 100, top 500, 9000 wide and 6000 high, and a finder 1500 high, it goes to left
    // 9110, top 5000. The grid is measured after Display() has run.
    twips::move(Fnd, twips::left(DataGrid1) + twips::width(DataGrid1) + 10,
                twips::top(DataGrid1) + twips::height(DataGrid1) - twips::height(Fnd));
    Fnd->show();
    for (int i = 0; i < 4; ++i)
        visib_Click(i);
    if (!failure.isEmpty())
        Message_Box(Left_As_It_Was(QStringLiteral("THE SCORES COULD NOT BE ADDED"), failure), vbOKOnly | vbCritical,
                    QStringLiteral("Add to Score(s)"));
}

// Leaves the scores alone and undoes what fillconts_Click() set up. The entries can stay as they
// are, because the next opening resets them.
void Student::ExitAddscore_Click()
{
    DataGrid1->setEnabled(true);
    Framedistri->setEnabled(true);
    FrameScore->hide();
    highlightGridColumn(-1);
    Enables(1);
}

// --- "Clear Column" ------------------------------------------------------------------------

void Student::ClearColumn_Click()
{
    if (m_panelLocked)
        return;
    // Comes before the count: an earlier command may have left the data control on the scratch
    // database, and the rows counted and later cleared must be those of the open result.
    holdOpenResult();
    if (Adodc1->Recordset().RecordCount() <= 0) {
        Message_Box(QStringLiteral(" EMPTY RECORDS "), vbCritical, QStringLiteral("Clear Column"));
        return;
    }
    // No option chosen: the options are exclusive only once one of them is.
    for (int i = 1; i <= 4; ++i) {
        // Qt ignores unchecking the checked button of an exclusive group. Each option therefore
        // leaves the group, is unchecked and joins it again; otherwise the choice of the last
        // opening would remain and CllrCol_Click() would accept it.
        Clr[i]->setAutoExclusive(false);
        Clr[i]->setChecked(false);
        Clr[i]->setAutoExclusive(true);
    }
    twips::move(ClearCol, (twips::screenWidth() - kClearWidth) / 2, 2000);
    Keep_On_Screen(ClearCol);
    ClearCol->raise();
    ClearCol->show();
    DataGrid1->setEnabled(false);
    Framedistri->setEnabled(false);
    Fnd->hide();
    // The lock stays on until ClearExit_Click(), which both the Exit button and a confirmed clear
    // go through.
    Enables(0);
    for (int i = 0; i < 4; ++i)
        visib_Click(i);
}

// The field number is used as a grid column here and as a record field in CllrCol_Click(). The
// grid's columns must therefore keep the order of the record's fields, or the highlight would show
// a different column from the one cleared.
void Student::Clr_Click(int index)
{
    if (const std::optional<Clear_Column_Choice> c = Clear_Column_Option(index))
        highlightGridColumn(c->field);
}

void Student::CllrCol_Click()
{
    std::optional<Clear_Column_Choice> choice;
    for (int i = 1; i <= 4 && !choice; ++i)
        if (Clr[i]->isChecked())
            choice = Clear_Column_Option(i);
    if (!choice) {
        Message_Box(QStringLiteral("SELECT A COLUMN TO CLEAR"), vbCritical, QStringLiteral("Clear Column"));
        return;
    }
    // Any answer but yes, to this question or the next, returns with the panel still open and
    // nothing changed.
    if (Message_Box(QStringLiteral("ARE YOU SURE YOU WANT TO CLEAR THE COLUMN: ") + choice->name +
                        QStringLiteral(" for ALL Students ???"),
                    vbYesNo, QStringLiteral("Clear Column???")) != vbYes)
        return;
    if (Message_Box(QStringLiteral("CLEARING REMOVES A COLUMN PERMANENTLY, ARE VERY VERY (DOUBLE VERY) SURE ?"),
                    vbYesNo, QStringLiteral("Clear Column (Double Sure) ???")) != vbYes)
        return;

    // Closes the panel and lifts the locks before the work starts. It also shows the view again
    // through Display(), so the grid, side panel and finder have to be hidden after this call, not
    // before it.
    ClearExit_Click();
    highlightGridColumn(-1);
    DataGrid1->hide();
    Framedistri->hide();
    Fnd->hide();
    showUpdatePicture();
    // Lets the waiting picture be painted; the loop below handles no events.
    Do_Events();

    Recordset& rs = Adodc1->Recordset();
    const int field = choice->field;
    // The batch makes the loop one edit: if row 25 of 40 is refused, returning false leaves all 40
    // as they were. CancelUpdate() first drops the change pending on the refused row. A cleared
    // score is stored as 0, not as null.
    const bool cleared = Adodc1->Batch([&] {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            if (!rs.setValue(field, 0) || !rs.Update()) {
                rs.CancelUpdate();
                return false;
            }
        }
        return true;
    });

    // The view comes back before the outcome is looked at, so neither path can leave the waiting
    // picture up.
    Update->hide();
    DataGrid1->show();
    Framedistri->show();
    if (!cleared) {
        Fnd->show();
        for (int i = 0; i < 4; ++i)
            visib_Click(i);
        Message_Box(Left_As_It_Was(QStringLiteral("THE COLUMN COULD NOT BE CLEARED"), Adodc1->lastError()),
                    vbOKOnly | vbCritical, QStringLiteral("Clear Column"));
        return;
    }
    // Reached only after a complete clear. The failure path returns before it, as no score has
    // changed there.
    Update_Result_Click();
    Fnd->show();
    Do_Events();
}

// Serves as the Exit button's handler and as the first step of a confirmed clear, so nothing that
// belongs to cancelling alone can be put here.
void Student::ClearExit_Click()
{
    ClearCol->hide();
    DataGrid1->setEnabled(true);
    Framedistri->setEnabled(true);
    Enables(1);
    highlightGridColumn(-1);
    Fnd->show();
    Display();
}

// --- Empty rows ------------------------------------------------------------------------------

void Student::EMP_LostFocus() { EMP->setText(Empty_Count_Text(EMP->text())); }

void Student::Add_empty_Click()
{
    if (!holdOpenResult())
        return;
    Recordset& rs = Adodc1->Recordset();
    // The grid is hidden while rows are added. The refusal of a bad count below has to show it
    // again itself, as it returns before the common ending.
    DataGrid1->hide();
    Wait_Ms(5);
    const std::optional<int> count = Empty_Row_Count(EMP->text());
    if (!count) {
        DataGrid1->show();
        Message_Box(Empty_Count_Refusal(EMP->text()), vbOKOnly, QStringLiteral("Empty Rows"));
        return;
    }
    const bool added = Adodc1->Batch([&] {
        for (int i = 0; i < *count; ++i) {
            // The number is asked for again for each row, on the data control's own connection and
            // after the previous row has been stored, so the rows added so far are taken into
            // account. A negative number means failure and ends the batch.
            const int sn = Next_Serial_No(Adodc1->Connection());
            if (sn < 0 || !rs.AddNew() || !rs.setValue(QStringLiteral("sn"), sn) ||
                !rs.setValue(QStringLiteral("student_no"), Empty_Row_No) || !rs.Update()) {
                rs.CancelUpdate();
                return false;
            }
        }
        return true;
    });
    // The error text is saved before Display(), which works on the same data control and could
    // replace it.
    const QString failure = Adodc1->lastError();

    Display();
    // Makes the last row current, where the user goes on to fill in the new rows. The count is
    // tested so that an empty result is not moved through.
    if (rs.RecordCount() > 0)
        rs.MoveLast();
    DataGrid1->show();
    Do_Events();
    for (int i = 0; i < 4; ++i)
        visib_Click(i);
    if (!added)
        Message_Box(Left_As_It_Was(QStringLiteral("THE EMPTY ROWS COULD NOT BE ADDED"), failure),
                    vbOKOnly | vbCritical, QStringLiteral("Empty Rows"));
}

void Student::UnEmpty_Click()
{
    // The question and Do_Events() below let further events in, so the button is disabled against
    // a second run. Each way out has to enable it again.
    UnEmpty->setEnabled(false);
    holdOpenResult();
    Recordset& rs = Adodc1->Recordset();
    if (rs.RecordCount() <= 0 || rs.Eof()) {
        Message_Box(QStringLiteral("YOU CANT DELETE EMPTY RECORD, SELECT A RECORD TO DELETE !!!"), vbOKOnly,
                    QStringLiteral("Empty Zararo Record Deletion"));
        UnEmpty->setEnabled(true);
        return;
    }
    bool ok = true;
    if (Message_Box(QStringLiteral("    ARE YOU SURE YOU WANT TO DELETE ALL EMPTY ROWS ???"), vbYesNo,
                    QStringLiteral("Empty Records Deletion")) == vbYes) {
        DataGrid1->hide();
        Do_Events();
        // Example: if rows 4, 9 and 10 of ten are empty, rows 10 and 9 go and the walk stops at
        // row 8; row 4 stays, as a filled row lies after it. When all rows are empty, the tests
        // for the ends of the set stop the loop.
        rs.MoveLast();
        // From the end up to the first row that is not empty; each deletion is stored at once.
        while (ok && !rs.Bof() && !rs.Eof() && rs.currentRow() >= 0 && Empty_Row(rs)) {
            // A refused deletion ends the loop through ok and leads to the error message below;
            // rows deleted before it stay deleted.
            ok = rs.Delete();
            if (ok)
                rs.MovePrevious();
        }
        DataGrid1->show();
    }
    // Also the path taken when the user answers no: ok is still true, nothing is deleted, and only
    // the current row moves to the end.
    if (ok) {
        if (rs.RecordCount() > 0)
            rs.MoveLast();
        UnEmpty->setEnabled(true);
        Wait_Ms(5);
        return;
    }
    DataGrid1->show();
    Message_Box(QStringLiteral("ERROR IN EMPTY ROW DELETION"), vbCritical, QStringLiteral("Empty Row deletion"));
    UnEmpty->setEnabled(true);
}

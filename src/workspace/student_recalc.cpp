// Recalculating, checking and grading the open result ("Update"), and "Session for NCE".
//
// One recalculation is one transaction on the file: the end row it appends, every row it
// stores and the end rows it removes reach the file together or not at all.

#include "workspace/student.h"

#include "platform/core/events.h"
#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/inputhold.h"
#include "platform/ui/twips.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/grading.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/rules/recalculation.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Window events are let through after every row, but no more often than the screen can
// show them: asking the window system costs more than recalculating a row.
class Paint_Pause {
public:
    Paint_Pause() { m_since.start(); }
    void operator()()
    {
        if (m_since.elapsed() >= 15) {
            Do_Events();
            m_since.restart();
        }
    }

private:
    QElapsedTimer m_since;
};

QString Not_Saved_Prompt(const QString& why)
{
    QString prompt = QStringLiteral("THE RESULT COULD NOT BE SAVED, IT IS LEFT AS IT WAS BEFORE THE UPDATE. "
                                    "CLOSE OTHER PROGRAMS USING THE FILE OR CHECK THE DISK, THEN UPDATE AGAIN.");
    if (!why.isEmpty())
        prompt += QStringLiteral("\n\n") + why;
    return prompt;
}

}  // namespace

void Student::showUpdatePicture()
{
    constexpr double width = 3855, height = 630;
    Update->setScaledContents(true);
    twips::setGeometry(Update, (twips::screenWidth() - width) / 2, vb::Int((twips::screenHeight() - height) / 4), width,
                       height);
    Update->raise();
    Update->show();
}

bool Student::Update_Result_Click()
{
    // A second "Update" asked for while one runs (from another window) waits for nothing:
    // the running one covers it.
    if (m_recalculating)
        return false;
    m_recalculating = true;
    const InputHold hold;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_recalculating};

    // The rows recalculated are the open result's, whatever a release left in the data control.
    if (!vb::Trim(Result_Path).isEmpty() && !holdOpenResult()) {
        Message_Box(Invalid_Database_Message(Result_Path), vbCritical, QLatin1String(Invalid_Database_Title));
        return false;
    }
    Wait_Ms(20);
    Clear_Grade_Counts();
    Clear_Report_Counts();
    Duplicate_Numbers.clear();
    Do_Events();

    Recordset& rs = Adodc1->Recordset();
    if (rs.RecordCount() <= 0)
        return true;

    // Beginning the transaction first stores a change still pending on the grid's current
    // row: it is the user's own edit, which a failed recalculation must not take away. When
    // that store fails the grid says so and drops the change, and the second try begins.
    auto begin = [this, &rs] {
        const bool pending = rs.EditMode() != adEditNone;
        return Adodc1->BeginTrans() || (pending && Adodc1->BeginTrans());
    };
    QString failure;
    bool stored = true;
    qint64 appended = 0;
    if (DataGrid1->isVisible()) {
        DataGrid1->hide();
        Framedistri->hide();
        Fnd->hide();
        Wait_Ms(3);
        // A file that takes no transaction now (another program writing to it) is not
        // asked again below.
        stored = begin();
        if (!stored)
            failure = Adodc1->lastError();
        if (stored && rs.AddNew()) {
            rs.setValue(QStringLiteral("sn"), rs.RecordCount());
            rs.setValue(QStringLiteral("student_no"), End_Row_No);
            // Stored before moving, so that the rid read back is the new row's own.
            if (rs.Update())
                appended = rs.value(QStringLiteral("rid")).toLongLong();
            else
                rs.CancelUpdate();
            rs.MoveLast();
        }
    }

    Do_Events();
    Display();
    DataGrid1->hide();
    Framedistri->hide();
    Fnd->hide();
    DelRange->hide();
    showUpdatePicture();
    Do_Events();

    // Display has just read the rows afresh, so the data control is not refreshed once more.
    Wait_Ms(2);
    Display();
    DataGrid1->hide();
    Framedistri->hide();
    Fnd->hide();
    showUpdatePicture();
    Do_Events();

    if (rs.RecordCount() <= 0) {
        if (Adodc1->inTransaction())
            Adodc1->RollbackTrans();
        Update->hide();
        DataGrid1->show();
        Framedistri->show();
        Fnd->show();
        Message_Box(QStringLiteral("  NO RECORD(S) TO UPDATE   "), vbOKOnly, QStringLiteral("Empty Records"));
        Do_Events();
        return true;
    }

    // Started with the grid hidden there was no end row to append, and no transaction yet;
    // a reload that had to open the file again gave up the one begun above.
    if (stored && !Adodc1->inTransaction() && !begin()) {
        stored = false;
        failure = Adodc1->lastError();
    }

    First_Duplicate_No.clear();
    SZ_Click(2);

    Recalc_Walk walk;
    if (stored) {
        Paint_Pause pause;
        Recalc_Hooks hooks;
        hooks.rowDone = [&pause] { pause(); };
        hooks.duplicate = [this, &rs](const QString& number) {
            Update->hide();
            DataGrid1->show();
            Fnd->show();
            Framedistri->show();
            SelectedRows& selected = DataGrid1->SelBookmarks();
            selected.Add(rs.Bookmark());
            Message_Box(QStringLiteral("THESE NUMBER(S) EXIST MORE THAN ONCE ON THIS LIST:  ") + Duplicate_Numbers +
                            QStringLiteral(" Please RESOLVE !"),
                        vbOKOnly | vbCritical, QStringLiteral("Duplicate Numbering: ") + number);
            selected.Remove(0);
            Update->show();
            DataGrid1->hide();
            Fnd->hide();
            Framedistri->hide();
            Do_Events();
        };
        walk = Recalculate_Rows(rs, Course_Level, hooks);
        First_Duplicate_No = walk.First_Duplicate_No;
        stored = walk.stored;
        failure = walk.error;
    }

    // Every student graded, those graded "X" (which count in no grade) included.
    int uncounted = walk.uncounted;
    if (stored) {
        if (SZ[1]->isChecked())
            SZ_Click(1);
        Paint_Pause pause;
        const End_Row_Removal removal = Remove_End_Rows(rs, appended, walk.endRowBands, [&pause] { pause(); });
        uncounted -= removal.uncountedRemoved;
        if (!removal.ok) {
            stored = false;
            failure = removal.error;
        } else if (!Adodc1->CommitTrans()) {
            stored = false;
            failure = Adodc1->lastError();
        }
    }
    if (!stored && Adodc1->inTransaction())
        Adodc1->RollbackTrans();

    Update->hide();
    DataGrid1->show();
    Framedistri->show();
    Fnd->show();
    Do_Events();

    Nstud->setText(Count_Text(Grade_Count_Total() + uncounted));
    TA->setText(Count_Text(Grade_Count_A));
    TB->setText(Count_Text(Grade_Count_B));
    TC->setText(Count_Text(Grade_Count_C));
    TD->setText(Count_Text(Grade_Count_D));
    TE->setText(Count_Text(Grade_Count_E));
    TF->setText(Count_Text(Grade_Count_F));
    for (int i = 0; i < 4; ++i)
        visib_Click(i);

    if (!stored) {
        // The grid shows the rows as the file still holds them.
        Display();
        for (int i = 0; i < 4; ++i)
            visib_Click(i);
        Message_Box(Not_Saved_Prompt(failure), vbOKOnly | vbCritical, QStringLiteral("Result Not Saved"));
        return false;
    }

    if (Grading_Error) {
        Display2();
        Message_Box(QStringLiteral("WRONG NUMBERING OR SCORING, PLEASE MAKE APROPRIATE CORECTION"),
                    vbOKOnly | vbCritical, QStringLiteral("Invalid Score(s)/Number(s)"));
        return true;
    }

    DataGrid1->hide();
    Do_Events();
    Display();

    if (!First_Duplicate_No.isEmpty()) {
        DataGrid1->hide();
        Framedistri->hide();
        Fnd->hide();
        Do_Events();
        const int no = rs.fieldIndex(QStringLiteral("student_no"));
        rs.MoveFirst();
        while (!rs.Eof() && rs.value(no).toString() != First_Duplicate_No)
            rs.MoveNext();
        if (!rs.Eof())
            DataGrid1->SelBookmarks().Add(rs.Bookmark());
        DataGrid1->show();
        Framedistri->show();
        Fnd->show();
        Do_Events();
    }
    return true;
}

void Student::NCE_Ses_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("EMPTY RESULT, SELECT OR CREATE ONE !!!"), vbOKOnly, QStringLiteral("Empty Zararo"));
        return;
    }
    if (!Course_Level.contains(QStringLiteral("NC"))) {
        Message_Box(QStringLiteral("SESSION CAN ONLY BE ADJUSTED FOR NCE RESULTS"), vbOKOnly,
                    QStringLiteral("Non NCE Zararo"));
        return;
    }
    if (!DataGrid1->isVisible()) {
        Message_Box(QStringLiteral("DISPLAY THE RESULT TO REARANGE !"), vbOKOnly, QStringLiteral("Display Zararo"));
        return;
    }

    Recordset& rs = Adodc1->Recordset();
    const int no = rs.fieldIndex(QStringLiteral("student_no"));
    bool held = true;
    {
        const InputHold hold;
        Paint_Pause pause;
        // Every number is rewritten, or none: a file that refuses one keeps them all.
        held = Adodc1->Batch([&] {
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                const std::optional<QString> n = NCE_Session_No(rs.value(no).toString());
                if (n && (!rs.setValue(no, *n) || !rs.Update())) {
                    rs.CancelUpdate();
                    return false;
                }
                pause();
            }
            return true;
        });
    }
    if (!held) {
        Display();
        for (int i = 0; i < 4; ++i)
            visib_Click(i);
        Message_Box(QStringLiteral("THE STUDENT NUMBERS COULD NOT BE SAVED, THEY ARE LEFT AS THEY WERE.\n\n") +
                        Adodc1->lastError(),
                    vbOKOnly | vbCritical, QStringLiteral("Session for NCE"));
        return;
    }
    if (rs.RecordCount() > 0)
        rs.MoveLast();
    Do_Events();
    Update_Result_Click();
}

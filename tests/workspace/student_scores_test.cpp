#include "open_result.h"

#include "platform/core/messagehost.h"
#include "platform/ui/numberedtoolbar.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Adds the two steps the tests share: picking columns, which must come first because it opens the
// entry panel, and filling its boxes.
class ScoreEntryTest : public OpenResultTest {
protected:
    // Opens the chooser, ticks the columns given (c1, c2, c3, exm) and selects them.
    void choose(std::initializer_list<QCheckBox* Student::*> columns)
    {
        s().score_Click();
        // Pointers to members let a test name the columns as plain arguments, which are applied to
        // the current window here.
        for (QCheckBox* Student::*c : columns)
            (s().*c)->setChecked(true);
        s().Select_Scores->click();
    }
    void type(const QString& number, const QString& t1 = {}, const QString& t2 = {}, const QString& t3 = {},
              const QString& exam = {})
    {
        // All five boxes are written each time, so an argument left out clears what an earlier
        // entry typed. Nothing is stored until Enterscore is clicked or Enter is pressed.
        s().Tsn->setText(number);
        s().T1->setText(t1);
        s().T2->setText(t2);
        s().T3->setText(t3);
        s().Exam->setText(exam);
    }
};

TEST_F(ScoreEntryTest, ChooserLocksTheWindowAndStacksTheChosenRows)
{
    openResult({{QStringLiteral("14/13500")}});
    s().score_Click();
    EXPECT_FALSE(s().Fselect_Score->isHidden());
    EXPECT_FALSE(s().DataGrid1->isEnabled());
    EXPECT_FALSE(s().Framedistri->isEnabled());
    EXPECT_TRUE(s().Fnd->isHidden());
    EXPECT_FALSE(Student::menuEnabled(s().Processes));
    EXPECT_FALSE(s().ToolBar1->isEnabled());
    // The tools menu stays usable while Processes and the toolbar are locked.
    EXPECT_TRUE(Student::menuEnabled(s().tools));
    EXPECT_EQ(s().DataGrid1->height(), twips::toPxY(5000));

    // Test 1 and test 3 stay unticked, so their rows are hidden and leave no gap: test 2 takes the
    // first place at 800 twips and the exam the next, 400 below.
    s().c2->setChecked(true);
    s().exm->setChecked(true);
    s().Select_Scores->click();
    EXPECT_TRUE(s().Fselect_Score->isHidden());
    EXPECT_FALSE(s().EnterScores->isHidden());
    EXPECT_TRUE(s().Framet1->isHidden());
    EXPECT_TRUE(s().Framet3->isHidden());
    EXPECT_EQ(s().Framet2->y(), twips::toPxY(800));
    EXPECT_EQ(s().Frameexam->y(), twips::toPxY(1200));
    EXPECT_FALSE(s().Entry_Test1);
    EXPECT_TRUE(s().Entry_Test2);
    EXPECT_TRUE(s().Entry_Exam);

    s().EnterExit->click();
    EXPECT_TRUE(s().EnterScores->isHidden());
    // The ticks are cleared on leaving, so the next round starts with no column chosen.
    EXPECT_FALSE(s().exm->isChecked());
    EXPECT_TRUE(s().DataGrid1->isEnabled());
    EXPECT_TRUE(Student::menuEnabled(s().Processes));
    EXPECT_FALSE(s().DataGrid1->isHidden());
    // The flags stay until the next "Enter Score(s)".
    EXPECT_TRUE(s().Entry_Exam);
    s().score_Click();
    EXPECT_FALSE(s().Entry_Exam);
}

TEST_F(ScoreEntryTest, EntriesFindOrAddTheRowAndTotalIt)
{
    // abc and ABC count as the same number, since the comparison ignores case.
    openResult({{QStringLiteral("14/13500"), 5, 6, 7, 0}, {QStringLiteral("abc"), 1, 1, 1, 9},
                {QStringLiteral("ABC"), 2, 2, 2, 9}});
    choose({&Student::exm});
    // Only the exam is written; ca comes from the stored tests, the total from both.
    type(QStringLiteral(" 14/13500 "), {}, {}, {}, QStringLiteral("50.9"));
    s().Enterscore->click();
    // A number standing twice takes the entry in its first row of the grid's order.
    type(QStringLiteral("ABC"), {}, {}, {}, QStringLiteral("-3.5"));
    s().Enterscore->click();
    // A new number, with a text that holds no number: a row of its own, scores 0.
    type(QStringLiteral("15/o'ne"), {}, {}, {}, QStringLiteral("xy"));
    s().Enterscore->click();
    s().EnterExit->click();
    // A second round with test 1 alone: the row added above must be found again, and its exam left
    // as it was.
    s().score_Click();
    s().c1->setChecked(true);
    s().Select_Scores->click();
    // Enter in a score box stores as the button does.
    type(QStringLiteral("15/o'ne"), QStringLiteral("7.9"));
    emit s().T1->returnPressed();
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
    // A stored entry empties the boxes for the next student.
    EXPECT_TRUE(s().Tsn->text().isEmpty());
    EXPECT_TRUE(s().T1->text().isEmpty());

    // 5 + 6 + 7 = 18, and 50.9 is cut to 50, total 68. Fractions are cut downwards, so -3.5
    // becomes -4, and 3 - 4 = -1. ABC keeps the ca and total of 0 it was loaded with, as its row
    // was never entered. The grade stays blank until Update.
    EXPECT_EQ(stored(QStringLiteral("sn, student_no, ca1, ca, exam, total, grade")),
              (QStringList{"1|14/13500|5|18|50|68| ", "4|15/o'ne|7|7|0|7| ", "2|abc|1|3|-4|-1| ",
                           "3|ABC|2|0|9|0| "}));
    EXPECT_EQ(rs().value(QStringLiteral("student_no")).toString(), "15/o'ne");
}

TEST_F(ScoreEntryTest, FirstEntryOfAnEmptyResultHasSerialOne)
{
    openResult({});
    choose({&Student::c1, &Student::c2, &Student::c3, &Student::exm});
    type(QStringLiteral("14/13500"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("7"),
         QStringLiteral("40"));
    s().Enterscore->click();
    // With no row to count on from, the serial starts at 1; 10 + 8 + 7 = 25, and 40 more make 65.
    EXPECT_EQ(stored(QStringLiteral("sn, student_no, ca, total")), (QStringList{"1|14/13500|25|65"}));
}

// After a range deletion the rows left are fewer than their highest serial: a new row counted
// by rows would repeat a serial, and deleting that serial would then take both rows.
TEST_F(ScoreEntryTest, NewRowsTakeTheSerialAfterTheHighestLeftByADeletion)
{
    openResult({{QStringLiteral("14/13500")}, {QStringLiteral("14/13501")}, {QStringLiteral("14/13502")},
                {QStringLiteral("14/13503")}});
    s().DelStuds_Click();
    s().NumbDel1->setText(QStringLiteral("1"));
    s().NumbDel2->setText(QStringLiteral("2"));
    host.answer(vbYes);
    host.answer(vbYes);
    s().DelNum_Click();
    ASSERT_EQ(stored(QStringLiteral("sn, student_no")), (QStringList{"3|14/13502", "4|14/13503"}));

    choose({&Student::exm});
    type(QStringLiteral("14/13599"), {}, {}, {}, QStringLiteral("55"));
    s().Enterscore->click();
    s().EnterExit->click();
    s().EMP->setText(QStringLiteral("2"));
    s().Add_empty->click();
    EXPECT_EQ(stored(QStringLiteral("sn, student_no")),
              (QStringList{"3|14/13502", "4|14/13503", "5|14/13599", "6|XXX", "7|XXX"}));
}

TEST_F(ScoreEntryTest, RefusedEntriesLeaveTheFileAndThePanelAsTheyWere)
{
    openResult({{QStringLiteral("14/13500"), 5, 0, 0, 30}});
    // The trigger acts on updates only, so it stops the change to the existing row, 101 being over
    // 100, and has no part in the other two cases.
    onFile(QStringLiteral("create trigger refuse before update on Result_data when new.exam > 100 "
                          "begin select raise(abort, 'refused'); end"));
    choose({&Student::exm});
    // One snapshot serves all three cases, because each must leave the file exactly so for the
    // next.
    const QStringList before = wholeFile();
    const struct {
        const char* number;
        const char* exam;
        const char* prompt;
    } cases[] = {
        {"   ", "50", "      NUMBER IS WRONGLY TYPED OR DOES NOT EXIST     "},
        // Longer than the file's 18 characters: the new row is taken back.
        {"14/13500-0000000000", "50", "An Error has been Encountered you may need to Exit Score Entry and come in again"},
        // The file refuses the change: the row keeps what the file holds.
        {"14/13500", "101", "An Error has been Encountered you may need to Exit Score Entry and come in again"},
    };
    for (const auto& c : cases) {
        host.clear();
        type(QLatin1String(c.number), {}, {}, {}, QLatin1String(c.exam));
        s().Enterscore->click();
        ASSERT_EQ(host.shown().size(), 1) << c.number;
        EXPECT_EQ(host.last().prompt, QLatin1String(c.prompt));
        EXPECT_EQ(wholeFile(), before) << c.number;
        // One row and no edit in progress: neither a half-added row nor a pending change is left
        // in the recordset, where a later move could still try to write it.
        EXPECT_EQ(rs().RecordCount(), 1) << c.number;
        EXPECT_EQ(rs().EditMode(), adEditNone) << c.number;
        EXPECT_EQ(rs().value(QStringLiteral("exam")).toDouble(), 30) << c.number;
        // The typed texts stay and the panel stays open for another try.
        EXPECT_EQ(s().Tsn->text(), QLatin1String(c.number));
        EXPECT_FALSE(s().EnterScores->isHidden());
    }
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_EQ(host.last().title, "Score Entry Error");
    // The grid keeps its reduced height, as the entry panel is still open.
    EXPECT_EQ(s().DataGrid1->height(), twips::toPxY(5000));
}

TEST_F(ScoreEntryTest, NoResultOpen)
{
    // No result was opened, so the click ends with one message and locks nothing behind a chooser.
    s().score_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "PLEASE CREATE OR OPEN A COURSE FILE");
    EXPECT_EQ(host.last().title, "Empty Course File");
    EXPECT_TRUE(s().Fselect_Score->isHidden());
}

TEST_F(ScoreEntryTest, LeavingTheChooserHidesTheViewItWasStartedOn)
{
    openResult({{QStringLiteral("14/13500")}});
    s().score_Click();
    // This is the chooser's own exit, not EnterExit on the entry panel. Both unlock the window,
    // but this one also hides the grid, while EnterExit leaves it on show.
    s().Enter_exit->click();
    EXPECT_TRUE(s().Fselect_Score->isHidden());
    EXPECT_TRUE(s().DataGrid1->isHidden());
    EXPECT_TRUE(s().DataGrid1->isEnabled());
    EXPECT_TRUE(Student::menuEnabled(s().Processes));
}

}  // namespace

/*
 * Works the bulk edits of an open result through the form's own widgets: adding to a score column,
 * clearing a column, and adding or removing empty rows. The tests write rows to a result file and
 * open it, act on the form, then compare the messages shown, the rows stored in the file and the
 * state of the panels and grid. Answers to questions are queued in the host before the click that
 * asks them. Triggers placed in the file make it refuse one row partway, which shows that an edit
 * is stored whole or not at all.
 */
#include "open_result.h"

#include "platform/core/messagehost.h"
#include "workspace/rules/grading.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Begins with two students whose three tests sum to 17 (10 + 5 + 2) and 3 (3 + 0 + 0), and with
// the panel for adding scores already open. The expected values below are worked out from these
// rows.
class AddToScoresTest : public OpenResultTest {
protected:
    void SetUp() override
    {
        OpenResultTest::SetUp();
        openResult({{QStringLiteral("14/13500"), 10, 5, 2, 40}, {QStringLiteral("14/13501"), 3, 0, 0, 50}});
        // ca as the last recalculation left it.
        onFile(QStringLiteral("update Result_data set ca = ca1 + ca2 + ca3, total = ca1 + ca2 + ca3 + exam"));
        // The panel is opened last, once ca and total are in the file, because the percentage test
        // takes its share from the stored ca.
        s().fillconts_Click();
    }
    // The text must match a list item exactly, double blanks included. findText gives -1 for an
    // unknown item, which would clear the choice without failing here.
    void pick(QComboBox* list, const QString& item) { list->setCurrentIndex(list->findText(item)); }
};

TEST_F(AddToScoresTest, PanelOpensOnTheConstantWayWithEmptyLists)
{
    EXPECT_FALSE(s().FrameScore->isHidden());
    EXPECT_TRUE(s().Ad[1]->isChecked());
    EXPECT_EQ(s().Pcnt->text(), "0");
    EXPECT_TRUE(s().Mk->text().isEmpty());
    EXPECT_EQ(s().ComboScore->count(), 4);
    EXPECT_EQ(s().ComboPercent->count(), 5);
    EXPECT_EQ(s().ComboScore->currentIndex(), -1);
    EXPECT_FALSE(s().DataGrid1->isEnabled());
    EXPECT_FALSE(Student::menuEnabled(s().Processes));
}

TEST_F(AddToScoresTest, PercentageAddsTheRealShareOfTheOtherColumn)
{
    // The focus handler is called directly, so the test does not depend on real window focus. It
    // comes before the text because the panel opens on the constant way.
    s().Pcnt_GotFocus();
    s().Pcnt->setText(QStringLiteral("10"));
    pick(s().ComboPercent, QStringLiteral("CA  TOTAL"));
    pick(s().ComboScore, QStringLiteral("Exam (Exam)"));
    // The shares are not rounded: 40 + 1.7 = 41.7 and 50 + 0.3 = 50.3. The totals stay at 57 and
    // 53, the sums from before the addition.
    s().AddScore->click();
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
    // 10 percent of CA 17 and 3; ca and total wait for "Update".
    EXPECT_EQ(stored(QStringLiteral("exam, ca, total")), (QStringList{"41.7|17|57", "50.3|3|53"}));
    EXPECT_TRUE(s().FrameScore->isHidden());
    EXPECT_TRUE(s().DataGrid1->isEnabled());
    EXPECT_TRUE(Student::menuEnabled(s().Processes));
    EXPECT_FALSE(s().Fnd->isHidden());
    // The grid shows the new scores.
    EXPECT_DOUBLE_EQ(rs().value(QStringLiteral("exam")).toDouble(), 41.7);
}

TEST_F(AddToScoresTest, ConstantMarkAddsOrSubtracts)
{
    // No focus handler is needed here, the constant way being the one the panel opens on. A
    // negative mark subtracts and does not stop at zero: 5 becomes 2, and 0 becomes -3.
    s().Mk->setText(QStringLiteral("-3"));
    pick(s().ComboScore, QStringLiteral("Ca2 (Test2)"));
    s().AddScore->click();
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("ca1, ca2")), (QStringList{"10|2", "3|-3"}));
}

// Input that is refused gives exactly one message and leaves the panel open for another try. The
// file is compared once after the loop, so a write by any of the cases would show.
TEST_F(AddToScoresTest, RefusalsRunNothingAndKeepThePanel)
{
    const struct {
        bool percentage;
        const char* box;
        const char* target;
        const char* source;
        const char* prompt;
        const char* title;
    } cases[] = {
        {false, "", "Exam (Exam)", "", "   CAN'T ADD     ILLEGAL SCORE TO ADD   ", "Illegal Addition"},
        {false, "abc", "Exam (Exam)", "", "   CAN'T ADD  abc   ILLEGAL SCORE TO ADD   ", "Illegal Addition"},
        // Written with an exponent, the mark is not read as the number it seems to be.
        {false, "1e3", "Exam (Exam)", "", "   CAN'T ADD  1e3   ILLEGAL SCORE TO ADD   ", "Illegal Addition"},
        {false, "5", "", "", "   ADD TO WHERE ???    ", "To What"},
        {true, "10", "Exam (Exam)", "", "   PERCENTAGE OF WHAT ???    ", "To What"},
        {true, "10", "", "EXAM", "   ADD TO WHERE ???    ", "To What"},
        {true, "9e9", "Exam (Exam)", "EXAM", "   CAN'T ADD  9e9   ILLEGAL SCORE TO ADD   ", "Illegal Addition"},
    };
    const QStringList before = wholeFile();
    for (const auto& c : cases) {
        // Messages of the case before are dropped, so the count of one below belongs to this case
        // alone.
        host.clear();
        if (c.percentage) {
            s().Pcnt_GotFocus();
            s().Pcnt->setText(QLatin1String(c.box));
        } else {
            s().Mk_GotFocus();
            s().Mk->setText(QLatin1String(c.box));
        }
        // A text the list does not hold gives index -1, which also clears the choice left by the
        // case before.
        s().ComboScore->setCurrentIndex(s().ComboScore->findText(QLatin1String(c.target)));
        s().ComboPercent->setCurrentIndex(s().ComboPercent->findText(QLatin1String(c.source)));
        s().AddScore->click();
        ASSERT_EQ(host.shown().size(), 1) << c.prompt;
        EXPECT_EQ(host.last().prompt, QLatin1String(c.prompt));
        EXPECT_EQ(host.last().title, QLatin1String(c.title));
        EXPECT_FALSE(s().FrameScore->isHidden()) << c.prompt;
    }
    EXPECT_EQ(wholeFile(), before);
}

TEST_F(AddToScoresTest, RefusedStatementChangesNoRowAndSaysSo)
{
    // The file refuses the second row: the first one is not left changed either.
    onFile(QStringLiteral("create trigger refuse before update on Result_data when old.student_no = '14/13501' "
                          "begin select raise(abort, 'refused'); end"));
    // Taken after the trigger is created, since creating it changes the file too.
    const QStringList before = wholeFile();
    s().Mk->setText(QStringLiteral("5"));
    pick(s().ComboScore, QStringLiteral("Ca1 (Test1)"));
    s().AddScore->click();
    EXPECT_EQ(wholeFile(), before);
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_TRUE(host.last().prompt.startsWith(QStringLiteral("THE SCORES COULD NOT BE ADDED")));
    EXPECT_EQ(host.last().flags, vbCritical);
    // Unlike refused input, a failed write closes the panel and gives the grid back.
    EXPECT_TRUE(s().FrameScore->isHidden());
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_TRUE(s().DataGrid1->isEnabled());
}

TEST_F(AddToScoresTest, FocusRulesOfTheBoxes)
{
    // Leaving the box makes the mark whole: 7.9 becomes 7, with a blank where a minus sign would
    // stand.
    s().Mk->setText(QStringLiteral("7.9"));
    s().Mk_LostFocus();
    EXPECT_EQ(s().Mk->text(), " 7");
    // Entering the percentage list switches to the percentage way and sets the constant mark back
    // to 0.
    s().ComboPercent_GotFocus();
    EXPECT_TRUE(s().Ad[2]->isChecked());
    EXPECT_EQ(s().Mk->text(), "0");
    // A negative percentage goes down, not toward zero: -12.5 becomes -13.
    s().Pcnt->setText(QStringLiteral("-12.5"));
    s().Pcnt_LostFocus();
    EXPECT_EQ(s().Pcnt->text(), "-13");
    pick(s().ComboScore, QStringLiteral("Exam (Exam)"));
    s().ComboScore_Click();
    // Choosing a target selects its column in the grid, exam being column 6. Leaving the panel
    // sets the selection back to -1, no column.
    EXPECT_EQ(s().DataGrid1->SelStartCol(), 6);
    EXPECT_EQ(s().DataGrid1->SelEndCol(), 6);
    s().ExitAddscore->click();
    EXPECT_EQ(s().DataGrid1->SelStartCol(), -1);
    EXPECT_TRUE(s().FrameScore->isHidden());
    EXPECT_TRUE(Student::menuEnabled(s().Processes));
}

using ClearColumnTest = OpenResultTest;

// Clearing recalculates at once, where adding scores waits for "Update". With exam at 0, the first
// row totals 10 + 5 + 2 = 17 and gets F, the second 30 + 10 + 5 = 45 and gets D.
TEST_F(ClearColumnTest, ClearingExamZeroesItAndRecalculates)
{
    openResult({{QStringLiteral("14/13500"), 10, 5, 2, 40}, {QStringLiteral("14/13501"), 30, 10, 5, 50}});
    s().ClearColumn->click();
    EXPECT_FALSE(s().ClearCol->isHidden());
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(s().Clr[i]->isChecked());
    s().Clr[4]->click();
    EXPECT_EQ(s().DataGrid1->SelStartCol(), 6);
    // One answer for each of the two questions; both must be yes before the column is cleared.
    host.answer(vbYes);
    host.answer(vbYes);
    s().CllrCol->click();
    EXPECT_EQ(host.prompts(), (QStringList{"ARE YOU SURE YOU WANT TO CLEAR THE COLUMN: Exam for ALL Students ???",
                                          "CLEARING REMOVES A COLUMN PERMANENTLY, ARE VERY VERY (DOUBLE VERY) SURE ?"}));
    EXPECT_EQ(stored(QStringLiteral("exam, ca, total, grade")), (QStringList{"0|17|17|F", "0|45|45|D"}));
    EXPECT_TRUE(s().ClearCol->isHidden());
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_FALSE(s().Fnd->isHidden());
    EXPECT_EQ(s().TD->text(), "1");
}

TEST_F(ClearColumnTest, RefusalsAndNoAnswersChangeNothing)
{
    openResult({{QStringLiteral("14/13500"), 10, 5, 2, 40}});
    const QStringList before = wholeFile();
    s().ClearColumn->click();
    s().CllrCol->click();
    EXPECT_EQ(host.last().prompt, "SELECT A COLUMN TO CLEAR");
    s().Clr[1]->click();
    host.answer(vbNo);
    s().CllrCol->click();
    host.answer(vbYes);
    host.answer(vbNo);
    s().CllrCol->click();
    // Four messages in all: the request to select a column, the first question answered no, then
    // on the next try the first question answered yes and the second answered no.
    EXPECT_EQ(host.shown().size(), 4);
    EXPECT_EQ(host.last().title, "Clear Column (Double Sure) ???");
    EXPECT_FALSE(s().ClearCol->isHidden());
    EXPECT_EQ(wholeFile(), before);
    s().ClearExit->click();
    EXPECT_TRUE(s().ClearCol->isHidden());
    EXPECT_TRUE(Student::menuEnabled(s().Processes));

    host.clear();
    // The result is closed before its file is removed, and the next one is opened without rows.
    // The panel must then stay shut, with a message in its place.
    s().Close_Result_Click();
    QFile::remove(path());
    openResult({});
    s().ClearColumn->click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, " EMPTY RECORDS ");
    EXPECT_TRUE(s().ClearCol->isHidden());
}

// The trigger refuses only the second student, so a clearing that kept its partial work would
// leave the first student's ca1 at 0 instead of 10.
TEST_F(ClearColumnTest, RefusedRowKeepsTheWholeColumn)
{
    openResult({{QStringLiteral("14/13500"), 10, 5, 2, 40}, {QStringLiteral("14/13501"), 30, 10, 5, 50}});
    onFile(QStringLiteral("create trigger refuse before update on Result_data when old.student_no = '14/13501' "
                          "begin select raise(abort, 'refused'); end"));
    const QStringList before = wholeFile();
    s().ClearColumn->click();
    s().Clr[1]->click();
    host.answer(vbYes);
    host.answer(vbYes);
    s().CllrCol->click();
    EXPECT_EQ(wholeFile(), before);
    EXPECT_TRUE(host.last().prompt.startsWith(QStringLiteral("THE COLUMN COULD NOT BE CLEARED")));
    EXPECT_EQ(host.last().flags, vbCritical);
    // No recalculation followed, and the view is back.
    EXPECT_EQ(host.shown().size(), 3);
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_FALSE(s().Fnd->isHidden());
    EXPECT_TRUE(s().Update->isHidden());
    // The rows in memory are the file's again.
    EXPECT_EQ(rs().valueAt(0, rs().fieldIndex(QStringLiteral("ca1"))).toDouble(), 10);
    EXPECT_EQ(rs().valueAt(1, rs().fieldIndex(QStringLiteral("ca1"))).toDouble(), 30);
}

using EmptyRowsTest = OpenResultTest;

TEST_F(EmptyRowsTest, EmptyAppendsNumberedRows)
{
    // Ten rows are there already, so the first appended row must take serial 11.
    QList<Stored_Row> ten;
    for (int i = 0; i < 10; ++i)
        ten << Stored_Row{QStringLiteral("14/1350%1").arg(i)};
    openResult(ten);
    // Halves go to the even number: 2.5 adds 2 rows and 3.5 adds 4. The rows pile up over the
    // cases, from 10 to 13, 15 and 19.
    const struct {
        const char* typed;
        int added;
    } cases[] = {{"3", 3}, {"2.5", 2}, {"3.5", 4}};
    int rows = 10;
    for (const auto& c : cases) {
        s().EMP->setText(QLatin1String(c.typed));
        s().Add_empty->click();
        rows += c.added;
        EXPECT_EQ(rs().RecordCount(), rows) << c.typed;
    }
    EXPECT_TRUE(host.shown().isEmpty());
    const QStringList all = stored(QStringLiteral("sn, student_no, grade"));
    EXPECT_EQ(all.mid(10, 3), (QStringList{"11|XXX| ", "12|XXX| ", "13|XXX| "}));
    // The last row added is the current one.
    EXPECT_EQ(rs().AbsolutePosition(), rows);
    EXPECT_FALSE(s().DataGrid1->isHidden());

    s().EMP->setText(QStringLiteral("0"));
    s().EMP_LostFocus();
    EXPECT_EQ(s().EMP->text(), "1");
}

TEST_F(EmptyRowsTest, EmptyRefusesTooManyAndAFailedAdditionAddsNone)
{
    openResult({{QStringLiteral("14/13500")}});
    // The first number past the limit of 99; it is refused before any row is added.
    s().EMP->setText(QStringLiteral("100"));
    s().Add_empty->click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "   CAN'T ADD 100 EMPTY ROWS AT ONCE, TYPE A NUMBER FROM 1 TO 99   ");
    EXPECT_EQ(rs().RecordCount(), 1);
    EXPECT_FALSE(s().DataGrid1->isHidden());

    // The file takes two new rows and refuses the third: none of the three stays.
    onFile(QStringLiteral("create trigger refuse before insert on Result_data when "
                          "(select count(*) from Result_data) >= 3 begin select raise(abort, 'full'); end"));
    const QStringList before = wholeFile();
    host.clear();
    // The file holds one row, so the trigger counts 1, 2 and 3 rows before the three inserts and
    // stops the third, when two have already gone in.
    s().EMP->setText(QStringLiteral("3"));
    s().Add_empty->click();
    EXPECT_EQ(wholeFile(), before);
    EXPECT_EQ(rs().RecordCount(), 1);
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_TRUE(host.last().prompt.startsWith(QStringLiteral("THE EMPTY ROWS COULD NOT BE ADDED")));
    EXPECT_FALSE(s().DataGrid1->isHidden());
}

// Removal works back from the last row and stops at the first one holding a score. With the score
// in the second "XXX" row only the third goes; the first stays although it is empty, because it
// stands before the scored one.
TEST_F(EmptyRowsTest, ClearEmptiesTakesOnlyTheEmptyRowsAtTheEnd)
{
    const struct {
        int scored;  // which of the three trailing "XXX" rows holds an exam score (0: none)
        QStringList left;
    } cases[] = {
        {1, {"14/13500", "XXX"}},
        {2, {"14/13500", "XXX", "XXX"}},
        {0, {"14/13500"}},
    };
    for (const auto& c : cases) {
        host.clear();
        QList<Stored_Row> rows{{QStringLiteral("14/13500"), 0, 0, 0, 50}};
        for (int i = 1; i <= 3; ++i)
            rows << Stored_Row{QStringLiteral("XXX"), 0, 0, 0, i == c.scored ? 30.0 : 0.0};
        openResult(rows);
        host.answer(vbYes);
        s().UnEmpty->click();
        EXPECT_EQ(stored(QStringLiteral("student_no")), c.left) << c.scored;
        EXPECT_EQ(host.shown().size(), 1) << c.scored;
        EXPECT_TRUE(s().UnEmpty->isEnabled());
        EXPECT_FALSE(s().DataGrid1->isHidden());
        // Closing the result and deleting its file lets the next case start from its own rows.
        s().Close_Result_Click();
        QFile::remove(path());
    }

    // Every row empty: all go, and nothing more is said.
    host.clear();
    // A blank in front of "XXX" does not keep a row from counting as empty.
    openResult({{QStringLiteral("XXX")}, {QStringLiteral(" XXX")}});
    host.answer(vbYes);
    s().UnEmpty->click();
    EXPECT_TRUE(stored(QStringLiteral("student_no")).isEmpty());
    EXPECT_EQ(host.shown().size(), 1);
    host.clear();
    // With no rows left the click brings a message instead of the question, so no answer is
    // queued.
    s().UnEmpty->click();
    EXPECT_EQ(host.prompts(), (QStringList{"YOU CANT DELETE EMPTY RECORD, SELECT A RECORD TO DELETE !!!"}));
}

}  // namespace

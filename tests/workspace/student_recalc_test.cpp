/*
 * Exercises the recalculation behind Update: it walks the open result in number order, totals and
 * grades each row, renumbers the serials, counts the grades and stores the outcome in one
 * transaction. A temporary end row numbered ZZZ closes the walk and must not remain in the file.
 * Tests load rows through openResult, start the run by button or handler, and then compare the
 * stored rows, the grade counts, the grid and the recorded boxes. Further tests make the store
 * fail, probe the window for input while a message is up, and run the NCE session command, which
 * ends in the same recalculation.
 */
#include "open_result.h"

#include "platform/core/messagehost.h"
#include "workspace/rules/grading.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <ostream>

namespace {

using RecalculationTest = OpenResultTest;

TEST_F(RecalculationTest, ScoresEnteredForThreeStudentsAreGradedCountedAndNumbered)
{
    // Only two of the three numbers exist and they are loaded out of order; 14/13501 is added by
    // the score entry below.
    openResult({{QStringLiteral("14/13502")}, {QStringLiteral("14/13500")}});
    s().score_Click();
    s().c1->setChecked(true);
    s().exm->setChecked(true);
    s().Select_Scores->click();
    const struct {
        const char* number;
        const char* test1;
        const char* exam;
    } typed[] = {{"14/13500", "12.5", "60"}, {"14/13501", "9", "31"}, {"14/13502", "3", "30"}};
    for (const auto& t : typed) {
        s().Tsn->setText(QLatin1String(t.number));
        s().T1->setText(QLatin1String(t.test1));
        s().Exam->setText(QLatin1String(t.exam));
        s().Enterscore->click();
    }
    // Leaving the entry panel unlocks the window again before Update is clicked.
    s().EnterExit->click();
    ASSERT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();

    s().Update_Result->click();
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
    // Each row reads serial, number, ca, exam, total, grade, point, remark. For the first, 12.5 is
    // cut to 12, and 12 + 60 = 72 earns A with 5 points. The serials now follow number order.
    EXPECT_EQ(stored(), (QStringList{"1|14/13500|12|60|72|A|5|Pass", "2|14/13501|9|31|40|E|1|Pass",
                                     "3|14/13502|3|30|33|F|0|Fail"}));
    // The counts run from A to F and end with the number of students: one A, one E, one F, three
    // in all.
    EXPECT_EQ(counts(), (QStringList{"1", "0", "0", "0", "1", "1", "3"}));
    EXPECT_EQ(shownNumbers(), (QStringList{"14/13500", "14/13501", "14/13502"}));
    EXPECT_TRUE(Duplicate_Numbers.isEmpty());
    EXPECT_FALSE(Grading_Error);
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_FALSE(s().Framedistri->isHidden());
    EXPECT_FALSE(s().Fnd->isHidden());
    EXPECT_TRUE(s().Update->isHidden());
    EXPECT_EQ(rs().AbsolutePosition(), 1);
}

TEST_F(RecalculationTest, RepeatedNumbersAreReportedAndTheFirstOfThemSelected)
{
    openResult({{QStringLiteral("14/13500")}, {QStringLiteral("14/13501")}, {QStringLiteral("14/13501")},
                {QStringLiteral("14/13501")}, {QStringLiteral("14/13502")}});
    // The result tells whether the store succeeded, not whether the numbers are in order, so it is
    // true here in spite of the duplicates.
    ASSERT_TRUE(s().Update_Result_Click());
    // Each row is compared with the one before it, so three equal numbers give two matches and two
    // boxes, and the second box lists the number twice.
    ASSERT_EQ(host.shown().size(), 2) << host.prompts().join(u'\n').toStdString();
    EXPECT_EQ(host.shown()[0].prompt,
              "THESE NUMBER(S) EXIST MORE THAN ONCE ON THIS LIST:  14/13501    Please RESOLVE !");
    EXPECT_EQ(host.shown()[1].prompt,
              "THESE NUMBER(S) EXIST MORE THAN ONCE ON THIS LIST:  14/13501   14/13501    Please RESOLVE !");
    for (const ShownBox& b : host.shown()) {
        EXPECT_EQ(b.title, "Duplicate Numbering: 14/13501");
        EXPECT_EQ(b.flags, vbCritical);
    }
    EXPECT_EQ(Duplicate_Numbers, "14/13501   14/13501   ");
    // The grid holds every row again; the first of the three is current and selected.
    EXPECT_EQ(shownNumbers().size(), 5);
    EXPECT_EQ(selectedNumbers(), (QStringList{"14/13501"}));
    // Serial 2 shows that the first of the three rows is current, which the number alone could not
    // tell.
    EXPECT_EQ(rs().value(QStringLiteral("sn")).toInt(), 2);
    EXPECT_EQ(s().First_Duplicate_No, "14/13501");
    // The end row never reaches the file's rows for good.
    EXPECT_FALSE(stored(QStringLiteral("student_no")).contains(QStringLiteral("ZZZ")));
    // Five rows were loaded, so the end row is not counted as a student.
    EXPECT_EQ(s().Nstud->text(), "5");
}

TEST_F(RecalculationTest, IllegalTotalLeavesOnlyTheInvalidRowsInTheGrid)
{
    // The values after the number are the three tests and the exam. 10 + 95 = 105 is over the
    // limit, -1 is under it, and 14/1350 is one character short; only 14/13501 with 55 is valid.
    openResult({{QStringLiteral("14/13500"), 10, 0, 0, 95}, {QStringLiteral("14/13501"), 0, 0, 0, 55},
                {QStringLiteral("14/1350"), 0, 0, 0, 45}, {QStringLiteral("14/13503"), 0, 0, 0, -1}});
    ASSERT_TRUE(s().Update_Result_Click());
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "WRONG NUMBERING OR SCORING, PLEASE MAKE APROPRIATE CORECTION");
    EXPECT_EQ(host.last().title, "Invalid Score(s)/Number(s)");
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_TRUE(Grading_Error);
    // The grid is narrowed to the rows that need correcting, while all four rows are stored and
    // renumbered.
    EXPECT_EQ(shownNumbers(), (QStringList{"14/1350", "14/13500", "14/13503"}));
    EXPECT_EQ(rs().AbsolutePosition(), 1);
    // 105 and -1 earn no point; the short number keeps the point of its D. None of the three
    // rows graded "X" counts in a grade, while the number of students counts them all.
    EXPECT_EQ(stored(), (QStringList{"1|14/1350|0|45|45|X|2|Pass", "2|14/13500|10|95|105|X|0|Ilegal",
                                     "3|14/13501|0|55|55|C|3|Pass", "4|14/13503|0|-1|-1|X|0|Ilegal"}));
    EXPECT_EQ(counts(), (QStringList{"0", "0", "1", "0", "0", "0", "4"}));
}

TEST_F(RecalculationTest, StartedWithTheGridHiddenItStillClearsOldEndRows)
{
    // Two end rows are already in the file, as an earlier run could leave them; both must go, and
    // neither may be counted. The 50 of the remaining row gives the single C.
    openResult({{QStringLiteral("14/13500"), 0, 0, 0, 50}, {QStringLiteral("ZZZ")}, {QStringLiteral("ZZZ")}},
               QStringLiteral("NCE 1"), false);
    s().Display();
    s().DataGrid1->hide();
    ASSERT_TRUE(s().Update_Result_Click());
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("student_no")), (QStringList{"14/13500"}));
    EXPECT_EQ(counts(), (QStringList{"0", "0", "1", "0", "0", "0", "1"}));
}

TEST_F(RecalculationTest, NothingToUpdate)
{
    openResult({});
    // Set beforehand to show that an empty result returns before the flag is touched: the run
    // succeeds, but it neither clears nor sets it.
    Grading_Error = true;
    ASSERT_TRUE(s().Update_Result_Click());
    EXPECT_TRUE(host.shown().isEmpty());
    EXPECT_TRUE(Grading_Error);
    EXPECT_EQ(Grade_Count_Total(), 0);
    EXPECT_FALSE(s().DataGrid1->isHidden());
}

// A store that the file refuses, three ways: a row refused, a refusal that makes the file
// give the whole transaction up, and another program holding the file.
struct StoreFailure {
    const char* name;
    const char* sql;       // run on the file before "Update"; "" for none
    bool otherWriter;      // a second connection holds a write lock throughout
};

// The test library finds this function by the type's namespace and prints the case name in place
// of the raw bytes of the struct.
void PrintTo(const StoreFailure& c, std::ostream* os) { *os << c.name; }

// Joins the fixture that opens results with a StoreFailure parameter, so that one test body covers
// every kind of failure.
class RecalculationStoreFailure : public OpenResultTest, public ::testing::WithParamInterface<StoreFailure> {};

TEST_P(RecalculationStoreFailure, FileIsLeftAsItWasAndTheUserIsTold)
{
    const StoreFailure c = GetParam();
    // 14/13502 sorts behind two other students, so when the trigger refuses it, rows before it may
    // already have been changed inside the transaction and must be put back. The leading blank and
    // the old end row are things a successful run would have altered.
    openResult({{QStringLiteral("14/13500"), 12.5, 0, 0, 50}, {QStringLiteral(" 14/13501"), 0, 0, 0, 20},
                {QStringLiteral("14/13502"), 0, 0, 0, 70}, {QStringLiteral("ZZZ")}});
    if (*c.sql)
        onFile(QLatin1String(c.sql));
    // Taken after the trigger is created, because the trigger is part of what the file holds.
    const QStringList before = wholeFile();
    // Declared outside the condition so that the connection, and with it the lock, lasts until
    // after the update attempt.
    Database other;
    if (c.otherWriter) {
        ASSERT_TRUE(other.open(path()));
        ASSERT_TRUE(other.beginTransaction());
    }

    EXPECT_FALSE(s().Update_Result_Click());
    if (c.otherWriter)
        other.rollback();

    EXPECT_EQ(wholeFile(), before);
    ASSERT_FALSE(host.shown().isEmpty());
    EXPECT_TRUE(host.last().prompt.startsWith(QStringLiteral("THE RESULT COULD NOT BE SAVED")))
        << host.last().prompt.toStdString();
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_EQ(host.last().title, "Result Not Saved");
    // No other ending follows, and the grid shows the rows as the file holds them.
    EXPECT_FALSE(host.prompts().contains(QStringLiteral("WRONG NUMBERING OR SCORING, PLEASE MAKE APROPRIATE CORECTION")));
    // The blank in front of 14/13501 and the ZZZ row are still shown, so the grid was read again
    // from the file and not left with the half-finished walk.
    EXPECT_EQ(shownNumbers(), (QStringList{" 14/13501", "14/13500", "14/13502", "ZZZ"}));
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_TRUE(s().Update->isHidden());
    EXPECT_TRUE(s().isEnabled());
    // An open transaction would keep the file locked and make the next attempt fail as well.
    EXPECT_FALSE(s().Adodc1->inTransaction());
}

// In SQLite, raise(abort) undoes only the statement and leaves the transaction open, while
// raise(rollback) ends the transaction itself, so the clean-up has to cope with both. The lambda
// turns each name into a test name, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, RecalculationStoreFailure,
    ::testing::Values(
        StoreFailure{"RowRefused",
                     "create trigger refuse before update on Result_data when new.student_no = '14/13502' "
                     "begin select raise(abort, 'refused'); end",
                     false},
        StoreFailure{"TransactionGivenUp",
                     "create trigger refuse before update on Result_data when new.student_no = '14/13502' "
                     "begin select raise(rollback, 'given up'); end",
                     false},
        StoreFailure{"EndRowRefused",
                     "create trigger refuse before delete on Result_data begin select raise(abort, 'kept'); end",
                     false},
        StoreFailure{"FileHeldByAnotherProgram", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// At every message, tries to type into and click on the main window, as a user would.
class ProbingHost final : public MessageHost {
public:
    // Neither pointer is owned: the host that gives the answers has to outlive this object.
    // Installing it returns the host that was active before, kept for the destructor.
    ProbingHost(MessageHost* answers, std::function<void()> probe) : m_answers(answers), m_probe(std::move(probe))
    {
        m_previous = setMessageHost(this);
    }
    // Puts the earlier host back, so the probe ends with the scope of the test.
    ~ProbingHost() override { setMessageHost(m_previous); }
    int messageBox(const QString& prompt, int flags, const QString& title) override
    {
        // The probe runs before the answer is given, while the caller is still waiting inside its
        // message call.
        m_probe();
        return m_answers->messageBox(prompt, flags, title);
    }
    QString inputBox(const QString& p, const QString& t, const QString& d) override { return m_answers->inputBox(p, t, d); }

private:
    MessageHost* m_answers;
    MessageHost* m_previous = nullptr;
    std::function<void()> m_probe;
};

struct Input_Probe {
    bool enabled = false;
    QString typed;   // the empty-rows box after a key press
    bool ticked = false;  // the first column box after a click
};

Input_Probe probeInput(Student& s)
{
    Input_Probe p;
    p.enabled = s.isEnabled();
    // Setting the text from code works even while input is blocked, so the box holds 1 either way.
    // With the cursor behind it, an accepted key gives 12 and a refused one leaves 1.
    s.EMP->setText(QStringLiteral("1"));
    s.EMP->setCursorPosition(1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    // sendEvent delivers at once and passes through event filters, so the outcome can be read on
    // the next line.
    QApplication::sendEvent(s.EMP, &press);
    p.typed = s.EMP->text();
    const bool before = s.visib[0]->isChecked();
    const QPointF centre = QRectF(s.visib[0]->rect()).center();
    // A check box toggles on the release, and only after a press on it, so both events are needed.
    QMouseEvent down(QEvent::MouseButtonPress, centre, s.visib[0]->mapToGlobal(centre), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, centre, s.visib[0]->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(s.visib[0], &down);
    QApplication::sendEvent(s.visib[0], &up);
    // Compares with the earlier state, as the box may start ticked or not. The tick is then put
    // back, so that the probe changes nothing for the running walk or the next probe.
    p.ticked = s.visib[0]->isChecked() != before;
    if (p.ticked)
        s.visib[0]->setChecked(before);
    return p;
}

TEST_F(RecalculationTest, WindowTakesNoInputWhileTheWalkRuns)
{
    openResult({{QStringLiteral("14/13500")}, {QStringLiteral("14/13500")}});
    QList<Input_Probe> during;
    ProbingHost probe(&host, [&] { during << probeInput(s()); });
    ASSERT_TRUE(s().Update_Result_Click());
    // Two equal numbers make one match and therefore one message, which gives one probe.
    ASSERT_EQ(during.size(), 1);  // the duplicate's message, with the walk still running
    // The window keeps its look but neither a key nor a click reaches it.
    EXPECT_TRUE(during.first().enabled);
    EXPECT_EQ(during.first().typed, "1");
    EXPECT_FALSE(during.first().ticked);
    // Afterwards both reach it again.
    const Input_Probe after = probeInput(s());
    EXPECT_EQ(after.typed, "12");
    EXPECT_TRUE(after.ticked);
}

TEST_F(RecalculationTest, SessionForNCERewritesYearsThenRecalculates)
{
    // Each year part is cut to its last two digits: 2012 becomes 12, 014 becomes 14 and 2015
    // becomes 15.
    openResult({{QStringLiteral("2012/345")}, {QStringLiteral("014/14000")}, {QStringLiteral(" 13/00123 ")},
                {QStringLiteral("2015/16000")}});
    s().NCE_Ses_Click();
    EXPECT_EQ(stored(QStringLiteral("student_no")), (QStringList{"12/345", "13/00123", "14/14000", "15/16000"}));
    // The blanks kept " 13/00123 " first when the rows were loaded; cleaned, it sorts second.
    EXPECT_EQ(stored(QStringLiteral("sn")), (QStringList{"2", "1", "3", "4"}));
    // The recalculation ran: "12/345" is too short for an NCE course.
    EXPECT_EQ(host.prompts(), (QStringList{"WRONG NUMBERING OR SCORING, PLEASE MAKE APROPRIATE CORECTION"}));
}

TEST_F(RecalculationTest, SessionForNCERefusals)
{
    // Each case breaks a single condition: no open result, a level other than NCE, or a result
    // that is open but not displayed.
    const struct {
        const char* level;
        bool open;
        bool shown;
        const char* prompt;
        const char* title;
    } cases[] = {
        {"NCE 1", false, false, "EMPTY RESULT, SELECT OR CREATE ONE !!!", "Empty Zararo"},
        {"Diploma 1", true, true, "SESSION CAN ONLY BE ADJUSTED FOR NCE RESULTS", "Non NCE Zararo"},
        {"NCE 1", true, false, "DISPLAY THE RESULT TO REARANGE !", "Display Zararo"},
    };
    for (const auto& c : cases) {
        // Clearing the path as well as the boxes lets the first case run with no result at all.
        host.clear();
        Result_Path.clear();
        if (c.open) {
            openResult({{QStringLiteral("2012/13500")}}, QLatin1String(c.level), c.shown);
            QFile::remove(path() + QStringLiteral("-journal"));
        }
        const QStringList before = c.open ? wholeFile() : QStringList();
        s().NCE_Ses_Click();
        ASSERT_EQ(host.shown().size(), 1) << c.prompt;
        EXPECT_EQ(host.last().prompt, QLatin1String(c.prompt));
        EXPECT_EQ(host.last().title, QLatin1String(c.title));
        // A refusal must come before any write, so the whole file is compared and not just the
        // numbers.
        if (c.open)
            EXPECT_EQ(wholeFile(), before) << c.prompt;
        if (c.open) {
            // The result is closed before its file is removed, and the next case then starts with
            // a new one.
            s().Close_Result_Click();
            QFile::remove(path());
        }
    }
}

}  // namespace

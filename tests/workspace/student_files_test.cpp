/*
 * Drives the student window's back-up, close and deletion commands and checks the message boxes,
 * the window and the result file that follow. A test writes a result file, opens it through the
 * fixture, queues answers on the scripted host and calls the click handler directly. Rows are then
 * read back from the file on disk, so a change that showed in the window alone would not pass.
 * Result_Path and Course_Code are globals shared with the handlers, so a test that blanks one has
 * to restore it before a step that needs an open result.
 */
#include "workspace/student.h"

#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "platform/core/recordset.h"
#include "platform/ui/panelstatusbar.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "workspace/rules/mainmodule.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

QString inRoot(const QString& relative) { return folders::join(folders::zararoRoot(), relative); }

class StudentFilesTest : public HomeTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(folders::settingsDir());
        // CloseRst_Click is expected to bring exactly this caption back, without the path that
        // openResult appends.
        Main_Caption = QStringLiteral("R E S U L T    V E R S I O N    2 0 23");
        startedMainWindow();
    }
    void TearDown() override
    {
        if (Student::exists())
            Student::unload();
        // Deferred deletions wait for an event loop, and no loop runs between tests. Delivering
        // them here ends this test's objects before the next one starts its own window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Makes path the open result with its rows bound to the data control.
    void openResult(const QString& path, const QString& code = QStringLiteral("EDU111"))
    {
        // Binds the file directly, without going through a file dialog. An ASSERT in a helper
        // returns from the helper alone: after a failed Refresh the test goes on, with the title
        // and the panel text unset.
        Result_Path = path;
        Course_Code = code;
        Student& s = Student::instance();
        s.Adodc1->setConnectionString(Connection_String(path));
        // Because of this order MoveFirst lands on the lowest student number, not on the row
        // written first.
        s.Adodc1->setRecordSource(QStringLiteral("select * from Result_data order by student_no,sn"));
        ASSERT_TRUE(s.Adodc1->Refresh()) << s.Adodc1->lastError().toStdString();
        s.setWindowTitle(Main_Caption + " :       " + path);
        s.Status1->setPanelText(1, code + ": Title");
    }
    // Records the boxes shown and answers them from a queue. A Yes/No question with nothing queued
    // counts as No, which the deletion tests rely on.
    ScriptedHost host;
};

TEST_F(StudentFilesTest, BackUpNamesAndReplacesWithoutAsking)
{
    // AB12024-2025.Rst has 16 characters, and the expected back-up name takes "025" from the end
    // of the folder 2024_2025 to reach 19, the length of EDU1112024-2025.Rst. The names with
    // nine-character codes are longer and are kept whole.
    struct Case {
        const char* file;
        const char* backup;
    } cases[] = {
        {"2024_2025/EDU1112024-2025.Rst", "EDU1112024-2025.Rst"},
        {"2024_2025/AB12024-2025.Rst", "025AB12024-2025.Rst"},
        {"2024_2025/GSE1234562024-2025.Rst", "GSE1234562024-2025.Rst"},
        {"2024_2025/ABE1234562024-2025.Rst", "ABE1234562024-2025.Rst"},
    };
    Student& s = Student::instance();
    for (const Case& c : cases) {
        const QString path = inRoot(QLatin1String(c.file));
        ASSERT_TRUE(writeResult(path, {}, {"A1"}));
        openResult(path);
        host.clear();
        s.Back_UP_Click();
        const QString backup = folders::join(folders::backupRoot(), QLatin1String(c.backup));
        ASSERT_TRUE(QFile::exists(backup)) << c.file;
        EXPECT_EQ(readFile(backup), readFile(path));
        ASSERT_EQ(host.shown().size(), 1);
        EXPECT_EQ(host.last().prompt, "   BACK-UP SUCESFUL ....   ");
        EXPECT_EQ(host.last().flags, vbInformation);
        // The result stays open but nothing holds its file.
        EXPECT_EQ(Result_Path, path);
        EXPECT_EQ(s.Adodc1->path(), folders::settingsFile("Unlock_DB.Dll"));
    }
    // Four cases must give four files: no back-up has landed on another's name.
    EXPECT_EQ(QDir(folders::backupRoot()).entryList(QDir::Files).size(), 4);

    // A second back-up of a changed result replaces the first.
    const QString path = inRoot("2024_2025/EDU1112024-2025.Rst");
    {
        // The inner block ends this connection before the result is opened and backed up again.
        Database db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec("insert into Result_data (sn, student_no) values (2, 'A2')"));
    }
    // Needed again because a back-up leaves the data control on Unlock_DB.Dll.
    openResult(path);
    host.clear();
    s.Back_UP_Click();
    EXPECT_EQ(studentRows(folders::join(folders::backupRoot(), "EDU1112024-2025.Rst")),
              QStringList({"1:A1", "2:A2"}));
    // The success box is the one box shown, so replacing the older copy asked nothing.
    EXPECT_EQ(host.shown().size(), 1);

    // The file has gone: the failure is reported with its path.
    QFile::remove(path);
    host.clear();
    s.Back_UP_Click();
    EXPECT_EQ(host.last().prompt, "ERROR BACKING UP RESULT DATABASE FILE: " + path);
    EXPECT_EQ(host.last().flags, vbCritical);

    // Blanks count as no open result, just as an empty path would.
    Result_Path = QStringLiteral("  ");
    host.clear();
    s.Back_UP_Click();
    EXPECT_EQ(host.last().prompt, "PLEASE CREATE OR OPEN A COURSE FILE");
    EXPECT_EQ(host.last().title, "Empty Zararo");
}

TEST_F(StudentFilesTest, BackUpOfAResultKilledMidWriteHoldsItAsItWasBeforeTheWrite)
{
    const QString path = inRoot("2024_2025/EDU1112024-2025.Rst");
    ASSERT_TRUE(writeResult(path, {}, fixtureStudents(1000)));
    // Read before the interrupted write, since this is the state the copy has to show.
    const QStringList before = studentRows(path);
    ASSERT_TRUE(killMidWrite(path));
    openResult(path);
    host.clear();
    Student::instance().Back_UP_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, QStringLiteral("   BACK-UP SUCESFUL ....   "));
    const QString backup = folders::join(folders::backupRoot(), QStringLiteral("EDU1112024-2025.Rst"));
    // The copy has to stand by itself, with no rollback journal beside it that a reader would
    // first have to apply.
    EXPECT_FALSE(QFile::exists(backup + "-journal"));
    EXPECT_EQ(studentRows(backup), before);
}

TEST_F(StudentFilesTest, CloseClearsTheCourseAndReleasesTheFile)
{
    Student& s = Student::instance();
    const QString path = inRoot("2024_2025/EDU1112024-2025.Rst");
    ASSERT_TRUE(writeResult(path, {}, {"A1"}));
    openResult(path);
    Enable_Result_Menus();
    // Sets up state for the close to undo: menus enabled, the grid marked as shown and the
    // deletion panel open.
    s.Grid_Shown = 1;
    s.DelRange->show();
    s.CloseRst_Click();
    EXPECT_TRUE(Result_Path.isEmpty());
    EXPECT_EQ(s.windowTitle(), Main_Caption);
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(s.Status1->panelText(i).isEmpty()) << i;
    EXPECT_EQ(s.Grid_Shown, 0);
    EXPECT_TRUE(s.DelRange->isHidden());
    EXPECT_FALSE(Student::menuEnabled(s.Processes));
    EXPECT_TRUE(s.Displayre->isEnabled());
    EXPECT_EQ(s.Adodc1->path(), folders::settingsFile("Unlock_DB.Dll"));
    EXPECT_TRUE(host.shown().isEmpty());

    // Result_Path is empty by now, so this handler refuses with a box, while the close above went
    // through without one.
    s.Close_Result_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "CAN'T CLOSE AN EMPTY RESULT, SELECT OR CREATE ONE !!!");
    EXPECT_EQ(host.last().title, "Empty Zararo");
}

TEST_F(StudentFilesTest, DeleteRowNeedsACurrentRowAndAYes)
{
    Student& s = Student::instance();
    const QString path = inRoot("2024_2025/EDU1112024-2025.Rst");
    // Serials follow the writing order, 1:B2, 2:A1, 3:C3, but the bound rows are sorted by number,
    // so the first row is A1 with serial 2.
    ASSERT_TRUE(writeResult(path, {}, {"B2", "A1", "C3"}));
    openResult(path);
    Recordset& rs = s.Adodc1->Recordset();

    rs.MoveLast();
    rs.MoveNext();  // past the last row
    s.Delete_rec_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "YOU CANT DELETE EMPTY RECORD, SELECT A RECORD TO DELETE !!!");
    rs.MoveFirst();
    rs.MovePrevious();  // before the first row
    s.Delete_rec_Click();
    // The host was not cleared after the first refusal, so a second one brings the count to two.
    EXPECT_EQ(host.shown().size(), 2);
    EXPECT_EQ(studentRows(path).size(), 3);

    rs.MoveFirst();
    host.clear();
    s.Delete_rec_Click();  // answered No
    EXPECT_EQ(host.last().prompt, "    RESULT FOR: A1  WILL BE DELETED. CONTINUE???    ");
    EXPECT_EQ(host.last().flags, vbYesNo);
    EXPECT_EQ(studentRows(path).size(), 3);
    host.answer(vbYes);
    s.Delete_rec_Click();
    // The remaining rows keep their serials: C3 stays 3 after serial 2 has gone.
    EXPECT_EQ(studentRows(path), QStringList({"1:B2", "3:C3"}));
    // The recordset now stands in the gap the row left: no current row to delete.
    host.clear();
    s.Delete_rec_Click();
    EXPECT_EQ(host.last().prompt, "YOU CANT DELETE EMPTY RECORD, SELECT A RECORD TO DELETE !!!");
}

TEST_F(StudentFilesTest, DeleteAllAsksTwiceAndWantsTheCode)
{
    Student& s = Student::instance();
    const QString path = inRoot("2024_2025/EDU1112024-2025.Rst");
    ASSERT_TRUE(writeResult(path, {}, {"A1", "A2"}));
    openResult(path);
    // The box count shows how far the command went: one for a No to the first question, two for a
    // No to the second, four when both questions, the code prompt and the mismatch message appear.
    // A null typed text means the prompt is not reached.
    struct Refusal {
        QList<int> answers;
        const char* typed;
        int boxes;
    } refusals[] = {
        {{vbNo}, nullptr, 1},
        {{vbYes, vbNo}, nullptr, 2},
        {{vbYes, vbYes}, "edu111", 4},
        {{vbYes, vbYes}, "", 4},
    };
    for (const Refusal& r : refusals) {
        host.clear();
        for (int a : r.answers)
            host.answer(a);
        if (r.typed)
            host.type(QLatin1String(r.typed));
        s.Delete_All_Click();
        EXPECT_EQ(host.shown().size(), r.boxes) << (r.typed ? r.typed : "-");
        EXPECT_EQ(studentRows(path).size(), 2);
    }
    // The last refusal typed an empty text, so nothing follows EGUALS. The refusal of "edu111"
    // shows that letter case counts.
    EXPECT_EQ(host.last().prompt, "COUSE CODE MISMATCH: EDU111  NOT EGUALS  ");
    EXPECT_EQ(host.last().title, "All Records Deletion Halted");
    EXPECT_EQ(host.shown()[1].title, "All Records Deletion (VERY SURE) ???");

    // A result without a code: Cancel still deletes nothing.
    Course_Code = QStringLiteral("");
    host.clear();
    // No text is queued for the code prompt, which stands for Cancel. An empty reply would equal
    // the empty code, so a bare comparison would delete both rows.
    host.answer(vbYes);
    host.answer(vbYes);
    s.Delete_All_Click();
    EXPECT_EQ(studentRows(path).size(), 2);
    Course_Code = QStringLiteral("EDU111");

    host.clear();
    host.answer(vbYes);
    host.answer(vbYes);
    // Blanks around the typed code are ignored. The three boxes are the two questions and the
    // prompt, with no closing message.
    host.type("  EDU111 ");
    s.Delete_All_Click();
    EXPECT_TRUE(studentRows(path).isEmpty());
    EXPECT_EQ(host.shown().size(), 3);

    // Now the file has no rows.
    s.Adodc1->Refresh();
    host.clear();
    s.Delete_All_Click();
    EXPECT_EQ(host.last().prompt, "YOU CANT DELETE EMPTY RECORD SET !!!");
}

TEST_F(StudentFilesTest, DeleteRangeTurnsTheBoxesIntoNumbers)
{
    Student& s = Student::instance();
    const QString path = inRoot("2024_2025/EDU1112024-2025.Rst");
    ASSERT_TRUE(writeResult(path, {}, {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"}));
    openResult(path);

    // A reversed range is refused before either question, so the single box is the error.
    s.NumbDel1->setText("5");
    s.NumbDel2->setText("3");
    s.DelNum_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "  WRONG DELETING SERIAL No. RANGE From:5  To:3");
    EXPECT_EQ(host.last().title, "Wrong Range");

    // The cases run in order on one file, so each starts from the rows the one before left. "abc"
    // reads as 0 and " 2x" as 2, so the third case deletes serials 0 to 2, which takes 1 and 2. An
    // upper end past the last serial, as 9999, is accepted.
    struct Case {
        const char* from;
        const char* to;
        int first, second;
        QStringList left;
    } cases[] = {
        {"3", "3", vbYes, vbNo, {"1:A1", "2:A2", "3:A3", "4:A4", "5:A5", "6:A6", "7:A7", "8:A8"}},
        {"3", "3", vbYes, vbYes, {"1:A1", "2:A2", "4:A4", "5:A5", "6:A6", "7:A7", "8:A8"}},
        {"abc", " 2x", vbYes, vbYes, {"4:A4", "5:A5", "6:A6", "7:A7", "8:A8"}},
        {"7", "9999", vbYes, vbYes, {"4:A4", "5:A5", "6:A6"}},
    };
    for (const Case& c : cases) {
        host.clear();
        host.answer(c.first);
        host.answer(c.second);
        s.NumbDel1->setText(QLatin1String(c.from));
        s.NumbDel2->setText(QLatin1String(c.to));
        s.DelNum_Click();
        EXPECT_EQ(studentRows(path), c.left) << c.from << ".." << c.to;
    }
    host.clear();
    // One Yes for two questions: the second falls back to No, and the three rows stay although 0
    // to 7 covers them.
    host.answer(vbYes);
    s.NumbDel1->setText("abc");
    s.NumbDel2->setText("7");
    s.DelNum_Click();
    EXPECT_EQ(host.shown().first().prompt,
              "RECORD(S) FOR STUDENT WITHN THE SERIAL NO RANGE: 0 TO 7 WILL BE DELETED. ARE YOU SURE?");
    EXPECT_EQ(host.shown().first().title, " Know What You Are Doing Here: Records deletion");
    EXPECT_EQ(host.shown()[1].title, "  Sure Deletion ??? ");
    EXPECT_EQ(s.NumbDel1->text(), "0");
    EXPECT_EQ(studentRows(path).size(), 3);

    // The panel needs the view on show; with it hidden and no result to show, nothing opens.
    s.Close_view_Click();
    Result_Path.clear();
    host.clear();
    s.DelStuds_Click();
    EXPECT_TRUE(s.DelRange->isHidden());
}

}  // namespace

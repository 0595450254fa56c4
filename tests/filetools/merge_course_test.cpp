#include "filetools/merge_course.h"

#include "platform/core/events.h"
#include "platform/ui/filechooser.h"
#include "platform/ui/twips.h"
#include "support/list_texts.h"
#include "support/qt_print.h"
#include "workspace/open_result.h"
#include "workspace/resultfile/resultfile.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class MergeCourseTest : public OpenResultTest {
protected:
    void SetUp() override
    {
        OpenResultTest::SetUp();
        // The rest of the open result's header, as opening it would have read it.
        const Fixture_Course c;
        Course_Session = c.session;
        Course_Title = c.title;
        Course_Dept = c.dept;
    }
    void TearDown() override
    {
        if (Merge_Course::exists())
            Merge_Course::unload();
        OpenResultTest::TearDown();
    }

    QString otherFolder() const { return home.file("Desktop/merge"); }
    QString otherPath() const { return folders::join(otherFolder(), "EDU111B2024-2025.Rst"); }

    // Writes the other result: the open result's course unless told otherwise, the rows with
    // sn 1, 2, 3 ... in the order given.
    void writeOther(const QList<Stored_Row>& rows, const Fixture_Course& c = {.code = "EDU 111B"})
    {
        QFile::remove(otherPath());
        ASSERT_TRUE(writeResult(otherPath(), c));
        Database db;
        ASSERT_TRUE(db.open(otherPath()));
        int sn = 0;
        for (const Stored_Row& r : rows)
            ASSERT_TRUE(db.exec("insert into Result_data (sn, student_no, ca1, ca2, ca3, exam) values (?,?,?,?,?,?)",
                                {++sn, r.number, r.ca1, r.ca2, r.ca3, r.exam}));
    }

    // Opens the window as the Tools menu does, browsing the folder given.
    Merge_Course& showMerge(const QString& folder)
    {
        Last_Result_Folder = folder;
        s().M_erg_Click();
        Do_Events();
        Merge_Course& w = Merge_Course::instance();
        if (w.Tcode->text().isEmpty())
            w.Form_Activate();
        return w;
    }
    Merge_Course& pickOther()
    {
        Merge_Course& w = showMerge(otherFolder());
        EXPECT_TRUE(w.Chooser->selectName("EDU111B2024-2025.Rst"));
        return w;
    }
    void closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList scores() { return stored("student_no, ca1, ca2, ca3, exam"); }
};

TEST_F(MergeCourseTest, ListsOldestSessionFirstAndPreviewsBothHeaders)
{
    openResult({{"14/13500", 1, 2, 3, 4}, {"14/13501"}});
    writeOther({{"14/13500"}}, {.code = "EDU 111B", .title = "Second Group", .unit = 3, .dept = "Arts"});
    writeResult(folders::join(otherFolder(), "EDU1112013-2014.Rst"), {.session = "2013/2014"});
    writeFile(folders::join(otherFolder(), "NOTES.Rst"), "not a database");
    Picked_Code = "LEFTOVER";

    Merge_Course& w = showMerge(otherFolder());
    EXPECT_FALSE(s().isEnabled());
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_EQ(listTexts(w.Lst3), QStringList({"EDU1112013-2014.Rst", "EDU111B2024-2025.Rst", "NOTES.Rst"}));
    EXPECT_EQ(w.Tcode->text(), "EDU111");
    EXPECT_EQ(w.Tsession->text(), "2024/2025");
    EXPECT_EQ(w.Tunit->text(), "3");
    EXPECT_EQ(w.TNOS->text(), "2");
    EXPECT_TRUE(Picked_Code.isEmpty());
    EXPECT_EQ(List_Order, 2);
    EXPECT_FALSE(w.LoadFile->isEnabled());

    ASSERT_TRUE(w.Chooser->selectName("EDU111B2024-2025.Rst"));
    EXPECT_EQ(w.Tc->text(), "EDU 111B");
    EXPECT_EQ(w.Tt->text(), "Second Group");
    EXPECT_EQ(w.Un->text(), "3");
    EXPECT_EQ(w.Ts->text(), "2024/2025");
    EXPECT_EQ(w.Td->text(), "Arts");
    EXPECT_EQ(w.NST->text(), "1");
    EXPECT_EQ(Picked_Code, "EDU 111B");
    EXPECT_TRUE(w.LoadFile->isEnabled());
    EXPECT_TRUE(host.shown().isEmpty());

    // A file that is no result cannot be merged, and the user is told so.
    ASSERT_TRUE(w.Chooser->selectName("NOTES.Rst"));
    EXPECT_FALSE(w.LoadFile->isEnabled());
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, Invalid_Database_Message(folders::join(otherFolder(), "NOTES.Rst")));
    EXPECT_TRUE(w.Tc->text().isEmpty());

    // Another folder clears the preview.
    ASSERT_TRUE(w.Chooser->selectName("EDU111B2024-2025.Rst"));
    w.DafaultDir_Click();
    EXPECT_EQ(w.Chooser->folder(), folders::zararoRoot());
    EXPECT_TRUE(w.Tc->text().isEmpty());
    EXPECT_TRUE(w.Un->text().isEmpty());
    EXPECT_FALSE(w.LoadFile->isEnabled());

    w.cancel_Click();
    closed();
    EXPECT_TRUE(s().isEnabled());
    EXPECT_FALSE(Merge_Course::exists());

    // A remembered folder that is gone: the window starts in the result folder.
    Merge_Course& again = showMerge(home.file("removed"));
    EXPECT_EQ(again.Chooser->folder(), folders::zararoRoot());
}

TEST_F(MergeCourseTest, EveryRowOfTheOtherResultOverwritesOrAddsItsStudentThenTheResultIsRecalculated)
{
    openResult({{"14/13500", 10, 10, 10, 40},
                {"14/13503", 1, 1, 1, 10},
                {"14/13503", 2, 2, 2, 20},
                {"14/13504", 7, 7, 7, 35},
                {"XXX"},
                {"14/1350'7", 3, 3, 3, 3}});
    writeOther({{"14/13500", 0, 0, 0, 0},
                {"14/13505", 8, 8, 8, 44},
                {"14/13506", 1, 2, 3, 4},
                {"14/13506", 9, 9, 9, 49},
                {"14/13503", 6, 6, 6, 36},
                {"XXX", 1, 0, 0, 0},
                {"XXX", 2, 0, 0, 0},
                {"14/1350'7", 4, 4, 4, 44}});

    Merge_Course& w = pickOther();
    host.answer(vbYes);
    w.LoadFile_Click();
    closed();

    EXPECT_EQ(host.shown().first().title, "   MERGE RESULTS ???");
    EXPECT_EQ(Last_Result_Folder, otherFolder());
    EXPECT_FALSE(Merge_Course::exists());
    EXPECT_TRUE(s().isEnabled());
    EXPECT_EQ(scores(), QStringList({"14/1350'7|4|4|4|44",     // found with its apostrophe
                                     "14/13500|0|0|0|0",      // zeros overwrite
                                     "14/13503|6|6|6|36",     // the first of two rows only
                                     "14/13503|2|2|2|20",
                                     "14/13504|7|7|7|35",     // not in the other result: untouched
                                     "14/13505|8|8|8|44",     // added
                                     "14/13506|9|9|9|49",     // twice in the other result: the later wins
                                     "XXX|2|0|0|0"}));        // every empty row on the one empty row
    // The recalculation ran: serials renumbered, totals made, the duplicate reported.
    EXPECT_EQ(stored("sn, student_no, ca, total"),
              QStringList({"1|14/1350'7|12|56", "2|14/13500|0|0", "3|14/13503|18|54", "4|14/13503|6|26",
                           "5|14/13504|21|56", "6|14/13505|24|68", "7|14/13506|27|76", "8|XXX|2|2"}));
    EXPECT_TRUE(host.prompts().join('\n').contains("14/13503"));
    EXPECT_FALSE(s().DataGrid1->isHidden());
}

TEST_F(MergeCourseTest, NoMismatchAndSelfMergeChangeNothing)
{
    openResult({{"14/13500", 10, 10, 10, 40}});
    const QStringList before = wholeFile();

    // No: nothing changes, not even the remembered folder.
    writeOther({{"14/13500"}});
    Merge_Course& w = pickOther();
    Last_Result_Folder = "kept";
    host.answer(vbNo);
    w.LoadFile_Click();
    EXPECT_EQ(Last_Result_Folder, "kept");
    EXPECT_EQ(host.shown().size(), 1);

    // Another course: refused, though the folder is remembered.
    w.Un->setText(" 2");
    host.answer(vbYes);
    w.LoadFile_Click();
    EXPECT_EQ(Last_Result_Folder, otherFolder());
    EXPECT_EQ(host.last().title, "COURSE CODE OR SESSION OR UNIT MISMATCH: ");
    EXPECT_EQ(host.last().prompt, "YOU WANT TO MERGE: EDU 111B (2024/2025):2  WITH:  EDU111 (2024/2025):3. THE COURSE "
                                  "CODE OR SESSION OR UNIT APPEARS TO BE DIFFERENT !");
    EXPECT_EQ(host.last().flags, vbCritical);
    // The open result itself, picked through its own folder and through a link to it.
    const QString linked = home.file("Desktop/linked");
    ASSERT_TRUE(QFile::link(QFileInfo(path()).absolutePath(), linked));
    for (const QString& folder : {QFileInfo(path()).absolutePath(), linked}) {
        ASSERT_TRUE(w.Chooser->goTo(folder));
        ASSERT_TRUE(w.Chooser->selectName("EDU1112024-2025.Rst"));
        host.answer(vbYes);
        w.LoadFile_Click();
        EXPECT_EQ(host.last().prompt, "YOU CANT MERGE A RESULT WITH ITSELF !") << folder.toStdString();
        EXPECT_EQ(host.last().title, "SELF MERGING");
    }
    EXPECT_EQ(wholeFile(), before);
    EXPECT_TRUE(Merge_Course::exists());
    EXPECT_FALSE(s().isEnabled());
}

TEST_F(MergeCourseTest, AMergeThatFailsLeavesTheOpenResultByteForByteAndTheWindowReady)
{
    openResult({{"14/13500", 10, 10, 10, 40}, {"14/13501", 5, 5, 5, 5}});
    writeOther({{"14/13500", 1, 1, 1, 1}, {"14/13502", 2, 2, 2, 2}, {"14/13501", 3, 3, 3, 3}});
    onFile("create trigger refuse before insert on Result_data when new.student_no = '14/13502' "
           "begin select raise(abort, 'refused'); end");
    s().display_Result();
    s().display_Result();
    const QByteArray before = readFile(path());

    Merge_Course& w = pickOther();
    host.answer(vbYes);
    w.LoadFile_Click();
    closed();

    EXPECT_EQ(readFile(path()), before);
    EXPECT_FALSE(QFile::exists(path() + "-journal"));
    EXPECT_EQ(host.last().title, "Merge Error");
    EXPECT_TRUE(host.last().prompt.startsWith("THE RESULTS WERE NOT MERGED, THE OPEN RESULT IS AS IT WAS."));
    EXPECT_EQ(host.last().flags, vbCritical);
    ASSERT_TRUE(Merge_Course::exists());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.Frame3->isHidden());
    EXPECT_FALSE(s().isEnabled());
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_FALSE(s().Adodc1->inTransaction());
    EXPECT_EQ(shownNumbers(), QStringList({"14/13500", "14/13501"}));
    EXPECT_EQ(rs().value("exam").toDouble(), 40);
}

// A score the open result refuses: the refusal says whose score it is as well as what it is.
TEST_F(MergeCourseTest, ARefusedScoreNamesTheStudentAndTheValue)
{
    openResult({{"14/13500", 10, 10, 10, 40}, {"14/13501", 5, 5, 5, 5}});
    writeOther({{"14/13500", 1, 1, 1, 1}, {"14/13501", 3, 3, 3, 3}});
    {
        Database db;
        ASSERT_TRUE(db.open(otherPath()));
        ASSERT_TRUE(db.exec("update Result_data set exam = 'absent' where student_no = '14/13501'"));
    }
    const QByteArray before = readFile(path());

    Merge_Course& w = pickOther();
    host.answer(vbYes);
    w.LoadFile_Click();
    closed();

    EXPECT_EQ(host.last().title, "Merge Error");
    EXPECT_EQ(host.last().prompt,
              "THE RESULTS WERE NOT MERGED, THE OPEN RESULT IS AS IT WAS. STUDENT 14/13501: exam takes a number, not "
              "\"absent\"");
    EXPECT_EQ(readFile(path()), before);
}

TEST_F(MergeCourseTest, AnEmptyOtherResultMergesNothingAndEndsNormally)
{
    openResult({{"14/13500", 10, 10, 10, 40}});
    writeOther({});
    Merge_Course& w = pickOther();
    host.answer(vbYes);
    w.LoadFile_Click();
    closed();
    EXPECT_FALSE(Merge_Course::exists());
    EXPECT_TRUE(s().isEnabled());
    EXPECT_EQ(stored("sn, student_no, ca, exam, total"), QStringList({"1|14/13500|30|40|70"}));
}

// A command that hid the view and released the file (a back-up), or a recalculation that
// left only the invalid rows in the data control: the merge still searches every row of the
// file, so no student gets a second row.
TEST_F(MergeCourseTest, MergesIntoEveryRowOfTheFileWhateverTheDataControlHeld)
{
    openResult({{"14/13500", 10, 10, 10, 40}, {"14/1350", 1, 1, 1, 1}});
    writeOther({{"14/13500", 5, 5, 5, 50}, {"14/1350", 2, 2, 2, 2}});

    s().Update_Result_Click();  // 14/1350 is no valid number: only its row stays in the data control
    ASSERT_EQ(rs().RecordCount(), 1);
    Merge_Course& w = pickOther();
    host.answer(vbYes);
    w.LoadFile_Click();
    closed();
    EXPECT_EQ(scores(), QStringList({"14/1350|2|2|2|2", "14/13500|5|5|5|50"}));

    s().Back_UP_Click();
    writeOther({{"14/13500", 6, 6, 6, 60}});
    Merge_Course& again = pickOther();
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_EQ(again.TNOS->text(), "2");
    host.answer(vbYes);
    again.LoadFile_Click();
    closed();
    EXPECT_EQ(scores(), QStringList({"14/1350|2|2|2|2", "14/13500|6|6|6|60"}));
}

TEST_F(MergeCourseTest, TheCommandNeedsAnOpenResult)
{
    s().M_erg_Click();
    EXPECT_EQ(host.last().prompt, "PLEASE CREATE OR OPEN A COURSE FILE");
    EXPECT_EQ(host.last().title, "Empty Course File");
    EXPECT_FALSE(Merge_Course::exists());
    EXPECT_TRUE(s().isEnabled());
}

}  // namespace

#include "workspace/editcourse.h"

#include "platform/core/database.h"
#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "platform/core/recordset.h"
#include "platform/ui/panelstatusbar.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "support/result_fixture.h"
#include "support/keys.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

QString inRoot(const QString& relative) { return folders::join(folders::zararoRoot(), relative); }

class EditCourseTest : public HomeTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(folders::settingsDir());
        Main_Caption = QStringLiteral("R E S U L T    V E R S I O N    2 0 23");
        startedMainWindow();
        path = inRoot("2024_2025/EDU1112024-2025.Rst");
        ASSERT_TRUE(writeResult(path, {}, {"A1", "A2"}));
        Result_Path = path;
        Course_Code = QStringLiteral("EDU111");
        Course_Title = QStringLiteral("Foundations Of Education");
        Course_Unit = 3;
        Course_Session = QStringLiteral("2024/2025");
        Course_Dept = QStringLiteral("Education");
        Course_Level = QStringLiteral("NCE 1");
        Course_Semester = QStringLiteral("1st");
        Lecturer_Name = QStringLiteral("Ada Obi");
        Lecturer_Phone = QStringLiteral("08030000000");
        Student::instance().setWindowTitle(Main_Caption + " :       " + path);
    }
    void TearDown() override
    {
        if (EditCourse::exists())
            EditCourse::unload();
        if (Student::exists())
            Student::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shown the way the main window's command shows it.
    EditCourse& show()
    {
        Student::instance().editres_Click();
        EditCourse& w = EditCourse::instance();
        w.Form_Activate();
        return w;
    }
    QString path;
    ScriptedHost host;
};

TEST_F(EditCourseTest, ShowsTheHeaderOfTheOpenResult)
{
    EditCourse& w = show();
    EXPECT_EQ(w.ccode->text(), "EDU111");
    // The unit carries a leading blank, in the box as in header row 333, so comparisons here
    // expect " 3" and not "3".
    EXPECT_EQ(w.cunit->text(), " 3");
    // The unit box takes one digit from 1 to 9 and nothing else from the keyboard.
    w.cunit->clear();
    // Traced key by key: "-", "0" and "x" are refused, "5" is taken, and "7" finds the box full.
    // setText() does not pass through the keyboard filter, which is why " 3" can be put back
    // afterwards.
    typeKeys(w.cunit, QStringLiteral("-0x57"));
    EXPECT_EQ(w.cunit->text(), "5");
    w.cunit->setText(QStringLiteral(" 3"));
    EXPECT_EQ(w.Cmbyear->currentText(), "2024/2025");
    // Starting years 2013 to 2025 inclusive give 13 sessions, indexes 0 to 12.
    EXPECT_EQ(w.Cmbyear->count(), 13);
    EXPECT_EQ(w.Cmbyear->itemText(0), "2013/2014");
    EXPECT_EQ(w.Cmbyear->itemText(12), "2025/2026");
    EXPECT_TRUE(w.SEM[1]->isChecked());
    EXPECT_EQ(w.OsenXPForm1->text().trimmed(), "Edit Course Info:  " + path);
    // Coming back to the window keeps what was typed and does not repeat the sessions.
    w.ctitle->setText("Typed");
    w.Form_Activate();
    EXPECT_EQ(w.Cmbyear->count(), 13);
    EXPECT_EQ(w.ctitle->text(), "Typed");
    EXPECT_FALSE(Student::instance().isEnabled());
    // The file was released for the edit.
    EXPECT_EQ(Student::instance().Adodc1->path(), folders::settingsFile("Unlock_DB.Dll"));
}

// One session feeds three spellings: "2025/2026" in the header, "2025_2026" for the folder and
// "2025-2026" in the file name. The blanks typed around it must be gone from all three. The
// apostrophe in the title is stored as a backtick, in the file and in Course_Title alike.
TEST_F(EditCourseTest, NewSessionRenamesAndMovesTheFile)
{
    EditCourse& w = show();
    w.Cmbyear->setEditText(" 2025/2026 ");
    w.ctitle->setText("Teacher's Practice");
    w.edit_Click();
    // The streamed text is evaluated only when the assertion fails, so last() is not called on an
    // empty list.
    ASSERT_TRUE(host.shown().isEmpty()) << host.last().prompt.toStdString();
    const QString moved = inRoot("2025_2026/EDU1112025-2026.Rst");
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(QFile::exists(moved));
    // The student rows must travel with the file: a session change rewrites the header and leaves
    // Result_data alone.
    EXPECT_EQ(studentRows(moved), QStringList({"1:A1", "2:A2"}));
    EXPECT_EQ(headerRowTexts(moved),
              QStringList({"111=EDU111", "222=Teacher`s Practice", "333= 3", "444=2025/2026", "555=Education",
                           "666=NCE 1", "777=1st", "888=Ada Obi", "999=08030000000"}));
    EXPECT_EQ(Result_Path, moved);
    EXPECT_EQ(Course_Session, "2025/2026");
    EXPECT_EQ(Course_Title, "Teacher`s Practice");
    Student& s = Student::instance();
    EXPECT_EQ(s.windowTitle(), Main_Caption + " :       " + moved);
    EXPECT_EQ(s.Status1->panelText(1), "EDU111: Teacher`s Practice");
    EXPECT_EQ(s.Status1->panelText(5), "Session: 2025/2026");
    EXPECT_FALSE(EditCourse::exists());
    EXPECT_TRUE(s.isEnabled());
}

// The folder follows the session, so a new code alone keeps the file in 2024_2025. Semester button
// 2 stands for "2nd", as button 1 does for "1st".
TEST_F(EditCourseTest, CodeChangeRenamesInPlaceAndOutsideTheRootNothingMoves)
{
    EditCourse& w = show();
    w.ccode->setText("EDU112");
    w.SEM[2]->setChecked(true);
    w.edit_Click();
    const QString renamed = inRoot("2024_2025/EDU1122024-2025.Rst");
    EXPECT_EQ(Result_Path, renamed);
    EXPECT_TRUE(QFile::exists(renamed));
    EXPECT_EQ(Course_Semester, "2nd");

    // A result kept on the desktop gets its new name where it is.
    const QString desk = folders::join(folders::desktop(), "EDU1122024-2025.Rst");
    // The file is moved behind the program's back, so Result_Path has to be pointed at the desktop
    // by hand before the window is shown again.
    ASSERT_TRUE(QFile::rename(renamed, desk));
    Result_Path = desk;
    Course_Code = QStringLiteral("EDU112");
    EditCourse& again = show();
    again.Cmbyear->setEditText("2025/2026");
    again.edit_Click();
    EXPECT_EQ(Result_Path, folders::join(folders::desktop(), "EDU1122025-2026.Rst"));
    EXPECT_TRUE(QFile::exists(Result_Path));
    // For a file outside the result root the session changes the name only; not even an empty
    // session folder may appear.
    EXPECT_FALSE(QFileInfo::exists(inRoot("2025_2026")));
}

// Each case spoils one box and expects one critical message, with file bytes, globals and window
// title as before. The window must also stay open so that the user can correct the entry.
TEST_F(EditCourseTest, RefusalsChangeNothingOnDisk)
{
    const QByteArray before = readFile(path);
    const QString title = Student::instance().windowTitle();
    // These two files are the obstacles for the last two cases: EDU112 blocks a rename within the
    // folder, and the 2025/2026 file blocks a move into another one. The two collisions give
    // different messages.
    ASSERT_TRUE(writeResult(inRoot("2024_2025/EDU1122024-2025.Rst"), Fixture_Course{.code = "EDU112"}));
    ASSERT_TRUE(writeResult(inRoot("2025_2026/EDU1112025-2026.Rst"), Fixture_Course{.session = "2025/2026"}));
    // One refusal: change spoils a freshly filled window, while prompt and title are the message
    // box expected, not the window's own title. Unit "10" gets past the keyboard filter through
    // setText(), so the range test has to catch it; 71 nines are one character over the limit of
    // 70.
    struct Case {
        const char* what;
        std::function<void(EditCourse&)> change;
        QString prompt;
        QString title;
    } cases[] = {
        {"bad code", [](EditCourse& w) { w.ccode->setText("EDU-111"); },
         "  ILLEGAL CHARACTER IN COURSE CODE (ONLY A-Z OR 0-9 IS ALOWED) ", "Invalid Charavter in Course Code"},
        {"no title", [](EditCourse& w) { w.ctitle->setText("   "); }, "         ENTER COURSE TITLE       ",
         "Invalid Entry"},
        {"unit 10", [](EditCourse& w) { w.cunit->setText("10"); }, "       ENTER VALID COURSE UNIT (1-9)    ",
         "Invalid Entry"},
        {"no phone", [](EditCourse& w) { w.LectPhone->clear(); },
         "ENTER YOUR PHONE NO: WE MAY NEED TO CONTACT YOU ! ", "Invalid Entry"},
        {"backslash", [](EditCourse& w) { w.Cmbyear->setEditText("2024\\2025"); }, "    ENTER SESSION    ",
         "Invalid Entry"},
        {"too long", [](EditCourse& w) { w.Cmbyear->setEditText(QString(71, u'9')); },
         "    SESSION TOO LONG (AT MOST 70 CHARACTERS)    ", "Invalid Entry"},
        {"name taken", [](EditCourse& w) { w.ccode->setText("EDU112"); },
         "FILE ALREADY EXIST: " + inRoot("2024_2025/EDU1122024-2025.Rst"), "Duplicate Course File"},
        {"target taken", [](EditCourse& w) { w.Cmbyear->setEditText("2025/2026"); },
         "RESULT DATABASE ALREADY EXIST:  " + inRoot("2025_2026/EDU1112025-2026.Rst"), "Zararo Duplication"},
    };
    for (const Case& c : cases) {
        EditCourse& w = show();
        // Cleared after show() and before the change, so the count of one below covers the edit
        // alone and proves that checking stops at the first fault.
        host.clear();
        c.change(w);
        w.edit_Click();
        ASSERT_EQ(host.shown().size(), 1) << c.what;
        EXPECT_EQ(host.last().prompt, c.prompt) << c.what;
        EXPECT_EQ(host.last().title, c.title) << c.what;
        EXPECT_EQ(host.last().flags, vbCritical) << c.what;
        EXPECT_EQ(readFile(path), before) << c.what;
        EXPECT_EQ(Result_Path, path) << c.what;
        EXPECT_EQ(Course_Code, "EDU111") << c.what;
        EXPECT_EQ(Student::instance().windowTitle(), title) << c.what;
        EXPECT_TRUE(EditCourse::exists()) << c.what;
        // Cancelling and delivering the deferred deletion gives the next case a new window,
        // without the text this case spoiled.
        w.cancel_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // entryList() sorts by name. Only the original and the EDU112 obstacle may be there, so a
    // stray temporary or half-renamed file would show up.
    EXPECT_EQ(QDir(inRoot("2024_2025")).entryList(QDir::Files),
              QStringList({"EDU1112024-2025.Rst", "EDU1122024-2025.Rst"}));
}

TEST_F(EditCourseTest, HeaderWriteFailureLeavesTheFileWhereItWas)
{
    {
        // The trigger refuses just row 999, so other header rows may already be written when the
        // failure comes. Unchanged bytes afterwards prove they were rolled back. The inner scope
        // closes this connection before the file is read and edited.
        Database db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec("CREATE TRIGGER stop BEFORE INSERT ON Result_ID WHEN NEW.sn = 999 "
                            "BEGIN SELECT RAISE(ABORT, 'read only'); END"));
    }
    // Read after the trigger is created, since the trigger is itself stored in the file and
    // changes its bytes.
    const QByteArray before = readFile(path);
    EditCourse& w = show();
    w.Cmbyear->setEditText("2025/2026");
    w.ctitle->setText("Changed");
    w.edit_Click();
    ASSERT_EQ(host.shown().size(), 1);
    // Only the beginning is compared; what follows the path is left open.
    EXPECT_TRUE(host.last().prompt.startsWith("ERROR RENAMING OR REWRITING THE RESULT FILE: " + path));
    EXPECT_EQ(readFile(path), before);
    // The failed header write must not leave the new session folder behind, and the globals
    // checked below keep the old values although the boxes held new ones.
    EXPECT_FALSE(QFileInfo::exists(inRoot("2025_2026")));
    EXPECT_EQ(Result_Path, path);
    EXPECT_EQ(Course_Title, "Foundations Of Education");
    EXPECT_EQ(Course_Session, "2024/2025");
}

// The name is code plus session plus extension, so a code of blanks leaves "2024-2025.Rst". The
// blanks are trimmed, not stored: row 111 is written with an empty value.
TEST_F(EditCourseTest, BlankCodeNamesTheFileAfterTheSession)
{
    EditCourse& w = show();
    w.ccode->setText("  ");
    w.edit_Click();
    EXPECT_EQ(Result_Path, inRoot("2024_2025/2024-2025.Rst"));
    EXPECT_TRUE(Course_Code.isEmpty());
    EXPECT_EQ(headerRowTexts(Result_Path).first(), "111=");
}

}  // namespace

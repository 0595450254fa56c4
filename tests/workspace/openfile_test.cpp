/*
 * Drives the OpenFile window over real result files in a temporary home, then checks its boxes,
 * the main window, the shared globals and the files on disk. A test shows the window with showIn,
 * selects a file with pick, which fills the preview, and calls the click methods directly. Replies
 * to message boxes must be queued on the host before the click that asks for them. Mode 2 shows
 * the layout for copying student numbers into the open result. Result_Path, Course_Code and the
 * other globals carry the open result between the two windows, so tests seed them to prove what a
 * command changes or leaves alone.
 */
#include "workspace/openfile.h"

#include "platform/core/database.h"
#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "platform/core/recordset.h"
#include "platform/ui/filechooser.h"
#include "platform/ui/numberedtoolbar.h"
#include "platform/ui/panelstatusbar.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "support/queued_input.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "support/wait_for.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString inRoot(const QString& relative) { return folders::join(folders::zararoRoot(), relative); }

// The texts from top to bottom, so that comparing them checks the order as well as the content.
QStringList shown(const ListBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Starts each test with the main window up and five results on disk: four in 2024_2025, one of
// them from an older session, and one in 2025_2026 that must not show up in the other folder's
// list.
class OpenFileTest : public HomeTest {
protected:
    void SetUp() override
    {
        Main_Caption = QStringLiteral("R E S U L T    V E R S I O N    2 0 23");
        QDir().mkpath(folders::settingsDir());
        startedMainWindow();
        // The two students are given out of order on purpose: the copy test expects them sorted.
        // The paint test also counts on there being exactly two.
        ASSERT_TRUE(writeResult(s2425("EDU1112024-2025.Rst"), {}, {"U/15/1234", "ABC"}));
        ASSERT_TRUE(writeResult(s2425("GSE1012024-2025.Rst"),
                                Fixture_Course{.code = "GSE101", .title = "General Studies", .lecturerName = "Bola Ade",
                                               .lecturerPhone = "0809"}));
        ASSERT_TRUE(writeResult(s2425("ABC.Rst"), Fixture_Course{.code = "ABC"}));
        // An older file: header rows numbered 11 to 99.
        ASSERT_TRUE(writeResult(s2425("EDU1112023-2024.Rst"),
                                Fixture_Course{.code = "EDU111", .title = "Old Title", .session = "2023/2024"}, {"A1"},
                                11));
        ASSERT_TRUE(writeResult(inRoot("2025_2026/EDU1112025-2026.Rst"), Fixture_Course{.session = "2025/2026"}));
    }
    void TearDown() override
    {
        // This window goes first, while the main window it enables again on closing is still
        // there.
        if (OpenFile::exists())
            OpenFile::unload();
        if (Student::exists())
            Student::unload();
        // No event loop runs between tests, so deferred deletions are carried out here. Otherwise
        // a window could live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QString s2425(const QString& name) { return inRoot("2024_2025/" + name); }

    // Shows the window the way the main window's command does, in the folder given.
    OpenFile& showIn(const QString& folder, int mode = 1)
    {
        // Both globals must be set before Form_Activate, which takes the folder and the layout
        // from them.
        Last_Result_Folder = folder;
        Open_Mode = mode;
        // This may be the very window of an earlier call, kept after it was closed, so an older
        // reference can name the same object.
        OpenFile& w = OpenFile::instance();
        w.Form_Activate();
        return w;
    }
    // Selecting a name also runs the preview, so the header boxes can be read straight after it.
    // Callers assert the result, since a click after a failed selection would test something else.
    bool pick(OpenFile& w, const QString& name) { return w.Chooser->selectName(name); }

    // Records every box shown and gives the queued replies, so no test waits for a person.
    ScriptedHost host;
};

TEST_F(OpenFileTest, ListsTheFolderNewestSessionFirstAndStartsWithNothingPicked)
{
    // A code left by an earlier use must be cleared when the window is shown.
    Picked_Code = QStringLiteral("LEFTOVER");
    OpenFile& w = showIn(inRoot("2024_2025"));
    // The session in the file name decides first and the name second: the two files of 2024-2025
    // come before the one of 2023-2024. ABC.Rst, which has no session in its name, leads the list.
    EXPECT_EQ(shown(w.Lst3),
              QStringList({"ABC.Rst", "EDU1112024-2025.Rst", "GSE1012024-2025.Rst", "EDU1112023-2024.Rst"}));
    EXPECT_TRUE(Picked_Code.isEmpty());
    EXPECT_FALSE(w.OppenFile->isEnabled());
    EXPECT_FALSE(w.Del->isEnabled());
    // The main window is disabled for as long as this one is up, and enabled again when it closes.
    EXPECT_FALSE(Student::instance().isEnabled());

    // A folder that is gone: the window starts in the result folder.
    w.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Student::instance().isEnabled());
    EXPECT_EQ(List_Order, 2);
    OpenFile& again = showIn(home.file("removed"));
    EXPECT_EQ(again.Dir1->Path(), folders::zararoRoot());
    EXPECT_TRUE(shown(again.Lst3).isEmpty());
}

TEST_F(OpenFileTest, PreviewUpgradesAnOldHeaderOnceAndShowsIt)
{
    OpenFile& w = showIn(inRoot("2024_2025"));
    const QString old = s2425("EDU1112023-2024.Rst");
    ASSERT_TRUE(pick(w, "EDU1112023-2024.Rst"));
    // Selecting the file is enough to upgrade it; it need not be opened. The user is told once.
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, old + "  IS OLD VERSION");
    EXPECT_EQ(host.last().title, "Old Version DataBase");
    EXPECT_EQ(host.last().flags, vbCritical);
    // The header rows 11, 22, 33 and 44 have become 111, 222, 333 and 444 in the file itself. The
    // unit is stored with a leading blank, which the preview box drops.
    EXPECT_EQ(headerRowTexts(old).mid(0, 4), QStringList({"111=EDU111", "222=Old Title", "333= 3", "444=2023/2024"}));
    EXPECT_EQ(w.Tc->text(), "EDU111");
    EXPECT_EQ(w.Tt->toPlainText(), "Old Title");
    EXPECT_EQ(w.Un->text(), "3");
    EXPECT_EQ(w.Ts->text(), "2023/2024");
    EXPECT_EQ(w.Td->text(), "Education");
    EXPECT_EQ(w.NST->text(), "1");
    EXPECT_EQ(w.SZ->text(), "0. Mb");
    EXPECT_EQ(Picked_Code, "EDU111");
    // The folder comes from the result's session, 2023/2024, not from 2024_2025 where the file
    // lies. That difference is what offers the copy button below.
    EXPECT_EQ(w.Picked_Folder, "2023_2024");
    EXPECT_TRUE(w.OppenFile->isEnabled());
    // The file is not in its session folder, so it may be copied there.
    EXPECT_FALSE(w.COP->isHidden());

    ASSERT_TRUE(pick(w, "GSE1012024-2025.Rst"));
    EXPECT_EQ(w.Tc->text(), "GSE101");
    EXPECT_TRUE(w.COP->isHidden());
    ASSERT_TRUE(pick(w, "EDU1112023-2024.Rst"));
    // Still the one message from the first selection: the upgrade was written to disk, so the
    // second preview finds a current header.
    EXPECT_EQ(host.shown().size(), 1);

    // A file that is no result leaves the boxes empty, the actions enabled and the code as it was.
    writeFile(s2425("NOTES.Rst"), "not a database");
    w.Fill_Session_List();
    ASSERT_TRUE(pick(w, "NOTES.Rst"));
    EXPECT_TRUE(w.Tc->text().isEmpty());
    EXPECT_TRUE(w.OppenFile->isEnabled());
    // Picked_Code can therefore belong to a file other than the selected one, and must not be used
    // to tell which file is selected.
    EXPECT_EQ(Picked_Code, "EDU111");
}

TEST_F(OpenFileTest, OpeningLoadsTheHeaderAndShowsTheCourse)
{
    // These three start with values the file does not hold, so the checks below prove that opening
    // replaces the level and the lecturer and sets the grade count back to 0.
    Course_Level = QStringLiteral("kept");
    Lecturer_Name = QStringLiteral("Someone Else");
    Grade_Count_A = 4;
    OpenFile& w = showIn(inRoot("2024_2025"));
    ASSERT_TRUE(pick(w, "GSE1012024-2025.Rst"));
    w.OppenFile_Click();

    const QString path = s2425("GSE1012024-2025.Rst");
    EXPECT_EQ(Result_Path, path);
    EXPECT_EQ(Last_Result_Folder, inRoot("2024_2025"));
    EXPECT_EQ(Course_Code, "GSE101");
    EXPECT_EQ(Course_Title, "General Studies");
    EXPECT_EQ(Course_Unit, 3);
    EXPECT_EQ(Course_Session, "2024/2025");
    EXPECT_EQ(Course_Level, "NCE 1");
    EXPECT_EQ(Course_Semester, "1st");
    EXPECT_EQ(Lecturer_Name, "Bola Ade");
    EXPECT_EQ(Lecturer_Phone, "0809");
    EXPECT_EQ(Grade_Count_A, 0);
    Student& s = Student::instance();
    EXPECT_EQ(s.windowTitle(), Main_Caption + " :       " + path);
    EXPECT_EQ(s.Status1->panelText(1), "GSE101: General Studies");
    EXPECT_EQ(s.Status1->panelText(3), "Dept: Education");
    EXPECT_EQ(s.Status1->panelText(4), "Level: NCE 1");
    EXPECT_EQ(s.Status1->panelText(5), "Session: 2024/2025");
    EXPECT_EQ(s.Status1->panelText(6), "Sem: 1st");
    EXPECT_TRUE(s.ToolBar1->item(9)->isEnabled());
    EXPECT_TRUE(s.Displayre->isEnabled());
    EXPECT_TRUE(s.isEnabled());
    // A successful open closes this window by itself, without any message.
    EXPECT_FALSE(OpenFile::exists());
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(OpenFileTest, OpeningPaintsTheMainWindowOnlyWithTheNewRowsInTheGrid)
{
    Student& s = Student::instance();
    // Every paint of the main window or of anything on it, and whether the grid showed the
    // opened result's two rows by then.
    class PaintWatch final : public QObject {
    public:
        // A filter on the application sees the events of every widget, including children of the
        // main window that are created during the opening.
        explicit PaintWatch(Student& s) : m_s(s) { qApp->installEventFilter(this); }
        ~PaintWatch() override { qApp->removeEventFilter(this); }
        int paints = 0;
        QStringList early;

    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* w = qobject_cast<QWidget*>(o);
            // window() is the top-level window a widget belongs to, so this takes in the main
            // window and all that lies on it, and leaves out the paints of the OpenFile window.
            if (e->type() == QEvent::Paint && w && w->window() == &m_s) {
                ++paints;
                // A hidden grid, or a record count other than the two students of EDU111, means
                // the user would have seen the window half filled.
                if (m_s.DataGrid1->isHidden() || m_s.Adodc1->Recordset().RecordCount() != 2)
                    early << w->objectName() + QStringLiteral(":") + QLatin1String(w->metaObject()->className());
            }
            // The event is passed on, so watching does not alter the painting.
            return false;
        }

    private:
        Student& m_s;
    };
    OpenFile& w = showIn(inRoot("2024_2025"));
    ASSERT_TRUE(pick(w, "EDU1112024-2025.Rst"));
    // Paints still waiting from the showing and the preview are let through first; otherwise they
    // would be counted as early ones.
    Do_Events();
    PaintWatch watch(s);
    w.OppenFile_Click();
    // The window is painted once the opening has let the repaint through.
    EXPECT_TRUE(waitFor([&watch] { return watch.paints > 0; }, 5000));
    EXPECT_TRUE(watch.early.isEmpty()) << watch.early.join(u' ').toStdString();
    EXPECT_FALSE(s.DataGrid1->isHidden());
    // A widget left with updates off would not repaint again, so both must be back on once the
    // opening is over.
    EXPECT_TRUE(s.updatesEnabled());
    EXPECT_TRUE(s.DataGrid1->updatesEnabled());
}

TEST_F(OpenFileTest, TheWindowIsKeptBetweenOpeningsAndComesBackAsBuilt)
{
    // A use that leaves its marks: a file previewed, the unit box typed in and focused, the
    // window moved.
    OpenFile& first = showIn(inRoot("2024_2025"));
    const QPoint builtAt = first.pos();
    ASSERT_TRUE(pick(first, "GSE1012024-2025.Rst"));
    first.Un->setFocus();
    first.Un->setText(QStringLiteral("9"));
    first.move(builtAt + QPoint(40, 30));
    // A QPointer turns null when its object is deleted, which tells a window that is kept from one
    // that is destroyed.
    QPointer<OpenFile> kept(&first);
    first.cancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // exists() says whether the window is in use, not whether the object is still in memory: here
    // it is false although the window was kept.
    EXPECT_FALSE(OpenFile::exists());
    ASSERT_FALSE(kept.isNull()) << "the window was not kept";

    OpenFile& again = showIn(inRoot("2024_2025"));
    EXPECT_EQ(&again, kept.data());
    EXPECT_FALSE(Student::instance().isEnabled());
    EXPECT_FALSE(again.OppenFile->isEnabled());
    EXPECT_FALSE(again.Del->isEnabled());
    EXPECT_TRUE(again.Tc->text().isEmpty());
    EXPECT_TRUE(again.Un->text().isEmpty());
    EXPECT_TRUE(again.Picked_Folder.isEmpty());
    const QPoint reusedAt = again.pos();
    // The picture is compared with that of a new window below, so a leftover text, focus mark or
    // moved control shows up without a check for each.
    const QImage reused = again.grab().toImage();

    // The same opening on a window built afresh looks the same.
    delete &again;
    OpenFile& fresh = showIn(inRoot("2024_2025"));
    // The earlier window was moved by 40 and 30 pixels, so equal positions prove that the move was
    // undone.
    EXPECT_EQ(fresh.pos(), reusedAt);
    EXPECT_EQ(fresh.grab().toImage(), reused);

    // After the copy layout, which moves controls for good, the next window is built anew.
    fresh.cancel_Click();
    OpenFile& copying = showIn(inRoot("2024_2025"), 2);
    ASSERT_TRUE(copying.copyLayout());
    copying.cancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OpenFile& next = showIn(inRoot("2024_2025"));
    // The layout is checked rather than the address, since a new window may be allocated where the
    // old one was.
    EXPECT_FALSE(next.copyLayout());
    EXPECT_FALSE(next.OppenFile->isHidden());
    EXPECT_TRUE(next.COPPY->isHidden());
    EXPECT_EQ(next.OsenXPForm1->text(), QStringLiteral("  Open Existing Zararo File:   .Rst"));
}

TEST_F(OpenFileTest, AClickWhileTheOpenRunsIsDropped)
{
    OpenFile& w = showIn(inRoot("2024_2025"));
    ASSERT_TRUE(pick(w, "GSE1012024-2025.Rst"));
    // Delete is clicked while the result opens.
    queueClick(w.Del);
    w.OppenFile_Click();
    // Delivers whatever is still queued, so that a click merely put off until after the opening
    // would be caught as well.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Result_Path, s2425("GSE1012024-2025.Rst"));
    EXPECT_TRUE(QFile::exists(Result_Path));
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'|').toStdString();
}

TEST_F(OpenFileTest, AFailedOpenChangesNothing)
{
    // A header without lecturer rows, and one whose unit is no number.
    ASSERT_TRUE(writeResult(s2425("NOLECT.Rst"), Fixture_Course{.code = "NOLECT"}, {}, 111, {8, 9}));
    ASSERT_TRUE(writeResult(s2425("BADUNIT.Rst"), Fixture_Course{.code = "BAD"}));
    {
        Database db;
        ASSERT_TRUE(db.open(s2425("BADUNIT.Rst")));
        // Header rows are numbered in steps of 111, so the third one, 333, holds the unit.
        ASSERT_TRUE(db.exec("update Result_ID set valu = 'three' where sn = 333"));
    }
    writeFile(s2425("NOTES.Rst"), "not a database");
    // Tables short of a column: the scores or the header would read as zeros and blanks.
    const std::pair<const char*, const char*> shortTables[] = {
        {"NOEXAM.Rst", "alter table Result_data drop column exam"},
        {"NOVALU.Rst", "alter table Result_ID drop column valu"},
    };
    for (const auto& [name, drop] : shortTables) {
        ASSERT_TRUE(writeResult(s2425(QLatin1String(name)), Fixture_Course{.code = "SHORT"}, {"U/1"}));
        Database db;
        ASSERT_TRUE(db.open(s2425(QLatin1String(name))));
        ASSERT_TRUE(db.exec(QLatin1String(drop))) << db.lastError().toStdString();
    }

    // Stands for a result that is already open. Each refused file below must leave all of these as
    // they are.
    Result_Path = s2425("EDU1112024-2025.Rst");
    Course_Code = QStringLiteral("EDU111");
    Lecturer_Name = QStringLiteral("Ada Obi");
    Lecturer_Phone = QStringLiteral("0803");
    Last_Result_Folder = QString();
    OpenFile& w = showIn(inRoot("2024_2025"));
    // Set only after showIn, which writes its own folder into this global.
    Last_Result_Folder = QStringLiteral("unchanged");
    for (const char* name : {"BADUNIT.Rst", "NOTES.Rst", "NOEXAM.Rst", "NOVALU.Rst"}) {
        host.clear();
        ASSERT_TRUE(pick(w, QLatin1String(name)));
        // This picks out NOEXAM and NOVALU: a result short of a column is not even previewed.
        if (QByteArray(name).startsWith("NO") && QByteArray(name) != "NOTES.Rst")
            EXPECT_TRUE(w.Tc->text().isEmpty()) << name << ": previewed";
        w.OppenFile_Click();
        ASSERT_EQ(host.shown().size(), 1) << name;
        EXPECT_EQ(host.last().prompt, "     INVALID DATABASE FORMAT: " + s2425(QLatin1String(name)));
        EXPECT_EQ(host.last().title, "Zararo File Error");
        EXPECT_EQ(Lecturer_Name, "Ada Obi");
        EXPECT_EQ(Lecturer_Phone, "0803");
        EXPECT_EQ(Course_Code, "EDU111");
        EXPECT_EQ(Result_Path, s2425("EDU1112024-2025.Rst"));
        EXPECT_EQ(Last_Result_Folder, "unchanged");
        EXPECT_TRUE(OpenFile::exists());
    }

    // Enter with nothing selected opens nothing.
    host.clear();
    w.Fill_Session_List();
    w.Lst3_Enter();
    ASSERT_EQ(host.shown().size(), 1);
    // With no name selected the path is the folder, a slash and nothing, so the message ends in
    // the slash.
    EXPECT_EQ(host.last().prompt, "     INVALID DATABASE FORMAT: " + inRoot("2024_2025") + "/");
    EXPECT_EQ(Result_Path, s2425("EDU1112024-2025.Rst"));

    // A file without lecturer rows opens with both empty.
    ASSERT_TRUE(pick(w, "NOLECT.Rst"));
    w.OppenFile_Click();
    EXPECT_EQ(Course_Code, "NOLECT");
    // Both held the earlier lecturer until now, so empty values prove that missing rows clear them
    // and do not leave another result's lecturer in place.
    EXPECT_TRUE(Lecturer_Name.isEmpty());
    EXPECT_TRUE(Lecturer_Phone.isEmpty());
}

// The size of the pages of an SQLite file, from its header.
int pageSizeOf(const QByteArray& file)
{
    // The size is two bytes at offset 16, high byte first: 0x10 0x00 gives 16 * 256 = 4096. Since
    // 65536 does not fit in two bytes, SQLite writes it as 1. The casts keep a byte above 127 from
    // turning negative.
    const int size = (static_cast<unsigned char>(file[16]) << 8) | static_cast<unsigned char>(file[17]);
    return size == 1 ? 65536 : size;
}

// A file whose pages do not read as SQLite wrote them is refused with the reason, before
// anything writes to it: not renamed, not recalculated, not left as the open result.
TEST_F(OpenFileTest, ADamagedResultIsRefusedUnchangedAndDoesNotBecomeTheOpenResult)
{
    // One way of spoiling a file. The harm works on the raw bytes, so every connection to the file
    // must be closed before it reads them.
    struct Damage {
        const char* name;
        std::function<void(const QString& path)> harm;
        bool readsAsResult;  // its tables and columns can still be read
    };
    const Damage damages[] = {
        {"PAGE.Rst",
         [](const QString& path) {
             QByteArray file = readFile(path);
             const int page = pageSizeOf(file);
             // Counted from 0: a file of 40 pages gets page 20 overwritten. The first page, with
             // the file header and the table list, stays intact, and so does the length of the
             // file.
             const int middle = static_cast<int>(file.size() / page) / 2;
             file.replace(middle * page, page, QByteArray(page, '\xa5'));
             writeFile(path, file);
         },
         true},
        {"INDEX.Rst",
         [](const QString& path) {
             int root = 0;
             {
                 Database db;
                 ASSERT_TRUE(db.open(path));
                 ASSERT_TRUE(db.exec("create index by_number on Result_data (student_no)"));
                 root = db.scalar("select rootpage from sqlite_master where name = 'by_number'").toInt();
             }
             // Page 1 holds the file header and the table list, so an index cannot start there.
             ASSERT_GT(root, 1);
             // The index's first page read as a page of a table.
             QByteArray file = readFile(path);
             // SQLite numbers pages from 1, so page 5 starts at 4 times the page size. The first
             // byte of a page gives its kind; the tables themselves stay readable, and only a
             // check of the whole file finds the fault.
             file[(root - 1) * pageSizeOf(file)] = '\x0d';
             writeFile(path, file);
         },
         true},
        // An upper-case extension: a file that opened would be renamed.
        {"TAIL.RST",
         [](const QString& path) {
             QByteArray file = readFile(path);
             const int page = pageSizeOf(file);
             // The header still counts the page that was cut off, so the file is shorter than it
             // claims to be.
             writeFile(path, file.left(file.size() - page));
         },
         false},
    };

    Result_Path = s2425("EDU1112024-2025.Rst");
    Course_Code = QStringLiteral("EDU111");
    for (const Damage& d : damages) {
        const QString path = s2425(QLatin1String(d.name));
        ASSERT_TRUE(writeResult(path, Fixture_Course{.code = "DAMAGED"}));
        {
            Database db;
            ASSERT_TRUE(db.open(path));
            ASSERT_TRUE(db.beginTransaction());
            // Enough rows to spread the table over many pages, so that the middle and the last
            // page are not the first one.
            for (int i = 1; i <= 2000; ++i)
                ASSERT_TRUE(db.exec("insert into Result_data (sn, student_no, exam) values (?, ?, 40)",
                                    {i, QStringLiteral("14/%1").arg(10000 + i)}));
            ASSERT_TRUE(db.commit());
        }
        d.harm(path);
        // Each damaged file still passes for a database, and two of the three even for a result.
        // The quick checks would let those two through, so the refusal must come from a deeper
        // one.
        ASSERT_TRUE(Database::isDatabaseFile(path)) << d.name;
        ASSERT_EQ(Is_Result_File(path), d.readsAsResult) << d.name;
        const QByteArray before = readFile(path);

        host.clear();
        OpenFile& w = showIn(inRoot("2024_2025"));
        ASSERT_TRUE(pick(w, QLatin1String(d.name))) << d.name;
        w.OppenFile_Click();
        ASSERT_EQ(host.shown().size(), 1) << d.name;
        const QString refusal = "     INVALID DATABASE FORMAT: " + path + "\n\nTHE FILE IS DAMAGED AND HAS NOT BEEN OPENED (";
        // A reason must stand between the brackets: with none the prompt would be exactly one
        // character, the closing bracket, longer than the fixed text.
        EXPECT_TRUE(host.last().prompt.startsWith(refusal) && host.last().prompt.endsWith(")") &&
                    host.last().prompt.size() > refusal.size() + 1)
            << d.name << ": " << host.last().prompt.toStdString();
        EXPECT_EQ(host.last().title, "Zararo File Error");
        EXPECT_EQ(Result_Path, s2425("EDU1112024-2025.Rst")) << d.name;
        EXPECT_EQ(Course_Code, "EDU111") << d.name;
        EXPECT_EQ(readFile(path), before) << d.name << ": changed on disk";
        // The pattern, such as "PAGE.*", also finds a journal or a renamed copy beside the file,
        // hidden ones included. The damaged file under its old name must be the only match.
        EXPECT_EQ(QDir(inRoot("2024_2025")).entryList({QString(d.name).section('.', 0, 0) + ".*"}, QDir::Files | QDir::Hidden),
                  QStringList{QLatin1String(d.name)})
            << d.name;
        // A refused open leaves the window up, so it is closed before the next damaged file is
        // written.
        OpenFile::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OpenFileTest, OpeningAnUpperCaseExtensionRenamesTheFile)
{
    ASSERT_TRUE(writeResult(inRoot("Others.Rst/EDU111.RST")));
    ASSERT_TRUE(writeResult(inRoot("Others.Rst/LOW.rst"), Fixture_Course{.code = "LOW"}));
    OpenFile& w = showIn(inRoot("Others.Rst"));
    ASSERT_TRUE(pick(w, "EDU111.RST"));
    w.OppenFile_Click();
    EXPECT_EQ(Result_Path, inRoot("Others.Rst/EDU111.Rst"));
    EXPECT_TRUE(QFile::exists(Result_Path));
    // This holds only where file names are case-sensitive; elsewhere the old spelling would still
    // find the renamed file.
    EXPECT_FALSE(QFile::exists(inRoot("Others.Rst/EDU111.RST")));
    EXPECT_TRUE(Student::instance().windowTitle().endsWith("Others.Rst/EDU111.Rst"));

    OpenFile& again = showIn(inRoot("Others.Rst"));
    ASSERT_TRUE(pick(again, "LOW.rst"));
    again.OppenFile_Click();
    // A lower-case extension is left as it is, and the path keeps that spelling.
    EXPECT_EQ(Result_Path, inRoot("Others.Rst/LOW.rst"));
}

TEST_F(OpenFileTest, DeleteNeedsTheCodeOfTheFileItself)
{
    const QString edu = s2425("EDU1112024-2025.Rst");
    const QString gse = s2425("GSE1012024-2025.Rst");
    OpenFile& w = showIn(inRoot("2024_2025"));
    // The code shown last belongs to another file; only the deleted file's own code counts.
    ASSERT_TRUE(pick(w, "GSE1012024-2025.Rst"));
    ASSERT_TRUE(pick(w, "EDU1112024-2025.Rst"));
    // What the user answers and types, and the refusal expected. Without a typed text the code is
    // never asked for; without a reason no second box may appear.
    struct Refusal {
        int answer;
        const char* typed;
        const char* why;
    } refusals[] = {
        {vbNo, nullptr, nullptr},
        {vbYes, "edu111", "CAN'T DELETE RESULT, WRONG CODE:  edu111 NOT EQUAL TO:  EDU111"},
        {vbYes, "", "CAN'T DELETE RESULT, WRONG CODE:   NOT EQUAL TO:  EDU111"},
        {vbYes, "GSE101", "CAN'T DELETE RESULT, WRONG CODE:  GSE101 NOT EQUAL TO:  EDU111"},
    };
    for (const Refusal& r : refusals) {
        host.clear();
        host.answer(r.answer);
        // The typed reply is queued only for the cases that get as far as the question for the
        // code.
        if (r.typed)
            host.type(QLatin1String(r.typed));
        w.Del_Click();
        EXPECT_TRUE(QFile::exists(edu)) << (r.typed ? r.typed : "(not asked)");
        EXPECT_EQ(host.shown().first().prompt, "ARE YOU SURE YOU WANT TO DELETE COURSES: " + edu);
        if (r.why) {
            EXPECT_EQ(host.last().prompt, QLatin1String(r.why));
            EXPECT_EQ(host.last().title, "Can't Delete Course");
        } else {
            EXPECT_EQ(host.shown().size(), 1);
        }
    }

    host.clear();
    host.answer(vbYes);
    host.type("EDU111");
    w.Del_Click();
    EXPECT_FALSE(QFile::exists(edu));
    EXPECT_TRUE(QFile::exists(gse));
    // The list is filled again after the deletion and nothing is selected in it, hence the
    // disabled button below.
    EXPECT_EQ(shown(w.Lst3), QStringList({"ABC.Rst", "GSE1012024-2025.Rst", "EDU1112023-2024.Rst"}));
    EXPECT_FALSE(w.Del->isEnabled());
    ASSERT_EQ(host.shown().size(), 2);
    EXPECT_TRUE(host.shown()[1].input);
    EXPECT_EQ(host.shown()[1].prompt,
              "Type the course code to see that you are very very (double very) sure: (CASE SENSITIVE)");

    // A file without a code cannot be confirmed, so it is refused before any question.
    ASSERT_TRUE(writeResult(s2425("NOCODE.Rst"), {}, {}, 111, {1}));
    // The file was written after the list was filled, so it can be selected only once the list is
    // read again.
    w.Fill_Session_List();
    ASSERT_TRUE(pick(w, "NOCODE.Rst"));
    host.clear();
    w.Del_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "CAN'T DELETE RESULT, ITS COURSE CODE CANNOT BE READ:  " + s2425("NOCODE.Rst"));
    EXPECT_TRUE(QFile::exists(s2425("NOCODE.Rst")));
}

TEST_F(OpenFileTest, AResultWithABlankCodeIsDeletedOnlyWhenItsFileNameIsTyped)
{
    const QString blank = s2425("2024-2025.Rst");
    ASSERT_TRUE(writeResult(blank, Fixture_Course{.code = ""}, {"A1"}));
    OpenFile& w = showIn(inRoot("2024_2025"));
    ASSERT_TRUE(pick(w, "2024-2025.Rst"));
    const QString asked = "THIS RESULT HAS NO COURSE CODE. Type its file name, 2024-2025.Rst, to see that you are very "
                          "very (double very) sure: (CASE SENSITIVE)";
    // Cancel (the empty answer), a blank or a near miss never confirms it.
    for (const char* typed : {"", " ", "2024-2025.rst", "2024-2025"}) {
        host.clear();
        host.answer(vbYes);
        host.type(QLatin1String(typed));
        w.Del_Click();
        // Three boxes: the yes or no question, the request for the file name, and the refusal.
        ASSERT_EQ(host.shown().size(), 3) << typed;
        EXPECT_EQ(host.shown()[0].prompt, "ARE YOU SURE YOU WANT TO DELETE COURSES: " + blank);
        EXPECT_TRUE(host.shown()[1].input);
        EXPECT_EQ(host.shown()[1].prompt, asked);
        EXPECT_EQ(host.shown()[1].title, "Zararo Deletion");
        EXPECT_EQ(host.last().prompt,
                  "CAN'T DELETE RESULT, WRONG FILE NAME:  " + QLatin1String(typed) + " NOT EQUAL TO:  2024-2025.Rst");
        EXPECT_EQ(host.last().title, "Can't Delete Course");
        EXPECT_TRUE(QFile::exists(blank)) << typed;
    }
    host.clear();
    host.answer(vbYes);
    host.type("2024-2025.Rst");
    w.Del_Click();
    // Only the two questions: a deletion that succeeds is not announced.
    EXPECT_EQ(host.shown().size(), 2);
    EXPECT_FALSE(QFile::exists(blank));
    EXPECT_FALSE(shown(w.Lst3).contains("2024-2025.Rst"));
}

TEST_F(OpenFileTest, DeletingTheOpenResultClosesItOnlyWhenItGoes)
{
    const QString edu = s2425("EDU1112024-2025.Rst");
    OpenFile& w = showIn(inRoot("2024_2025"));
    ASSERT_TRUE(pick(w, "EDU1112024-2025.Rst"));
    w.OppenFile_Click();
    ASSERT_EQ(Result_Path, edu);

    // Opening closed the window, so it is shown again to delete the result that is now open.
    OpenFile& again = showIn(inRoot("2024_2025"));
    ASSERT_TRUE(pick(again, "EDU1112024-2025.Rst"));
    host.answer(vbYes);
    // The code with a blank in it does not match EDU111. The refused deletion must leave the
    // result open as well as on disk.
    host.type("EDU 111");
    again.Del_Click();
    EXPECT_EQ(Result_Path, edu);
    EXPECT_TRUE(QFile::exists(edu));

    host.answer(vbYes);
    host.type("EDU111");
    again.Del_Click();
    EXPECT_TRUE(Result_Path.isEmpty());
    EXPECT_FALSE(QFile::exists(edu));
    Student& s = Student::instance();
    EXPECT_EQ(s.windowTitle(), Main_Caption);
    // The main window's data source moves to the database in the settings folder, so it no longer
    // points at the deleted file.
    EXPECT_EQ(s.Adodc1->path(), folders::settingsFile("Unlock_DB.Dll"));
}

TEST_F(OpenFileTest, CopyIntoTheDefaultFolderAsksBeforeReplacing)
{
    const QString desk = folders::join(folders::desktop(), "EDU1122024-2025.Rst");
    ASSERT_TRUE(writeResult(desk, Fixture_Course{.code = "EDU112"}, {"D1", "D2"}));
    OpenFile& w = showIn(inRoot("2024_2025"));
    w.Desktop_Click();
    EXPECT_EQ(w.Dir1->Path(), folders::desktop());
    ASSERT_TRUE(pick(w, "EDU1122024-2025.Rst"));
    // The copy button is offered because the file lies on the desktop, outside its session folder.
    ASSERT_FALSE(w.COP->isHidden());

    // A file of that name has turned up in the session folder since the preview.
    const QString target = s2425("EDU1122024-2025.Rst");
    ASSERT_TRUE(writeResult(target, Fixture_Course{.code = "OTHER"}));
    const QByteArray other = readFile(target);
    w.COP_Click();
    // No reply was queued for this question, and that must not count as a yes: the file already
    // there stays byte for byte.
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().flags, vbYesNo + vbExclamation);
    EXPECT_EQ(readFile(target), other);
    EXPECT_EQ(w.Dir1->Path(), folders::desktop());

    host.answer(vbYes);
    w.COP_Click();
    EXPECT_EQ(readFile(target), readFile(desk));
    // After the copy the window moves to the target folder and selects the new file there. The
    // copy button goes, since that file is already in its place.
    EXPECT_EQ(w.Dir1->Path(), inRoot("2024_2025"));
    EXPECT_EQ(w.File1->FileName(), "EDU1122024-2025.Rst");
    EXPECT_EQ(w.Tc->text(), "EDU112");
    EXPECT_TRUE(w.COP->isHidden());
    EXPECT_TRUE(OpenFile::exists());

    // A file without a session goes to Others.Rst, made when missing.
    const QString abc = folders::join(folders::desktop(), "ABC.Rst");
    ASSERT_TRUE(writeResult(abc, Fixture_Course{.code = "ABC"}));
    w.Desktop_Click();
    ASSERT_TRUE(pick(w, "ABC.Rst"));
    w.COP_Click();
    // Nothing of that name was there, so the copy needed no answer; none was queued for it.
    EXPECT_TRUE(QFile::exists(inRoot("Others.Rst/ABC.Rst")));
    EXPECT_EQ(w.Dir1->Path(), inRoot("Others.Rst"));
}

// Adds an empty result as the open one, the target for the numbers. It is made the open result
// through the globals alone, without going through the window.
class CopyNumbersTest : public OpenFileTest {
protected:
    void SetUp() override
    {
        OpenFileTest::SetUp();
        target = s2425("EDU1132024-2025.Rst");
        ASSERT_TRUE(writeResult(target, Fixture_Course{.code = "EDU113"}));
        Result_Path = target;
        Course_Code = QStringLiteral("EDU113");
    }
    QString target;
};

TEST_F(CopyNumbersTest, CopiesTheNumbersInOrderAndCloses)
{
    OpenFile& w = showIn(inRoot("2024_2025"), 2);
    EXPECT_TRUE(w.copyLayout());
    EXPECT_TRUE(w.OppenFile->isHidden());
    EXPECT_TRUE(w.Del->isHidden());
    EXPECT_TRUE(w.Desktop->isHidden());
    EXPECT_FALSE(w.COPPY->isHidden());
    // The copy button takes the height of the open button it replaces.
    EXPECT_EQ(w.COPPY->y(), w.OppenFile->y());

    ASSERT_TRUE(pick(w, "EDU1112024-2025.Rst"));
    // Enter in the list opens nothing in this layout.
    w.Lst3_Enter();
    EXPECT_EQ(Result_Path, target);
    EXPECT_TRUE(w.COP->isHidden());
    w.COPPY_Click();
    // The numbers arrive sorted and counted from 1: the source was written with U/15/1234 before
    // ABC.
    EXPECT_EQ(studentRows(target), QStringList({"1:ABC", "2:U/15/1234"}));
    EXPECT_FALSE(OpenFile::exists());
    EXPECT_TRUE(Student::instance().isEnabled());
    // The copy ends with a recalculation, which finds these numbers malformed for an NCE
    // course; nothing else is reported.
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().title, "Invalid Score(s)/Number(s)");
}

TEST_F(CopyNumbersTest, RefusalsAndFailuresLeaveNoWindowBehind)
{
    OpenFile& w = showIn(inRoot("2024_2025"), 2);
    // Nothing picked: the window stays for another choice.
    w.COPPY_Click();
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, "Select a Zararo to Copy Numbers From !");
    EXPECT_EQ(host.last().title, "Invalid Copy Zararo");
    EXPECT_TRUE(OpenFile::exists());

    // A source without rows.
    ASSERT_TRUE(pick(w, "GSE1012024-2025.Rst"));
    w.COPPY_Click();
    // The box from the first refusal is still recorded, so the latest one is checked rather than
    // the count.
    EXPECT_EQ(host.last().prompt, "Error copying Numbers");
    EXPECT_EQ(host.last().title, "Copy Numbers");
    // Unlike a click with nothing picked, a failed copy closes the window and frees the main one.
    EXPECT_FALSE(OpenFile::exists());
    EXPECT_TRUE(Student::instance().isEnabled());
    EXPECT_TRUE(studentRows(target).isEmpty());

    // The open result gained rows after the window was shown.
    ASSERT_TRUE(writeResult(s2425("TWO.Rst"), {}, {"X1", "X2"}));
    OpenFile& again = showIn(inRoot("2024_2025"), 2);
    {
        // The row is added through a connection of its own, closed again before the click. The
        // target was empty when the window was shown, so the copy must count its rows at the click
        // itself.
        Database db;
        ASSERT_TRUE(db.open(target));
        ASSERT_TRUE(db.exec("insert into Result_data (sn, student_no) values (1, 'LATE')"));
    }
    ASSERT_TRUE(pick(again, "TWO.Rst"));
    again.COPPY_Click();
    EXPECT_EQ(host.last().prompt,
              "YOU CAN ONLY COPY NUMBERS TO AN EMPTY RESULT. THIS RESULT CONTAIN 1 Student Records, its NOT EMPTY");
    // The late row is alone in the target: neither X1 nor X2 was added before the refusal.
    EXPECT_EQ(studentRows(target), QStringList({"1:LATE"}));
    EXPECT_FALSE(OpenFile::exists());
}

}  // namespace

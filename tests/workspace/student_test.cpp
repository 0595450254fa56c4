#include "workspace/student.h"

#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "platform/ui/numberedtoolbar.h"
#include "platform/ui/panelstatusbar.h"
#include "platform/ui/sendkeys.h"
#include "platform/ui/twips.h"
#include "support/main_window.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "workspace/help.h"
#include "workspace/rules/mainmodule.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Thrown by the replaced end-of-process handlers. Ending the process never returns to its caller,
// and the exception keeps that true: no statement after the ending call runs, and EXPECT_THROW
// catches it in the test.
struct Ended {};

// An operating-system lock taken the way another instance would take it.
class OtherInstanceLock {
public:
    // An flock lock belongs to the open file description, not to the process. A second open of the
    // same file therefore competes with a lock this very process holds, which lets one test
    // program play both instances.
    explicit OtherInstanceLock(const QString& path)
    {
        // Some tests take the lock before the window has made its settings folder, and open with
        // O_CREAT makes the file but not its parent folders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0644);
        // LOCK_NB makes a taken lock fail at once instead of blocking the test. A file that could
        // not be opened also counts as not held.
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    // Closing the only descriptor gives the lock up. A temporary such as
    // OtherInstanceLock(lockFile()).held() thus probes the lock and lets go of it by the end of
    // the statement.
    ~OtherInstanceLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// Asked for anew on each call, because the settings folder lies in the temporary home and one test
// changes homes between its cases.
QString lockFile() { return folders::settingsFile(QStringLiteral("Result_Load.Dll")); }

// A small result file whose course code tells it apart; its bytes as written.
QByteArray resultAt(const QString& path, const char* code)
{
    // One student row is enough here. The bytes are read back after writing so that a moved file
    // can later be compared byte for byte, which shows both that the right file arrived and that
    // it was not rewritten.
    Fixture_Course c;
    c.code = QLatin1String(code);
    EXPECT_TRUE(writeResult(path, c, {"U/1"}));
    return readFile(path);
}

class StudentTest : public HomeTest {
protected:
    void TearDown() override
    {
        // The handler goes first: those set in the tests capture local variables by reference, and
        // these are gone by the time TearDown runs.
        setEndProcessHandler({});
        if (Student::exists())
            Student::unload();
        // Objects given to deleteLater are normally destroyed by a running event loop. No loop
        // runs here, so their deletion is forced; otherwise they would live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Student& student() { return Student::instance(); }
    ScriptedHost host;
};

}  // namespace

TEST_F(StudentTest, FirstActivationPreparesFoldersAndSortsLooseResults)
{
    // The three names cover both destinations. EDU1112024-2025 ends in a session and belongs in
    // 2024_2025; EDU111 and NOTES carry none and belong in Others.Rst.
    const QByteArray edu = resultAt(home.file("Zararo/EDU1112024-2025.Rst"), "EDU111");
    const QByteArray old = resultAt(home.file("Zararo/EDU111.Rst"), "OLD");
    const QByteArray notes = resultAt(home.file("Zararo/NOTES.Rst"), "NOTES");
    writeFile(home.file("Zararo/2023_2024/marks.xlsx"), "sheet");
    // An empty session folder is removed, while 2023_2024 stays because it holds a sheet. The two
    // .tmp files differ only in depth: the one directly in Zararo goes, the one inside a session
    // folder stays.
    QDir().mkpath(home.file("Zararo/2022_2023"));
    writeFile(home.file("Zararo/scratch.tmp"));
    writeFile(home.file("Zararo/2023_2024/inner.tmp"));

    Student& s = student();
    // The window is not shown and no events are run, so all the start-up work has to be finished
    // when this call returns.
    s.Form_Activate();

    EXPECT_EQ(s.First_Activation_Count, 1);
    EXPECT_TRUE(QFileInfo(folders::settingsDir()).isDir());
    EXPECT_TRUE(QFile::exists(folders::settingsFile("Settings.Dat")));
    EXPECT_EQ(readFile(home.file("Zararo/2024_2025/EDU1112024-2025.Rst")), edu);
    EXPECT_EQ(readFile(home.file("Zararo/Others.Rst/EDU111.Rst")), old);
    EXPECT_EQ(readFile(home.file("Zararo/Others.Rst/NOTES.Rst")), notes);
    EXPECT_TRUE(QDir(home.file("Zararo")).entryList({"*.Rst"}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.file("Zararo/2022_2023")));
    EXPECT_TRUE(QFile::exists(home.file("Zararo/2023_2024/marks.xlsx")));
    EXPECT_TRUE(QFile::exists(home.file("Zararo/2023_2024/inner.tmp")));
    EXPECT_FALSE(QFile::exists(home.file("Zararo/scratch.tmp")));
    EXPECT_EQ(Main_Caption, QStringLiteral("R E S U L T    V E R S I O N    2 0 23"));
    EXPECT_TRUE(s.isEnabled());
    EXPECT_TRUE(s.Arange_File->isHidden());
    EXPECT_TRUE(host.shown().isEmpty());

    // The lock is held for the rest of the run.
    EXPECT_FALSE(OtherInstanceLock(lockFile()).held());

    // Later activations do nothing.
    writeFile(home.file("Zararo/LATE2024-2025.Rst"));
    // A second sort would move this file to 2024_2025, so finding it in its old place proves that
    // the first-activation work ran once.
    s.Form_Activate();
    EXPECT_TRUE(QFile::exists(home.file("Zararo/LATE2024-2025.Rst")));
}

TEST_F(StudentTest, SettingsResetAtStartKeepsTheLockFileAndTheLock)
{
    // Settings.Dat is left out on purpose: its absence is what makes start-up empty the settings
    // folder.
    for (const char* f : {"Colo.Dll", "Repo_Tp.Dll", "LineHeight.Dll", "Rpt.Dll"})
        writeFile(folders::settingsFile(QLatin1String(f)), "x");

    student().Form_Activate();

    // The lock file must outlive the reset. If it were deleted, this instance would keep its lock
    // on a file without a name, and another instance could create a new Result_Load.Dll and lock
    // that one as well. Hidden files are listed too, so that no leftover escapes the comparison.
    const QStringList left = QDir(folders::settingsDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(left, QStringList({"Result_Load.Dll", "Settings.Dat"}));
    EXPECT_FALSE(OtherInstanceLock(lockFile()).held());
}

TEST_F(StudentTest, ASecondInstanceSaysSoEndsAndDeletesNothing)
{
    // Taken before the window starts and held to the end of the test, so the program meets the
    // lock at its first activation.
    OtherInstanceLock first(lockFile());
    ASSERT_TRUE(first.held());
    // A loose result that sorting would move, and work and settings files that a clean-up or reset
    // could delete. All have the same content, so one comparison finds any that was moved, removed
    // or rewritten.
    const QStringList files = {"Zararo/EDU1112024-2025.Rst", "Zararo/open.ldb", "Zararo/work.tmp",
                               ".Settings.Rst/Repo_Tp.Dll", ".Settings.Rst/report.tmp",
                               ".Settings.Rst/Unlock_DB.Dll"};
    for (const QString& f : files)
        writeFile(home.file(f), "first instance");
    // No Settings.Dat either: a reset would empty the settings folder.

    bool lockedAtEnd = true;
    // The lock is probed at the very moment of ending, before any unwinding. It must still be
    // taken then: the refused instance may not free the lock of the first one on its way out.
    setEndProcessHandler([&] {
        lockedAtEnd = !OtherInstanceLock(lockFile()).held();
        throw Ended{};
    });
    Student& s = student();
    EXPECT_THROW(s.Form_Activate(), Ended);

    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt,
              QStringLiteral("ANOTHER INSTANCE OF THIS PROGRAM IS CURRENTLY RUNNING ON THIS COMPUTER !!!"));
    EXPECT_EQ(host.last().title, QStringLiteral("Double Loading"));
    EXPECT_EQ(host.last().flags, vbOKOnly);
    EXPECT_TRUE(lockedAtEnd);
    for (const QString& f : files)
        EXPECT_EQ(readFile(home.file(f)), QByteArray("first instance")) << f.toStdString();
    EXPECT_FALSE(QFile::exists(folders::settingsFile("Settings.Dat")));
    // The count stays at 0 because the program ends before the activation is counted as done.
    EXPECT_EQ(s.First_Activation_Count, 0);
}

TEST_F(StudentTest, ALockThatCannotBeTakenForAnyOtherReasonNamesThePathAndTheReasonAndDeletesNothing)
{
    // Two ways to fail without another instance being there. In the first, the settings folder
    // cannot be made because a file has its name; in the second, the lock file cannot be opened
    // for writing because it is a folder, which the system reports as "Is a directory".
    struct Case {
        const char* what;
        bool settingsIsAFile;  // otherwise a folder stands where the lock file belongs
        const char* reason;    // part of the reason the message gives
    };
    const Case cases[] = {
        {"settings folder is a file", true, "in the way"},
        {"a folder stands where the lock file belongs", false, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome caseHome;
        // Worked out after caseHome exists, so that the obstacle is put into this case's home and
        // not into the fixture's.
        const QString named = c.settingsIsAFile ? folders::settingsDir() : lockFile();
        if (c.settingsIsAFile)
            writeFile(named, "a file");
        else
            QDir().mkpath(named);
        const QStringList files = {"Zararo/EDU1112024-2025.Rst", "Zararo/work.tmp", "Zararo/GONE.Rst-journal"};
        for (const QString& f : files)
            writeFile(caseHome.file(f), "left alone");
        // A host for each case starts with no messages, so the count of one below belongs to this
        // case alone.
        ScriptedHost caseHost;
        setEndProcessHandler([] { throw Ended{}; });
        EXPECT_THROW(student().Form_Activate(), Ended);

        ASSERT_EQ(caseHost.shown().size(), 1);
        // The user must not be told of a second instance when the cause is something else; the
        // path and the reason are checked next.
        EXPECT_NE(caseHost.last().title, QStringLiteral("Double Loading"));
        EXPECT_TRUE(caseHost.last().prompt.contains(named)) << caseHost.last().prompt.toStdString();
        EXPECT_TRUE(caseHost.last().prompt.contains(QLatin1String(c.reason))) << caseHost.last().prompt.toStdString();
        for (const QString& f : files)
            EXPECT_EQ(readFile(caseHome.file(f)), QByteArray("left alone")) << f.toStdString();
        // The next case needs a new window with its first activation still to come. It is unloaded
        // inside the loop, while this case's home and host still exist.
        Student::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(StudentTest, AFileThatCannotBeMovedIsSkippedAndTheRestSorted)
{
    // The first activation sorts as well, so it is got out of the way before the files are made.
    // What happens afterwards comes from the direct call alone.
    student().Form_Activate();
    const QByteArray blocked = resultAt(home.file("Zararo/AAA2024-2025.Rst"), "AAA");
    // A folder with the name of the target blocks the move, since a file cannot take the place of
    // a folder. AAA is meant to fail so that BBB shows the sorting goes on.
    QDir().mkpath(home.file("Zararo/2024_2025/AAA2024-2025.Rst"));
    const QByteArray free = resultAt(home.file("Zararo/BBB2024-2025.Rst"), "BBB");

    student().Arrange_Result_Folder();

    EXPECT_EQ(readFile(home.file("Zararo/AAA2024-2025.Rst")), blocked);
    EXPECT_EQ(readFile(home.file("Zararo/2024_2025/BBB2024-2025.Rst")), free);
    EXPECT_FALSE(QFile::exists(home.file("Zararo/BBB2024-2025.Rst")));
}

TEST_F(StudentTest, MenusAndToolBarStartAsDesigned)
{
    Student& s = student();
    struct Item {
        QAction* action;
        const char* caption;
        const char* shortcut;
    };
    const Item items[] = {
        {s.createnew, "Create New Zararo", "Ctrl+N"},   {s.open, "Open Existing Zararo", "Ctrl+O"},
        {s.Displayre, "Display Zararo", "Ctrl+D"},       {s.CloseRst, "Close Zararo", ""},
        {s.quiting, "Quit", "Ctrl+Q"},                   {s.score, "Enter Score(s)", "Ctrl+S"},
        {s.fillconts, "Add to Score(s)", "Ctrl+A"},      {s.rep, "CA / Exam", "Ctrl+R"},
        {s.editres, "Edit Zararo Info", ""},             {s.cpy, "Copy Numbers From Another Zararo", ""},
        {s.Back_UP, "Back Up Zararo", ""},               {s.Close_Result, "Close Zararo", ""},
        {s.Copy_Database, "Copy Zararo Database", ""},   {s.upld, "Upload Zararo Data", ""},
        {s.M_erg, "Merge Results", ""},                  {s.NCE_Ses, "Session for NCE", ""},
        {s.Save_Pic, "Save Background Pic", ""},         {s.DupDB, "Duplicate Zararo Database", ""},
        {s.DelStuds, "Delete Some Students", ""},        {s.ConvExcel, "Export Zararo Data To Excel", ""},
        {s.Copy_Excel, "Import Zararo Data From Excel", ""}, {s.CvtDB, "DNV", ""},
        {s.aboutauthor, "Author", ""},                   {s.ProgHelp, "Help", "Ctrl+H"},
    };
    for (const Item& i : items) {
        EXPECT_EQ(i.action->text(), QLatin1String(i.caption));
        // An empty text makes an empty key sequence, so these rows check that the command has no
        // shortcut at all.
        EXPECT_EQ(i.action->shortcut(), QKeySequence(QLatin1String(i.shortcut))) << i.caption;
    }
    EXPECT_FALSE(s.Close_Result->isVisible());

    QStringList titles;
    for (QAction* a : s.MenuBar->actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"  Zararo File  ", "  Scores  ", "   Reports", "Tools", "Degree Tools",
                                   "  About This Program  "}));
    EXPECT_FALSE(Student::menuEnabled(s.Processes));
    EXPECT_FALSE(s.Displayre->isEnabled());

    ASSERT_EQ(s.ToolBar1->count(), 25);
    // Indexed by tool bar item number, which starts at 1: entry 0 is unused and the even entries
    // stand for separators. Item 9 has no tip to compare and is checked by its name further down.
    const char* tips[18] = {nullptr, "   Create New Zararo   ", nullptr, "   Open Existing  Zararo   ", nullptr,
                            "   Add Score   ", nullptr, "   Display   ", nullptr, "", nullptr, "Close Zararo",
                            nullptr, "Copy Zararo Data", nullptr, "Upload Zararo Data File", nullptr, "   Quit   "};
    for (int n = 1; n <= 17; ++n) {
        QAction* a = s.ToolBar1->item(n);
        if (n % 2 == 0) {
            EXPECT_TRUE(a->isSeparator()) << n;
        } else {
            EXPECT_FALSE(a->icon().isNull()) << n;
            if (n != 9)
                EXPECT_EQ(a->toolTip(), QLatin1String(tips[n])) << n;
        }
    }
    for (int n = 18; n <= 25; ++n)
        EXPECT_TRUE(s.ToolBar1->item(n)->icon().isNull()) << n;
    EXPECT_EQ(s.ToolBar1->itemName(9), QStringLiteral("  Report  "));
    EXPECT_EQ(s.ToolBar1->itemName(25), QStringLiteral("      Color Scheme"));
    EXPECT_FALSE(s.ToolBar1->item(9)->isEnabled());

    EXPECT_EQ(s.Status1->panelCount(), 6);
    EXPECT_EQ(s.Status1->backColor(), QColor(0, 64, 64));
}

TEST_F(StudentTest, EnablesLocksAndUnlocksFiveControlsOnly)
{
    Student& s = student();
    // The order matters for reading the table: the first five are the controls Enables switches,
    // and the last two, tools and DT, must stay enabled throughout.
    auto state = [&s] {
        return QList<bool>{s.ToolBar1->isEnabled(),       Student::menuEnabled(s.Files),
                           Student::menuEnabled(s.Processes), Student::menuEnabled(s.repo),
                           Student::menuEnabled(s.aboutprog), Student::menuEnabled(s.tools),
                           Student::menuEnabled(s.DT)};
    };
    struct Step {
        int n;
        QList<bool> after;
    };
    // The steps run on one window, each from the state the last one left. So 2 is tried on locked
    // controls and must not open them, and -1 on open ones and must not lock them. The final 0
    // shows that locking works again after an unlock.
    const Step steps[] = {
        {0, {false, false, false, false, false, true, true}},
        {2, {false, false, false, false, false, true, true}},
        {1, {true, true, true, true, true, true, true}},
        {-1, {true, true, true, true, true, true, true}},
        {0, {false, false, false, false, false, true, true}},
    };
    for (const Step& st : steps) {
        s.Enables(st.n);
        EXPECT_EQ(state(), st.after) << "after Enables " << st.n;
    }
}

TEST_F(StudentTest, EnableResultMenusOpensScoresAndDisplay)
{
    Student& s = student();
    // Both start disabled, as the test of the starting menus shows, so finding them enabled is the
    // effect of this call.
    Enable_Result_Menus();
    EXPECT_TRUE(Student::menuEnabled(s.Processes));
    EXPECT_TRUE(s.Displayre->isEnabled());
}

TEST_F(StudentTest, CommandsThatNeedAResultStopWithTheirMessage)
{
    Student& s = student();
    struct Case {
        void (Student::*command)();
        const char* prompt;
        const char* title;
    };
    const Case cases[] = {
        {&Student::rep_Click, "    CANT CREATE REPORT FROM AN EMPTY RESULT DATA     ", "Empty Zararo"},
        {&Student::cpy_Click, "PLEASE CREATE OR OPEN A COURSE FILE", "Empty Course File"},
        {&Student::editres_Click, "PLEASE CREATE OR OPEN A COURSE FILE", "Empty Course File"},
    };
    // A path of blanks only must count as no open result, just like an empty one.
    Result_Path = QStringLiteral("   ");
    for (const Case& c : cases) {
        // Each command is judged by its own single message, so those of the command before are
        // dropped.
        host.clear();
        (s.*c.command)();
        ASSERT_EQ(host.shown().size(), 1) << c.prompt;
        EXPECT_EQ(host.last().prompt, QLatin1String(c.prompt));
        EXPECT_EQ(host.last().title, QLatin1String(c.title));
        EXPECT_EQ(host.last().flags, vbOKOnly);
    }
}

TEST_F(StudentTest, QuittingEndsTheProcessWithTheLockStillHeld)
{
    Student& s = student();
    // The activation takes the lock; without it there would be nothing to hold at the end.
    s.Form_Activate();
    struct Road {
        const char* what;
        std::function<void()> run;
    };
    const Road roads[] = {
        {"menu Quit", [&] { s.quiting->trigger(); }},
        {"tool bar item 17", [&] { s.ToolBar1_ButtonClick(17); }},
    };
    for (const Road& r : roads) {
        bool lockHeld = false;
        // Set again for each road because it captures lockHeld, which lives for one turn of the
        // loop only. Probing inside the handler shows that the lock is not given up before the
        // process ends.
        setEndProcessHandler([&] {
            lockHeld = !OtherInstanceLock(lockFile()).held();
            throw Ended{};
        });
        EXPECT_THROW(r.run(), Ended) << r.what;
        EXPECT_TRUE(lockHeld) << r.what;
    }
}

TEST_F(StudentTest, UploadButtonClosesFilesButKeepsTheLock)
{
    Student& s = student();
    s.Form_Activate();
    // The upload command closes the program's open files. The lock lasts only as long as its own
    // file stays open, so that one must be spared, or a second instance could start from then on.
    s.ToolBar1_ButtonClick(15);
    EXPECT_FALSE(OtherInstanceLock(lockFile()).held());
}

TEST_F(StudentTest, StatusColoursCycleInTheirFixedOrder)
{
    Student& s = student();
    // A known start makes the order exact. From 3 the next tick gives black, three other colours
    // follow, and the fifth tick is black again: a cycle of four.
    s.Status_Colour_Index = 3;
    QList<QColor> seen;
    for (int i = 0; i < 5; ++i) {
        s.TimerStatus_Timer();
        seen << s.Status1->backColor();
    }
    EXPECT_EQ(seen, (QList<QColor>{QColor(0, 0, 0), QColor(0, 64, 64), QColor(128, 64, 64), QColor(64, 64, 0),
                                   QColor(0, 0, 0)}));
    EXPECT_EQ(s.TimerStatus->interval(), 60000);
}

TEST_F(StudentTest, LogoLettersCircleOffTheGridAndChangeColourEvery70Ticks)
{
    Student& s = startedMainWindow();
    s.Timerlogo->stop();
    // The grid reaches to the middle of the letters' circle.
    const double gridRight = s.logoTw.left() + 800;
    twips::setGeometry(s.DataGrid1, 120, 120, gridRight - 120, 9000);
    s.DataGrid1->show();

    auto letterColour = [&s] { return s.Label1[1]->palette().color(QPalette::WindowText); };
    QList<QColor> colours;
    bool someShown = false;
    for (int tick = 0; tick < 2 * 360; ++tick) {
        s.Timerlogo_Timer();
        if (tick % 70 == 0)
            colours << letterColour();
        for (int i = 1; i <= 7; ++i) {
            if (s.Label1[i]->isHidden())
                continue;
            someShown = true;
            const double left = twips::left(s.Label1[i]);
            const double top = twips::top(s.Label1[i]);
            // One tick's step (about 40 twips) is all a letter may have moved since it was judged.
            EXPECT_GT(left, gridRight - 200 - 60) << "letter " << i << " over the grid at tick " << tick;
            EXPECT_LT(top, s.image1Tw.top() + 60) << "letter " << i << " below the banner at tick " << tick;
        }
        // The sliding frame stays under the banner.
        EXPECT_GE(twips::left(s.TAVRELO), s.image1Tw.left() - 16);
        EXPECT_LE(twips::left(s.TAVRELO) + twips::width(s.TAVRELO), s.image1Tw.right() + 16);
        for (int i = 1; i <= 7; ++i)
            ASSERT_TRUE(s.Letter_Angle[i] >= 1 && s.Letter_Angle[i] <= 360);
    }
    EXPECT_TRUE(someShown);
    const QColor red(192, 0, 0), grey(128, 128, 128), black(0, 0, 0);
    EXPECT_EQ(colours.mid(0, 6), (QList<QColor>{red, grey, black, red, grey, black}));

    // With the grid hidden every letter above the banner shows again.
    s.DataGrid1->hide();
    for (int tick = 0; tick < 360; ++tick)
        s.Timerlogo_Timer();
    int shown = 0;
    for (int i = 1; i <= 7; ++i)
        shown += s.Label1[i]->isHidden() ? 0 : 1;
    EXPECT_GT(shown, 0);
}

TEST_F(StudentTest, LeavingTheMaximisedStateReturnsToIt)
{
    Student& s = student();
    s.show();
    QCoreApplication::processEvents();
    s.setWindowState(Qt::WindowNoState);
    // The return to the maximised state need not be complete after a single pass of the event
    // loop, so several are allowed.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(s.windowState() & Qt::WindowMaximized);

    // Minimising also leaves the maximised state but is the exception: the window must stay down
    // and not spring back.
    s.setWindowState(Qt::WindowMinimized);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(s.windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(s.windowState() & Qt::WindowMaximized);
}

TEST_F(StudentTest, StartsHeadlessOnAnEmptyHome)
{
    // Makes sure that the folders and the settings file found at the end were made by start-up and
    // not by the fixture.
    ASSERT_TRUE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // Here the activation comes from the event loop after the window is shown, not from a direct
    // call. The time limit turns a missing activation into a failed check instead of an endless
    // wait.
    Student& s = Student::Show();
    QElapsedTimer clock;
    clock.start();
    while (s.First_Activation_Count == 0 && clock.elapsed() < 5000)
        Wait_Ms(20);

    EXPECT_EQ(s.First_Activation_Count, 1);
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(s.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(QFileInfo(home.file("Zararo")).isDir());
    EXPECT_TRUE(QFileInfo(home.file(".Settings.Rst")).isDir());
    EXPECT_TRUE(QFile::exists(home.file(".Settings.Rst/Settings.Dat")));
}

TEST_F(StudentTest, ShortcutsOfALockedMenuDoNothing)
{
    Student& s = Student::Show();
    while (s.First_Activation_Count == 0)
        Wait_Ms(20);
    // Key shortcuts are matched against the active window, so without this the first half could
    // pass simply because no key arrived.
    QApplication::setActiveWindow(&s);

    s.Enables(0);
    Send_Keys(QStringLiteral("^h"));
    Do_Events();
    EXPECT_FALSE(Help::exists());

    // The same key after unlocking is the counter-check: it shows that the lock stopped it before,
    // not the way it was sent.
    s.Enables(1);
    Send_Keys(QStringLiteral("^h"));
    Do_Events();
    EXPECT_TRUE(Help::exists());
    // The main window is disabled for as long as Help is open, and unloading Help has to enable it
    // again.
    EXPECT_FALSE(s.isEnabled());
    Help::unload();
    EXPECT_TRUE(s.isEnabled());
}

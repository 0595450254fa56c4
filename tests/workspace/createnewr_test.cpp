/*
 * Works the window for creating a result through its controls and checks the messages it shows,
 * the SQLite file it writes and the state of the main window afterwards. A test opens the window
 * from the main window's menu action, fills it from a Fields value, queues an answer on the
 * scripted host and clicks creater. Success moves Result_Path, the course globals and the main
 * window to the new file. Windows go away by deferred deletion, so tests send those posted events
 * before they ask whether the window still exists.
 */
#include "workspace/createnewr.h"

#include "platform/core/database.h"
#include "platform/core/events.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/recordset.h"
#include "platform/ui/numberedtoolbar.h"
#include "platform/ui/panelstatusbar.h"
#include "platform/ui/twips.h"
#include "support/keys.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/rules/newresult.h"
#include "workspace/student.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString inRoot(const QString& relative) { return folders::join(folders::zararoRoot(), relative); }

// The sqlite3 shell's answer to a statement on a file.
QString shell(const QString& file, const QString& sql)
{
    // A separate program reads the file, so these checks do not lean on the program's own database
    // code. A statement that fails gives an empty answer, as only standard output is returned; a
    // shell that cannot start or finish gives a text that no check expects.
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file, sql});
    if (!p.waitForFinished(10000))
        return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Every file under a folder with its size and time, hidden ones included.
QStringList listing(const QString& dir)
{
    // Sorted, as the iterator promises no order. Two equal lists mean that no entry came, went,
    // changed its size or got a new time, which is how a refused creation is shown to have touched
    // nothing.
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        out << QStringLiteral("%1 %2 %3").arg(fi.filePath()).arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

// A complete, valid form. Tests override just the fields they are about, and the defaults lead to
// the file that target() names.
struct Fields {
    QString code = QStringLiteral("edu 111");
    QString title = QStringLiteral("Foundations of Education");
    QString unit = QStringLiteral("3");
    // Which of the window's lists the level is picked from; null leaves the level alone.
    QComboBox* createnewr::*list = &createnewr::ComboNCE;
    int levelEntry = 2;  // "NCE 1"
    QString dept = QStringLiteral("school of education");
    // An index into SEM, 1 or 2; 0 clicks neither.
    int semester = 1;
    QString name = QStringLiteral("ada obi");
    QString phone = QStringLiteral("08030000000");
};

class CreateNewTest : public HomeTest {
protected:
    void SetUp() override
    {
        Main_Caption = QStringLiteral("R E S U L T    V E R S I O N    2 0 23");
        QDir().mkpath(folders::settingsDir());
        startedMainWindow();
    }
    // A test may have closed a window itself, so each is unloaded only if it exists. Sending the
    // deferred deletions here keeps them from running in the middle of the next test.
    void TearDown() override
    {
        if (createnewr::exists())
            createnewr::unload();
        if (Student::exists())
            Student::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Student& s() { return Student::instance(); }

    // Opens the window as the menu item does.
    createnewr& open()
    {
        // The reference returned is good until the window is unloaded and its deferred deletion
        // has run.
        s().createnew->trigger();
        EXPECT_TRUE(createnewr::exists());
        return createnewr::instance();
    }

    // Types into a box as the user does, then leaves it.
    static void type(createnewr& w, QLineEdit* box, const QString& text)
    {
        box->clear();
        box->insert(text);
        // The handlers are called directly, so the text is tidied even where the platform moves no
        // focus. The title and phone boxes get their text with no such step.
        if (box == w.ccode)
            w.ccode_LostFocus();
        else if (box == w.cunit)
            w.cunit_LostFocus();
        else if (box == w.Dept)
            w.Dept_LostFocus();
        else if (box == w.LectName)
            w.LectName_LostFocus();
    }
    static void fill(createnewr& w, const Fields& f = {})
    {
        type(w, w.ccode, f.code);
        type(w, w.ctitle, f.title);
        type(w, w.cunit, f.unit);
        if (f.list) {
            w.LVL->click();
            QComboBox* list = w.*(f.list);
            list->setCurrentIndex(f.levelEntry);
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user, so the signal is sent by hand.
            emit list->activated(f.levelEntry);
        }
        type(w, w.Dept, f.dept);
        if (f.semester)
            w.SEM[f.semester]->click();
        type(w, w.LectName, f.name);
        type(w, w.LectPhone, f.phone);
    }

    // Shows the window and makes it the active one, as the user finds it; false where the
    // platform cannot activate a window.
    static bool activate(createnewr& w)
    {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        Do_Events();
        if (QApplication::activeWindow() != &w)
            return false;
        w.Form_Activate();
        return true;
    }

    // The file name is the code in capitals without its blank, then the session with a dash: "edu
    // 111" and 2024/2025 give EDU1112024-2025.Rst, in the folder 2024_2025.
    QString target() const { return inRoot(QStringLiteral("2024_2025/EDU1112024-2025.Rst")); }

    ScriptedHost host;
};

TEST_F(CreateNewTest, OpensOnTheSession2024And2025WithTheMainWindowDisabled)
{
    createnewr& w = open();
    EXPECT_FALSE(s().isEnabled());
    QStringList sessions;
    for (int i = 0; i < w.Cmbyear->count(); ++i)
        sessions << w.Cmbyear->itemText(i);
    // The list grows with the calendar, so it is compared with the rule for today's year, while
    // 2024/2025 is expected as the chosen entry whatever the year.
    EXPECT_EQ(sessions, New_Result_Sessions(QDate::currentDate().year()));
    EXPECT_EQ(sessions.first(), QStringLiteral("2013/2014"));
    EXPECT_TRUE(sessions.contains(QStringLiteral("2025/2026")));
    EXPECT_TRUE(sessions.contains(QStringLiteral("%1/%2").arg(QDate::currentDate().year()).arg(QDate::currentDate().year() + 1)));
    EXPECT_EQ(w.Cmbyear->currentText(), QStringLiteral("2024/2025"));
    EXPECT_FALSE(w.SEM[1]->isChecked() || w.SEM[2]->isChecked());
    EXPECT_TRUE(w.FrameLV->isHidden());

    w.cancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(createnewr::exists());
    EXPECT_TRUE(s().isEnabled());
    // Cancelling leaves no trace, not even the session's folder.
    EXPECT_FALSE(QFileInfo::exists(inRoot("2024_2025")));
}

TEST_F(CreateNewTest, CreatesTheEmptyResultAndShowsItInPlaceOfTheOpenOne)
{
    // Another result is open and shown, with counts from its last recalculation.
    const QString earlier = inRoot("2023_2024/GSE1012023-2024.Rst");
    ASSERT_TRUE(writeResult(earlier, Fixture_Course{.code = "GSE101", .session = "2023/2024"}, {"A1", "A2"}));
    Result_Path = earlier;
    s().display_Result();
    ASSERT_FALSE(s().DataGrid1->isHidden());
    // Set by hand so that the empty box at the end proves that creating a result clears it.
    s().TA->setText("2");
    s().Textunit->setText("3");

    createnewr& w = open();
    fill(w);
    // Leaving the boxes has already tidied them: the code in capitals, the unit as a blank and its
    // digit, the names with capital initials.
    EXPECT_EQ(w.ccode->text(), QStringLiteral("EDU 111"));
    EXPECT_EQ(w.cunit->text(), QStringLiteral(" 3"));
    EXPECT_EQ(w.Level->text(), QStringLiteral("NCE 1"));
    EXPECT_EQ(w.Dept->text(), QStringLiteral("School Of Education"));
    EXPECT_EQ(w.LectName->text(), QStringLiteral("Ada Obi"));
    // The message box is answered while click() is still running, so the answer has to be queued
    // first.
    host.answer(vbYes);
    w.creater->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.last().prompt, QStringLiteral(" ARE YOU SURE THAT THESE INFORMATION ARE VERY CORRECT ??? "));
    EXPECT_EQ(host.last().title, QStringLiteral("Correct Course Info ???"));
    EXPECT_EQ(host.last().flags, vbYesNo);

    // The file, as the sqlite3 shell reads it.
    ASSERT_TRUE(QFile::exists(target()));
    // SQLite's own tables are filtered out, so these two names are the whole set the program made.
    EXPECT_EQ(shell(target(), "select group_concat(name, ',') from sqlite_master where type = 'table' and name not like "
                              "'sqlite%'"),
              QStringLiteral("Result_ID,Result_data"));
    // Columns read as name:type:notnull:default. sn:REAL:1:0 is a REAL column that takes no null
    // and starts at 0; the dash after rid means that it has no default.
    EXPECT_EQ(shell(target(), "select group_concat(name || ':' || type || ':' || \"notnull\" || ':' || "
                              "ifnull(dflt_value, '-'), ' ') from pragma_table_info('Result_data')"),
              QStringLiteral("sn:REAL:1:0 student_no:TEXT:1:' ' ca1:REAL:1:0 ca2:REAL:1:0 ca3:REAL:1:0 ca:REAL:1:0 "
                             "exam:REAL:1:0 total:REAL:1:0 grade:TEXT:1:' ' GP:REAL:1:0 remarks:TEXT:1:' ' "
                             "rid:INTEGER:0:-"));
    EXPECT_EQ(shell(target(), "select group_concat(name || ':' || type, ' ') from pragma_table_info('Result_ID')"),
              QStringLiteral("sn:REAL item:TEXT valu:TEXT"));
    EXPECT_EQ(shell(target(), "select count(*) from Result_data"), QStringLiteral("0"));
    // sn is stored as REAL, so the cast prints 111 and not 111.0. The brackets make the unit's
    // leading blank visible.
    EXPECT_EQ(shell(target(), "select group_concat(cast(sn as integer) || '|' || item || '|[' || valu || ']', char(10)) from Result_ID"),
              QStringLiteral("111|Course Code|[EDU 111]\n"
                             "222|Course Title|[Foundations of Education]\n"
                             "333|Course Unit|[ 3]\n"
                             "444|Year|[2024/2025]\n"
                             "555|Department|[School Of Education]\n"
                             "666|Level|[NCE 1]\n"
                             "777|Semester|[1st]\n"
                             "888|Lecturer Name|[Ada Obi]\n"
                             "999|Lecturer PhoneNo|[08030000000]"));
    // A number too long for its column is refused, not stored.
    shell(target(), "insert into Result_data (student_no) values ('1234567890123456789')");
    // The refused number has 19 digits; the next one, with 18, fits.
    EXPECT_EQ(shell(target(), "select count(*) from Result_data"), QStringLiteral("0"));
    shell(target(), "insert into Result_data (student_no) values ('123456789012345678')");
    // rid was not given and still came out as 1, the way SQLite numbers an integer primary key by
    // itself.
    EXPECT_EQ(shell(target(), "select count(*) || ' ' || rid from Result_data"), QStringLiteral("1 1"));
    shell(target(), "delete from Result_data");
    // Nothing else was left in the folder.
    EXPECT_EQ(QDir(inRoot("2024_2025")).entryList(QDir::Files | QDir::Hidden), QStringList({"EDU1112024-2025.Rst"}));

    // The new result is the open one, shown empty.
    EXPECT_FALSE(createnewr::exists());
    EXPECT_TRUE(s().isEnabled());
    // The globals, the status panels, the title and the grid's data source hold the same facts
    // separately, and each must have moved to the new file.
    EXPECT_EQ(Result_Path, target());
    EXPECT_EQ(Gen_File_Name, QStringLiteral("EDU1112024-2025.Rst"));
    EXPECT_EQ(Course_Code, QStringLiteral("EDU 111"));
    // The global holds the number 3, while the box and the file hold the text " 3".
    EXPECT_EQ(Course_Unit, 3);
    EXPECT_EQ(Course_Semester, QStringLiteral("1st"));
    EXPECT_EQ(s().Status1->panelText(1), QStringLiteral("EDU 111: Foundations of Education"));
    EXPECT_EQ(s().Status1->panelText(3), QStringLiteral("Dept: School Of Education"));
    EXPECT_EQ(s().Status1->panelText(4), QStringLiteral("Level: NCE 1"));
    EXPECT_EQ(s().Status1->panelText(5), QStringLiteral("Session: 2024/2025"));
    EXPECT_EQ(s().Status1->panelText(6), QStringLiteral("Sem: 1st"));
    EXPECT_EQ(s().windowTitle(), Main_Caption + QStringLiteral(" :       ") + target());
    EXPECT_TRUE(s().ToolBar1->item(9)->isEnabled());
    EXPECT_TRUE(Student::menuEnabled(s().Processes));
    EXPECT_TRUE(s().Displayre->isEnabled());
    EXPECT_EQ(s().Grid_Shown, 1);
    EXPECT_FALSE(s().Framedistri->isHidden());
    EXPECT_FALSE(s().DataGrid1->isHidden());
    EXPECT_EQ(s().Adodc1->path(), target());
    EXPECT_EQ(s().Adodc1->Recordset().RecordCount(), 0);
    EXPECT_EQ(s().TA->text(), QString());
    EXPECT_EQ(s().Nstud->text(), QStringLiteral("0"));
    EXPECT_EQ(s().Textunit->text(), QStringLiteral("3"));
}

TEST_F(CreateNewTest, ASecondCreateOfTheSameCodeAndSessionIsRefusedAndChangesNothing)
{
    createnewr& first = open();
    fill(first);
    host.answer(vbYes);
    first.creater->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QFile::exists(target()));
    const QStringList before = listing(folders::zararoRoot());
    const QByteArray bytes = readFile(target());

    host.clear();
    createnewr& w = open();
    // The code comes without its blank this time. "EDU111" and "edu 111" lead to the same file
    // name, and it is the file that makes a duplicate, whatever the title says.
    fill(w, Fields{.code = "EDU111", .title = "Another Title"});
    host.answer(vbYes);
    w.creater->click();
    // The question comes first and the refusal after it, so the duplicate is noticed once the user
    // has said yes.
    ASSERT_EQ(host.shown().size(), 2);
    EXPECT_EQ(host.last().prompt, QStringLiteral("    DATABASE ALREADY EXIST: ") + target() + QStringLiteral(" !!!      "));
    EXPECT_EQ(host.last().title, QStringLiteral("Duplicate Zararo File"));
    EXPECT_EQ(host.last().flags, vbOKOnly);
    EXPECT_TRUE(createnewr::exists());
    // The window stays open after the refusal, so the user can change the code and try again.
    EXPECT_FALSE(w.isUnloading());
    EXPECT_EQ(listing(folders::zararoRoot()), before);
    EXPECT_EQ(readFile(target()), bytes);
    EXPECT_EQ(Result_Path, target());
}

TEST_F(CreateNewTest, ACodeBeginningWithADotMakesAFileTheListsStillFind)
{
    createnewr& w = open();
    fill(w, Fields{.code = ".edu1"});
    host.answer(vbYes);
    w.creater->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString dotted = inRoot("2024_2025/.EDU12024-2025.Rst");
    ASSERT_EQ(Result_Path, dotted);
    EXPECT_TRUE(Is_Result_File(dotted));
    // A leading dot hides a file on this platform, and an ordinary listing would pass it over. The
    // program's own listing has to find it, or a result could be created and then not be offered
    // for opening.
    EXPECT_EQ(fileops::listFiles(inRoot("2024_2025"), "*.Rst"), QStringList({".EDU12024-2025.Rst"}));

    host.clear();
    createnewr& again = open();
    // The code is typed in capitals here and was in small letters before; both give the same file.
    fill(again, Fields{.code = ".EDU1"});
    host.answer(vbYes);
    again.creater->click();
    EXPECT_EQ(host.last().prompt, QStringLiteral("    DATABASE ALREADY EXIST: ") + dotted + QStringLiteral(" !!!      "));
}

TEST_F(CreateNewTest, ApostrophesBecomeBackticksExceptInThePhoneNumber)
{
    createnewr& w = open();
    fill(w, Fields{.title = "Teacher's Practice", .dept = "arts' education", .name = "o'neil ade", .phone = "0803'111"});
    host.answer(vbYes);
    w.creater->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QFile::exists(target()));
    // Rows read as number=value. A letter after the replaced mark stays small, as in the
    // lecturer's name, where only the first letters of the two words become capitals.
    EXPECT_EQ(headerRowTexts(target()),
              QStringList({"111=EDU 111", "222=Teacher`s Practice", "333= 3", "444=2024/2025", "555=Arts` Education",
                           "666=NCE 1", "777=1st", "888=O`neil Ade", "999=0803'111"}));
    // The globals carry the changed text as well, so file and memory agree.
    EXPECT_EQ(Course_Title, QStringLiteral("Teacher`s Practice"));
    EXPECT_EQ(Lecturer_Phone, QStringLiteral("0803'111"));
}

TEST_F(CreateNewTest, ChecksTheFieldsInTheirOrderAndStopsAtTheFirst)
{
    createnewr& w = open();
    // Each step puts one thing right on the same open window and names the message that should
    // come next. The steps build on one another, so their order is the order of the checks and a
    // row cannot be moved alone.
    struct Step {
        std::function<void()> mend;  // puts right what the previous message was about
        const char* prompt;
        const char* title;
        // Refusals carry vbCritical; the last step overrides it, as it expects the question and
        // not a refusal.
        int flags = vbCritical;
    };
    const Step steps[] = {
        {[] {}, "       ENTER COURSE CODE     ", "Invalid Entry"},
        {[&] { type(w, w.ccode, "EDU-111"); }, "  ILLEGAL CHARACTER IN COURSE CODE (ONLY A-Z OR 0-9 IS ALOWED) ",
         "Invalid Charavter in Course Code"},
        {[&] { type(w, w.ccode, "edu111"); }, "         ENTER COURSE TITLE       ", "Invalid Entry"},
        {[&] { type(w, w.ctitle, "Title"); }, "       ENTER VALID COURSE UNIT (1-9)    ", "Invalid Entry"},
        {[&] { type(w, w.cunit, "2"); }, "    ENTER SEMESTER    ", "Invalid Entry"},
        {[&] { w.SEM[2]->click(); }, "    ENTER DEPARTMENT    ", "Invalid Entry"},
        {[&] { type(w, w.Dept, "Arts"); }, "    ENTER LEVEL    ", "Invalid Entry"},
        {[&] {
             w.LVL->click();
             // Entry 6 of this list is PGDE, which the level box must show after the loop.
             w.ComboVAN->setCurrentIndex(6);
             emit w.ComboVAN->activated(6);
         },
         "    WHAT IS YOUR NAME    ", "Invalid Entry"},
        {[&] { type(w, w.LectName, "Bola"); }, "ENTER YOUR PHONE NO: WE MAY NEED TO CONTACT YOU ! ", "Invalid Entry"},
        {[&] { type(w, w.LectPhone, "0809"); }, " ARE YOU SURE THAT THESE INFORMATION ARE VERY CORRECT ??? ",
         "Correct Course Info ???", vbYesNo},
    };
    for (const Step& step : steps) {
        step.mend();
        host.clear();
        w.creater->click();
        // Exactly one message per click, although several fields are still empty in the early
        // steps: checking stops at the first fault.
        ASSERT_EQ(host.shown().size(), 1) << step.prompt;
        EXPECT_EQ(host.last().prompt, QLatin1String(step.prompt));
        EXPECT_EQ(host.last().title, QLatin1String(step.title));
        EXPECT_EQ(host.last().flags, step.flags);
        EXPECT_TRUE(createnewr::exists());
    }
    EXPECT_EQ(w.Level->text(), QStringLiteral("PGDE"));
    // Answering No creates nothing and leaves the window open.
    EXPECT_FALSE(QFileInfo::exists(inRoot("2024_2025")));
    EXPECT_TRUE(w.creater->isEnabled());
    EXPECT_TRUE(Result_Path.isEmpty());
}

TEST_F(CreateNewTest, RefusesOutOfRangeUnitsAndBlankLevelsAndTakesDotsInCodes)
{
    // unitShown is what the unit box holds once it has been left, and prompt the one message that
    // follows. Nothing and "x9" both count as 0, and 10 stays 10, so all of them fall outside 1 to
    // 9. A dot or an underscore in a code passes; a plus sign does not.
    struct Case {
        Fields form;
        const char* unitShown;
        const char* prompt;  // nullptr: passes to the confirmation
    } cases[] = {
        {Fields{.unit = "0"}, " 0", "       ENTER VALID COURSE UNIT (1-9)    "},
        // The box takes two characters from the keyboard; the text it is given back stays whole.
        {Fields{.unit = "10"}, " 10", "       ENTER VALID COURSE UNIT (1-9)    "},
        {Fields{.unit = ""}, " 0", "       ENTER VALID COURSE UNIT (1-9)    "},
        {Fields{.unit = "x9"}, " 0", "       ENTER VALID COURSE UNIT (1-9)    "},
        {Fields{.unit = "9"}, " 9", nullptr},
        {Fields{.levelEntry = 0}, " 3", "    ENTER LEVEL    "},
        {Fields{.list = nullptr}, " 3", "    ENTER LEVEL    "},
        {Fields{.code = "edu_1.1"}, " 3", nullptr},
        {Fields{.code = ".edu1"}, " 3", nullptr},
        {Fields{.code = "EDU 1+1"}, " 3", "  ILLEGAL CHARACTER IN COURSE CODE (ONLY A-Z OR 0-9 IS ALOWED) "},
    };
    for (const Case& c : cases) {
        createnewr& w = open();
        fill(w, c.form);
        EXPECT_EQ(w.cunit->text(), QLatin1String(c.unitShown)) << c.form.unit.toStdString();
        host.clear();
        // No is queued for the rows that reach the question as well, so they create nothing and
        // the window is still there to be cancelled.
        host.answer(vbNo);
        w.creater->click();
        ASSERT_EQ(host.shown().size(), 1);
        const QString expected =
            c.prompt ? QLatin1String(c.prompt) : QStringLiteral(" ARE YOU SURE THAT THESE INFORMATION ARE VERY CORRECT ??? ");
        EXPECT_EQ(host.last().prompt, expected) << c.form.code.toStdString() << " " << c.form.unit.toStdString();
        w.cancel->click();
        // Without this the next row's open() could meet the old window, which is still waiting to
        // be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CreateNewTest, TheUnitBoxTakesOnlyOneDigitFromOneToNineFromTheKeyboard)
{
    // Keys are taken or dropped one by one, not as a whole text: "-5" loses the sign and keeps the
    // 5, while "10" keeps the 1 and loses the 0, since the box then already has its digit.
    struct Case {
        const char* start;  // the box's text before the keys (cursor at its end)
        const char* keys;
        const char* shown;
    } cases[] = {
        {"", "-5", "5"},     // no sign
        {"", "0", ""},       // no 0
        {"", "10", "1"},     // one digit only
        {"", "x9.", "9"},    // no letters or points
        {" 3", "4", " 3"},   // the box's own form of a unit, full
        {"", " 7", " 7"},
    };
    createnewr& w = open();
    for (const Case& c : cases) {
        // setText puts in forms that the keys alone would not give, such as a full " 3", and
        // leaves the cursor at the end.
        w.cunit->setText(QLatin1String(c.start));
        typeKeys(w.cunit, QLatin1String(c.keys));
        EXPECT_EQ(w.cunit->text(), QLatin1String(c.shown)) << c.start << "+" << c.keys;
    }
    // A unit selected whole is typed over.
    w.cunit->setText(QStringLiteral(" 3"));
    // Selected text does not count towards the one digit, since the new key replaces it. The
    // result has no leading blank yet, as the box has not been left.
    w.cunit->selectAll();
    typeKeys(w.cunit, QStringLiteral("8"));
    EXPECT_EQ(w.cunit->text(), QStringLiteral("8"));
}

TEST_F(CreateNewTest, LevelPickerPutsBackTheLevelOnClose)
{
    createnewr& w = open();
    w.show();
    w.LVL->click();
    EXPECT_FALSE(w.FrameLV->isHidden());
    // The three lists open on their blank entry, so an earlier choice does not look like the
    // present one.
    for (QComboBox* list : {w.ComboNCE, w.ComboDEG, w.ComboVAN})
        EXPECT_EQ(list->currentText(), QStringLiteral("    "));
    w.ComboDEG->setCurrentIndex(3);
    emit w.ComboDEG->activated(3);
    // Entry 3 of this list is 300. The activated signal both takes over the level and closes the
    // picker.
    EXPECT_EQ(w.Level->text(), QStringLiteral("300"));
    EXPECT_TRUE(w.FrameLV->isHidden());

    // Choosing from code runs nothing; " Close" puts back what was shown.
    w.LVL->click();
    w.ComboNCE->setCurrentIndex(1);
    EXPECT_EQ(w.Level->text(), QStringLiteral("300"));
    w.LevelClose->click();
    EXPECT_EQ(w.Level->text(), QStringLiteral("300"));
    EXPECT_TRUE(w.FrameLV->isHidden());

    // The blank entry leaves a level of four blanks.
    w.LVL->click();
    // Four blanks are not an empty box, yet creater refuses them with the same message as a level
    // never chosen.
    emit w.ComboVAN->activated(0);
    EXPECT_EQ(w.Level->text(), QStringLiteral("    "));

    // An empty level box opens the picker when it gets the focus.
    w.Level->clear();
    // Called directly, so this part needs no active window.
    w.Level_GotFocus();
    EXPECT_FALSE(w.FrameLV->isHidden());
    w.FrameLV_LostFocus();
    EXPECT_TRUE(w.FrameLV->isHidden());
    w.Level->setText("NCE 2");
    w.Level_GotFocus();
    EXPECT_TRUE(w.FrameLV->isHidden());
}

TEST_F(CreateNewTest, TheLevelPickerGivesWayToTheControlsItCovers)
{
    createnewr& w = open();
    if (!activate(w))
        GTEST_SKIP() << "the window could not be made active here";
    // Leaves level, department and semester unset, so that whatever they hold later comes from the
    // clicks and keys below.
    fill(w, Fields{.list = nullptr, .dept = "", .semester = 0});
    // Clicks and keys as the window system delivers them, to whatever lies at the place.
    const auto clickAt = [&](const QPoint& inWindow) {
        // The click goes to the window and not to a widget, so Qt decides what it hits and an open
        // picker can be in the way, as it is for a user.
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, inWindow);
        Do_Events();
    };
    const auto centreOf = [&](QWidget* c) { return c->mapTo(&w, c->rect().center()); };
    // Works only while the level box is empty, since a box that holds a level does not open the
    // picker when it gets the focus.
    const auto openByClick = [&] {
        clickAt(centreOf(w.Level));
        ASSERT_FALSE(w.FrameLV->isHidden());
        ASSERT_EQ(QApplication::focusWidget(), w.Level);
    };

    // A click where the picker covers the first semester checks it.
    openByClick();
    // Makes sure the semester button does lie under the picker; otherwise the click would prove
    // nothing about covered controls.
    ASSERT_TRUE(w.FrameLV->geometry().contains(centreOf(w.SEM[1])));
    clickAt(centreOf(w.SEM[1]));
    EXPECT_TRUE(w.FrameLV->isHidden());
    EXPECT_TRUE(w.SEM[1]->isChecked());
    EXPECT_EQ(w.Level->text(), QString());

    // A click on the picker's ground with nothing beneath leaves it open.
    openByClick();
    // The place is given in twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips,
    // which would make this 500 by 310.
    clickAt(QPoint(twips::toPxX(7500), twips::toPxY(4650)));
    EXPECT_FALSE(w.FrameLV->isHidden());

    // Moving on with the keyboard: the picker gives way and the department shows what is typed.
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
    Do_Events();
    EXPECT_EQ(QApplication::focusWidget(), w.Dept);
    EXPECT_TRUE(w.FrameLV->isHidden());
    QTest::keyClicks(QApplication::focusWidget(), "school of arts");
    // Still in small letters: the capitals come when the box is left, and it has the focus here.
    EXPECT_EQ(w.Dept->text(), QStringLiteral("school of arts"));

    // Opened from its button while a covered box has the focus, the picker takes the focus to
    // the level box, and that box never the keys.
    clickAt(centreOf(w.LectName));
    ASSERT_EQ(QApplication::focusWidget(), w.LectName);
    const QString name = w.LectName->text();
    w.LVL->click();
    EXPECT_EQ(QApplication::focusWidget(), w.Level);
    QTest::keyClicks(QApplication::focusWidget(), "xyz");
    EXPECT_EQ(w.LectName->text(), name);
    // The level box has the focus and yet stays empty, so typed letters do not become a level; it
    // is filled from the lists.
    EXPECT_EQ(w.Level->text(), QString());

    // Choosing from a list brings the focus back to the level box.
    w.ComboDEG->setFocus();
    w.ComboDEG->setCurrentIndex(2);
    emit w.ComboDEG->activated(2);
    EXPECT_TRUE(w.FrameLV->isHidden());
    EXPECT_EQ(w.Level->text(), QStringLiteral("200"));
    EXPECT_EQ(QApplication::focusWidget(), w.Level);

    // Nothing is refused: the clicked semester counts.
    w.creater->click();
    // fill chose no semester, so getting as far as the question proves that the click through the
    // picker set one.
    ASSERT_FALSE(host.shown().isEmpty());
    EXPECT_EQ(host.last().title, QStringLiteral("Correct Course Info ???"));
}

TEST_F(CreateNewTest, ACreationThatFailsLeavesNoResultOpenAndNothingBehind)
{
    const QString earlier = inRoot("2023_2024/GSE1012023-2024.Rst");
    ASSERT_TRUE(writeResult(earlier, Fixture_Course{.code = "GSE101", .session = "2023/2024"}, {"A1", "A2"}));
    Result_Path = earlier;
    // Puts the main window in the state of an open result, so that the disabled menu at the end is
    // the work of the failed creation.
    Enable_Result_Menus();
    s().display_Result();
    s().Status1->setPanelText(1, "GSE101: General Studies");
    const QByteArray earlierBytes = readFile(earlier);

    // A session folder where no file can be made, even by the superuser.
    ASSERT_TRUE(QDir().mkpath(folders::zararoRoot()));
    // The session's folder thus exists as a link to /proc, which takes no new files, so it is
    // making the file that fails.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), inRoot("2024_2025")));

    createnewr& w = open();
    fill(w);
    host.answer(vbYes);
    w.creater->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The question, then the error with the path, then the main window's notice that no result is
    // open.
    ASSERT_EQ(host.shown().size(), 3);
    EXPECT_EQ(host.shown()[1].prompt, QStringLiteral("File Creation Error: ") + target() + QStringLiteral("  !!!"));
    EXPECT_EQ(host.shown()[1].title, QStringLiteral("Error"));
    EXPECT_EQ(host.shown()[1].flags, vbOKOnly);
    EXPECT_EQ(host.shown()[2].prompt, QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE !!!"));
    EXPECT_EQ(host.shown()[2].title, QStringLiteral("Empty Zararo"));

    EXPECT_FALSE(createnewr::exists());
    EXPECT_TRUE(s().isEnabled());
    // The path is emptied, not set back to the earlier result, so the program goes on as it does
    // with nothing opened.
    EXPECT_TRUE(Result_Path.isEmpty());
    // The earlier result is neither shown nor held, and nothing invites work on it.
    EXPECT_TRUE(s().DataGrid1->isHidden());
    EXPECT_TRUE(s().Framedistri->isHidden());
    EXPECT_TRUE(s().Fnd->isHidden());
    EXPECT_EQ(s().Grid_Shown, 0);
    // The data source must have let go of the earlier file too; a hidden grid alone could still
    // hold it.
    EXPECT_NE(s().Adodc1->path(), earlier);
    EXPECT_FALSE(Student::menuEnabled(s().Processes));
    EXPECT_EQ(s().Status1->panelText(1), QString());
    EXPECT_EQ(s().windowTitle(), Main_Caption);
    EXPECT_EQ(readFile(earlier), earlierBytes);

    // Nothing half-made stands in the way of the next try.
    ASSERT_TRUE(QFile::remove(inRoot("2024_2025")));
    host.clear();
    createnewr& again = open();
    fill(again);
    host.answer(vbYes);
    again.creater->click();
    // The question is the one message this time. A half-made file from the first try would have
    // brought the duplicate refusal after it.
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(Result_Path, target());
    EXPECT_EQ(s().Adodc1->path(), target());
}

TEST_F(CreateNewTest, LeavingABoxTidiesItsText)
{
    createnewr& w = open();
    if (!activate(w))
        GTEST_SKIP() << "the window could not be made active here";
    EXPECT_EQ(QApplication::focusWidget(), w.ccode);
    w.ccode->insert("  edu 111 ");
    // Here the focus really moves from box to box, so this shows that the tidying handlers are
    // connected, where other tests call them directly.
    w.cunit->setFocus();
    EXPECT_EQ(w.ccode->text(), QStringLiteral("EDU 111"));
    w.cunit->insert("4");
    w.Dept->setFocus();
    EXPECT_EQ(w.cunit->text(), QStringLiteral(" 4"));
    w.Dept->insert("the arts");
    w.LectName->setFocus();
    EXPECT_EQ(w.Dept->text(), QStringLiteral("The Arts"));
    w.LectName->insert("   ");
    w.LectPhone->setFocus();
    // Blanks alone are trimmed to nothing, so such a name counts as not given.
    EXPECT_EQ(w.LectName->text(), QString());

    // A refusal puts the focus in the box it is about.
    w.ctitle->clear();
    // The code is already valid, so the empty title is the first fault found, though the
    // lecturer's name is missing too.
    w.creater->click();
    EXPECT_EQ(host.last().prompt, QStringLiteral("         ENTER COURSE TITLE       "));
    EXPECT_EQ(QApplication::focusWidget(), w.ctitle);
}

}  // namespace

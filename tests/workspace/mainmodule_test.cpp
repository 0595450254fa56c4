/*
 * Checks the shared helpers by calling them directly: the text and number helpers against tables
 * of inputs and expected results, the file procedures against files in a temporary home. The
 * helpers in the tables need no files. The SharedProcedures tests work through the settings
 * folder, which each of them makes itself before the step that depends on it. State passes between
 * calls through Conn_String, the instance lock and the files on disk, so the order of the calls
 * inside a test matters.
 */
#include "workspace/rules/mainmodule.h"

#include "platform/core/database.h"
#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "platform/core/openfiles.h"

#include "support/scripted_host.h"
#include "support/temp_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <sys/file.h>

#include <gtest/gtest.h>

namespace {

TEST(ProperCase, WordsStartAfterBlanksAndFullStops)
{
    // Blanks at the ends go, those inside stay, and letters after the first are lowered. A tab,
    // hyphen or apostrophe starts no word: "o'neil" becomes "O'neil", not "O'Neil".
    const std::pair<const char*, const char*> cases[] = {
        {"EDU 112", "Edu 112"},       {"  home-econ  ", "Home-econ"}, {"", ""},
        {"dr.  a.b. o'neil", "Dr.  A.B. O'neil"}, {"   ", ""},       {"tab\tsep", "Tab\tsep"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Proper_Case(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(TwoDigits, CountsAsTheSheetsPrintThem)
{
    // From 10 up the text gets a leading blank instead of a zero, so 10 gives three characters.
    // Negative counts print as zero.
    const std::pair<double, const char*> cases[] = {{0, "00"}, {-3, "00"}, {1, "01"}, {7, "07"},
                                                   {9, "09"}, {10, " 10"}, {125, " 125"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Two_Digits(in), QString::fromLatin1(out)) << in;
}

TEST(SemesterName, OnlyFirstInAnyCaseIsFirst)
{
    // The text is compared untrimmed: "1st " with a blank at its end already counts as the second
    // semester, as does an empty one.
    const std::pair<const char*, const char*> cases[] = {
        {"1st", "First"}, {"1ST", "First"}, {"2nd", "Second"}, {"", "Second"}, {"1st ", "Second"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Semester_Name(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(ValidCourseCode, CapitalsDigitsPointAndUnderscoreOnly)
{
    // Empty and blank codes pass, so a caller that needs a code must check for that itself.
    const std::pair<const char*, bool> cases[] = {
        {"EDU 112", true}, {"COM_112.A", true}, {"   ", true},     {"", true},
        {"edu112", false}, {"COM*112", false},  {"COM-112", false}, {"COM/1", false},
        {".EDU1", true},
    };
    for (const auto& [in, ok] : cases)
        EXPECT_EQ(Valid_Course_Code(QString::fromLatin1(in)), ok) << in;
    // A capital outside A to Z is refused too. It stands apart from the table because fromLatin1
    // would split its UTF-8 bytes into two characters.
    EXPECT_FALSE(Valid_Course_Code(QStringLiteral("ÉDU1")));
}

TEST(RemoveSpaces, OnlyBlanksGo)
{
    EXPECT_EQ(Remove_Spaces(QStringLiteral(" a b\tc ")), QStringLiteral("ab\tc"));
}

TEST(WaitMs, KeepsTimersRunningWhileItWaits)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(2);
    QElapsedTimer clock;
    clock.start();
    Wait_Ms(40);
    EXPECT_GE(clock.elapsed(), 39);
    // A 2 ms timer could fire about 20 times in 40 ms. Asking for more than 3 leaves room for a
    // loaded machine, yet fails if the wait blocks the event loop.
    EXPECT_GT(ticks, 3);
}

using SharedProcedures = HomeTest;

TEST_F(SharedProcedures, UnlockDatabaseIsRebuiltEmpty)
{
    Create_Unlock_DB();  // no settings folder yet: nothing happens, nothing is said
    EXPECT_FALSE(QFile::exists(folders::settingsFile(QStringLiteral("Unlock_DB.Dll"))));

    QDir().mkpath(folders::settingsDir());
    Create_Unlock_DB();
    // The second call meets the file the first one made and must replace it without failing.
    Create_Unlock_DB();
    Database db;
    ASSERT_TRUE(db.open(Conn_String));
    EXPECT_TRUE(db.hasTable(QStringLiteral("Result_ID")));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Result_ID")).toInt(), 0);
    // SQLite does not enforce the length in varchar(n), so a number of 21 characters is refused
    // only if the table carries a rule of its own.
    EXPECT_FALSE(db.exec(QStringLiteral("insert into Result_ID (student_no) values (?)"), {QString(21, u'1')}));
}

TEST_F(SharedProcedures, CompactionKeepsTheRowsAndFailsSafely)
{
    QDir().mkpath(folders::settingsDir());
    const QString path = home.file(QStringLiteral("A.Rst"));
    {
        ASSERT_TRUE(Database::create(path));
        Database db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec(QStringLiteral("create table Result_ID (sn number, item varchar(20), valu varchar(70))")));
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_ID values (?, 'x', ?)"), {i, QString(60, u'v')}));
        // Rows 0 to 4 stay, which gives the count of 5 below. SQLite keeps the freed pages in the
        // file, so there is something for the compaction to give back.
        ASSERT_TRUE(db.exec(QStringLiteral("delete from Result_ID where sn > 4")));
    }
    const qint64 before = QFileInfo(path).size();
    QString why;
    ASSERT_TRUE(Compact_Result(path, &why)) << why.toStdString();
    EXPECT_LT(QFileInfo(path).size(), before);
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Result_ID")).toInt(), 5);
    }

    // A file that is not a database is reported and stays as it was.
    const QString junk = home.file(QStringLiteral("B.Rst"));
    writeFile(junk, "not a database");
    EXPECT_FALSE(Compact_Result(junk, &why));
    EXPECT_EQ(readFile(junk), QByteArray("not a database"));

    // When the compacted copy cannot be written, the result stays as it was.
    const QByteArray original = readFile(path);
    // A folder that is not empty takes the name of the compacted copy, so no file can be opened
    // there and a plain remove cannot clear it.
    QDir().mkpath(folders::settingsFile(QStringLiteral("TAVRELO.CMP/held")));
    EXPECT_FALSE(Compact_Result(path, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readFile(path), original);
}

TEST_F(SharedProcedures, SecondInstanceGetsNoLockAndIsLeftToTheWindowToTell)
{
    QDir().mkpath(folders::settingsDir());
    const QString lockPath = folders::settingsFile(QStringLiteral("Result_Load.Dll"));
    // The first instance: hold the lock through our own descriptor.
    QFile first(lockPath);
    ASSERT_TRUE(first.open(QIODevice::ReadWrite));
    // flock locks belong to the open file, not to the process, so a second open in this same
    // process is refused just as another instance would be.
    ASSERT_EQ(::flock(first.handle(), LOCK_EX | LOCK_NB), 0);

    ScriptedHost host;
    const Instance_Check check = Check_Double_Loading();
    EXPECT_EQ(check.lock, Instance_Lock::Held_Elsewhere);
    EXPECT_EQ(check.lockPath, lockPath);
    EXPECT_TRUE(check.folderUsable);
    EXPECT_TRUE(host.shown().isEmpty());
    EXPECT_TRUE(QFile::exists(lockPath));
    EXPECT_FALSE(Instance_Lock_Held());
}

TEST_F(SharedProcedures, LockIsKeptWhenEveryFileIsClosed)
{
    QDir().mkpath(folders::settingsDir());
    EXPECT_EQ(Check_Double_Loading().lock, Instance_Lock::Taken);
    EXPECT_TRUE(Instance_Lock_Held());
    Close_All_Files();
    QFile other(folders::settingsFile(QStringLiteral("Result_Load.Dll")));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    // With LOCK_NB a held lock makes flock fail at once instead of waiting, so a result other than
    // 0 means the lock outlived Close_All_Files.
    EXPECT_NE(::flock(other.handle(), LOCK_EX | LOCK_NB), 0);
}

}  // namespace

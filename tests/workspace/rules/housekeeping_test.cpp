/*
 * Runs the rules that keep the program's folders in order and checks what they leave on disk:
 * loose results sorted into session folders, journals rolled back or removed, leftovers and empty
 * folders cleared, settings reset, the colour scheme stored. Most cases build on ArrangeTest,
 * which makes the program folders first; a case then plants files, calls the rule and looks at
 * names, bytes and times. Files that must go and files that must stay are planted side by side, so
 * a rule that takes too much fails as surely as one that takes too little.
 */
#include "workspace/rules/housekeeping.h"

#include "platform/core/folders.h"
#include "platform/core/resultfiles.h"
#include "support/result_fixture.h"
#include "support/temp_home.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A failed ASSERT returns from this helper only: the calling test records the failure and runs on.
void setModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    // ReadWrite leaves the contents alone, where WriteOnly by itself would empty the file;
    // setFileTime needs the file open.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Hidden files are listed too, so a forgotten dot file spoils an expected list. Folders are left
// out, and a folder that does not exist gives an empty list.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST(SessionFolderFromFileName, FollowsTheNameRule)
{
    struct Case {
        const char* name;
        const char* folder;
    };
    // The last 13 characters hold the session and the ending: "EDU1112024-2025.Rst" yields
    // "2024-2025.Rst", hence 2024_2025. In "EDU1112024 -2025.Rst" the blank pushes the first 2
    // out, leaving "024 -2025.Rst", which does not start with "20", so the file goes to
    // Others.Rst.
    const Case cases[] = {
        {"EDU1112024-2025.Rst", "2024_2025"},
        {"GST101.2023-2024.Rst", "2023_2024"},
        {"COM_112.A2019-2020.Rst", "2019_2020"},
        {"EDU20 24-202.Rst", "2024_202"},     // a blank counts among the 13, then goes
        {"EDU1112024 -2025.Rst", "Others.Rst"},
        {"EDU111.Rst", "Others.Rst"},          // shorter than 13: taken whole
        {"NOTES.Rst", "Others.Rst"},
        {"EDU1111999-2000.Rst", "Others.Rst"}, // a session not starting "20"
        {"", "Others.Rst"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Session_Folder_From_File_Name(QString::fromLatin1(c.name)), QString::fromLatin1(c.folder)) << c.name;
}

class ArrangeTest : public HomeTest {
protected:
    void SetUp() override { Make_Program_Folders(); }
    QString root(const QString& rel) const { return folders::join(folders::zararoRoot(), rel); }
    // A result file whose course code tells it apart; its bytes as written.
    QByteArray result(const QString& path, const char* code)
    {
        Fixture_Course c;
        c.code = QLatin1String(code);
        // EXPECT, not ASSERT: the fatal form can only be used in a function returning void.
        EXPECT_TRUE(writeResult(path, c, {"U/1", "U/2"}));
        return readFile(path);
    }
};

TEST_F(ArrangeTest, MovesAFileIntoItsSessionFolderKeepingItsBytesAndTime)
{
    const QString loose = root("EDU1112024-2025.Rst");
    const QByteArray bytes = result(loose, "EDU111");
    // Three days back, so that a copy stamped with the time of copying would be told apart from
    // one that kept its time.
    const QDateTime when = QDateTime::currentDateTime().addDays(-3);
    setModified(loose, when);

    EXPECT_EQ(Arrange_Result_File("EDU1112024-2025.Rst"), Arrange_Outcome::Moved);
    const QString moved = root("2024_2025/EDU1112024-2025.Rst");
    EXPECT_FALSE(QFile::exists(loose));
    EXPECT_EQ(readFile(moved), bytes);
    // Compared in whole seconds, as a file system may store the fraction more coarsely than
    // QDateTime holds it.
    EXPECT_EQ(QFileInfo(moved).lastModified().toSecsSinceEpoch(), when.toSecsSinceEpoch());
    EXPECT_EQ(filesIn(root("2024_2025")), QStringList({"EDU1112024-2025.Rst"}));
}

TEST_F(ArrangeTest, ReplacesAnOlderCopyButNeverANewerOneAndDropsAnIdenticalTwin)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* what;
        const char* sessionCode;  // the code of the copy in the session folder
        int sessionCopyAgeDays;   // the loose file is a day old
        Arrange_Outcome outcome;
        const char* endsWith;     // the code the session folder's copy then holds
        bool looseStays;
    };
    // The loose file is one day old. Against a copy of 5 days it wins and replaces it; against a
    // copy of 0 days it loses and stays. The twin is also 0 days old, yet the outcome is Moved:
    // equal bytes outweigh the newer time, and the loose file goes.
    const Case cases[] = {
        {"older copy in the session folder", "SESSION", 5, Arrange_Outcome::Moved, "LOOSE", false},
        {"newer copy in the session folder", "SESSION", 0, Arrange_Outcome::Kept_Newer, "SESSION", true},
        // A sorting killed after the copy was in place gave the copy the time of copying.
        {"identical twin, newer", "LOOSE", 0, Arrange_Outcome::Moved, "LOOSE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString loose = root("EDU1112024-2025.Rst");
        const QString copy = root("2024_2025/EDU1112024-2025.Rst");
        const QByteArray looseBytes = result(loose, "LOOSE");
        // The twin has to match byte for byte, so it is copied rather than written a second time.
        // QFile::copy neither makes folders nor overwrites, hence the mkpath and the remove before
        // it.
        if (QByteArray(c.sessionCode) == "LOOSE") {
            QDir().mkpath(root("2024_2025"));
            QFile::remove(copy);
            ASSERT_TRUE(QFile::copy(loose, copy));
        } else {
            result(copy, c.sessionCode);
        }
        const QByteArray sessionBytes = readFile(copy);
        // Times are set after the last write to either file, since writing would bring them back
        // to the present.
        setModified(loose, now.addDays(-1));
        setModified(copy, now.addDays(-c.sessionCopyAgeDays));

        EXPECT_EQ(Arrange_Result_File("EDU1112024-2025.Rst"), c.outcome);
        EXPECT_EQ(readFile(copy), QByteArray(c.endsWith) == "LOOSE" ? looseBytes : sessionBytes);
        EXPECT_EQ(QFile::exists(loose), c.looseStays);
        // The next case uses the same two paths and must not find this one's files.
        QFile::remove(loose);
        QFile::remove(copy);
    }
}

TEST_F(ArrangeTest, AFileThatCannotBeSettledOrCopiedStaysWhereItIs)
{
    struct Case {
        const char* what;
        bool folderInPlace;  // a folder where the copy belongs
        bool database;       // false: bytes that are no database
    };
    const Case cases[] = {
        {"folder in the copy's place", true, true},
        {"not a database", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString loose = root("EDU1112024-2025.Rst");
        const QByteArray bytes = c.database ? result(loose, "EDU111") : QByteArray("keep me");
        if (!c.database)
            writeFile(loose, bytes);
        // A directory bearing the result's own name, so the copy cannot be put there.
        if (c.folderInPlace)
            QDir().mkpath(root("2024_2025/EDU1112024-2025.Rst"));

        EXPECT_EQ(Arrange_Result_File("EDU1112024-2025.Rst"), Arrange_Outcome::Failed);
        EXPECT_EQ(readFile(loose), bytes);
        // Holds for both cases, because filesIn passes over the blocking directory; what it would
        // show is a half-made copy left behind.
        EXPECT_EQ(filesIn(root("2024_2025")), QStringList());
        QDir(root("2024_2025")).removeRecursively();
        QFile::remove(loose);
    }
}

TEST_F(ArrangeTest, OnlyJournalsWhoseFileIsGoneAreRemoved)
{
    // A journal belongs to the file whose name remains when "-journal" is taken off, in the same
    // folder. "notes-journal.txt" does not end that way, so it is no journal at all.
    const QStringList orphans = {"Zararo/GONE.Rst-journal", "Zararo/2024_2025/GONE2024-2025.Rst-journal",
                                 "ResultBackUp/GONE.Rst-journal", ".Settings.Rst/Rpt.Dll-journal"};
    const QStringList kept = {"Zararo/HERE.Rst", "Zararo/HERE.Rst-journal", "Zararo/2024_2025/HERE.Rst",
                              "Zararo/2024_2025/HERE.Rst-journal", "Zararo/notes-journal.txt"};
    for (const QString& f : orphans + kept)
        writeFile(home.file(f), "x");
    Remove_Orphan_Journals();
    for (const QString& f : orphans)
        EXPECT_FALSE(QFile::exists(home.file(f))) << f.toStdString();
    for (const QString& f : kept)
        EXPECT_TRUE(QFile::exists(home.file(f))) << f.toStdString();
}

TEST_F(ArrangeTest, ResultsKilledMidWriteAreRolledBackInEveryResultFolder)
{
    const QStringList results = {"Zararo/EDU111.Rst", "Zararo/2024_2025/EDU1112024-2025.Rst", "ResultBackUp/EDU111.Rst"};
    for (const QString& f : results) {
        ASSERT_TRUE(writeResult(home.file(f), {}, fixtureStudents(1000)));
        ASSERT_TRUE(killMidWrite(home.file(f))) << f.toStdString();
    }
    // A journal beside a file that is no database is not played into it.
    const QString junk = home.file("Zararo/2024_2025/junk.Rst");
    writeFile(junk, "not a database");
    // Copied before the settling, which uses up the original journal.
    QFile::copy(resultfiles::journalOf(home.file(results[0])), resultfiles::journalOf(junk));

    Settle_Result_Journals();
    for (const QString& f : results) {
        // The journal is looked for before the rows are read: SQLite rolls a left journal back
        // when the database is next read, which would hide a result that the settling had missed.
        EXPECT_FALSE(QFile::exists(resultfiles::journalOf(home.file(f)))) << f.toStdString();
        EXPECT_EQ(studentRows(home.file(f)).size(), 1000) << f.toStdString();
        EXPECT_TRUE(studentRows(home.file(f)).contains("1:U/1")) << f.toStdString();
    }
    EXPECT_EQ(readFile(junk), "not a database");
    EXPECT_TRUE(QFile::exists(resultfiles::journalOf(junk)));
}

TEST_F(ArrangeTest, RemovesEmptySessionFoldersOnly)
{
    QDir().mkpath(root("2022_2023"));
    QDir().mkpath(root("Others.Rst"));
    // Any file keeps its folder, not just a result. Others.Rst is treated like a session folder
    // and goes when empty.
    writeFile(root("2023_2024/marks.xlsx"), "sheet");
    writeFile(root("2024_2025/EDU1112024-2025.Rst"), "r");
    Remove_Empty_Session_Folders();
    EXPECT_FALSE(QFileInfo::exists(root("2022_2023")));
    EXPECT_FALSE(QFileInfo::exists(root("Others.Rst")));
    EXPECT_TRUE(QFileInfo::exists(root("2023_2024/marks.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(root("2024_2025/EDU1112024-2025.Rst")));
}

TEST_F(ArrangeTest, LeftoversGoFromTheTopFoldersAndStagedCopiesFromEveryResultFolder)
{
    // In the top folder the ending alone decides, in either case of letters, as with B.TMP. In a
    // session folder the name must also be built on a result's file name. The staged names end in
    // six letters or digits, with "-journal" after them at most.
    const QStringList gone = {"Zararo/a.tmp", "Zararo/B.TMP", "Zararo/c.Dll", "Zararo/d.ldb", ".Settings.Rst/e.tmp",
                              // copies killed before they were renamed into place, and a compaction's copy
                              "Zararo/2024_2025/EDU1112024-2025.Rst.tmp", "ResultBackUp/EDU111.Rst.tmp",
                              ".Settings.Rst/TAVRELO.CMP",
                              // work files of a new, duplicated or converted result killed half made
                              "Zararo/2024_2025/.EDU1112024-2025.Rst.0a1b2c3d.tmp",
                              "Zararo/2024_2025/.EDU111.2024-2025.Rst.dup.tmp",
                              "Zararo/2024_2025/.EDU111.2024-2025.Rst.dup.tmp.tmp",
                              "Zararo/2024_2025/.EDU1112024-2025.Rst.convert.tmp",
                              // files staged by writes killed before their rename, with journals
                              "Zararo/2024_2025/.EDU1112024-2025.Rst.staged-a1B2c3",
                              "Zararo/2024_2025/.EDU1112024-2025.Rst.staged-a1B2c3-journal",
                              "Zararo/.EDU111.Rst.staged-000000", "ResultBackUp/.EDU111.Rst.staged-xyzXYZ",
                              ".Settings.Rst/.Rell.Dll.staged-qwerty", "Desktop/EXL_OUT/.EDU1112024-2025.xlsx.staged-Ab1Cd2",
                              "Desktop/EXL_IN/.EDU111_2425.xlsx.staged-Ab1Cd2"};
    // Near misses: a plain .tmp inside a session folder, dot files not built on a result or
    // workbook name, a .Dll in the settings folder, and a staged name lying directly in Desktop,
    // outside EXL_IN and EXL_OUT.
    const QStringList kept = {"Zararo/2024_2025/f.tmp", "Zararo/2024_2025/.notes.tmp", "Zararo/EDU111.Rst", ".Settings.Rst/Repo_Tp.Dll",
                              "Desktop/EXL_OUT/.notes.staged-1", "Desktop/.EDU111.xlsx.staged-Ab1Cd2",
                              ".Settings.Rst/Result_Load.Dll", "Zararo/2024_2025/EDU1112024-2025.Rst",
                              "ResultBackUp/EDU111.Rst"};
    for (const QString& f : gone + kept)
        writeFile(home.file(f));
    Delete_Leftover_Files();
    for (const QString& f : gone)
        EXPECT_FALSE(QFile::exists(home.file(f))) << f.toStdString();
    for (const QString& f : kept)
        EXPECT_TRUE(QFile::exists(home.file(f))) << f.toStdString();
}

TEST_F(ArrangeTest, SettingsResetRunsOnlyWithoutTheMarkerAndKeepsTheLockFile)
{
    const QString dir = folders::settingsDir();
    for (const char* f : {"Result_Load.Dll", "Colo.Dll", "Repo_Tp.Dll", "Rpt.Dll", "Unlock_DB.Dll"})
        writeFile(folders::join(dir, QLatin1String(f)), "x");

    // With no Settings.Dat present, the reset clears the folder except for Result_Load.Dll and
    // then leaves an empty Settings.Dat as its marker.
    EXPECT_TRUE(Reset_Settings_Folder());
    EXPECT_EQ(filesIn(dir), QStringList({"Result_Load.Dll", "Settings.Dat"}));
    EXPECT_EQ(QFileInfo(folders::join(dir, "Settings.Dat")).size(), 0);

    // Planted again to show that the second call, finding the marker, returns false and deletes
    // nothing.
    writeFile(folders::join(dir, "Repo_Tp.Dll"), "x");
    EXPECT_FALSE(Reset_Settings_Folder());
    EXPECT_TRUE(QFile::exists(folders::join(dir, "Repo_Tp.Dll")));
}

TEST_F(ArrangeTest, ColourSchemeRecordIsTheNumberPaddedToFiveCharacters)
{
    ASSERT_TRUE(Write_Colour_Scheme(2));
    EXPECT_EQ(readFile(folders::settingsFile("Colo.Dll")), QByteArray("2    "));
    int scheme = -1;
    ASSERT_TRUE(Read_Colour_Scheme(&scheme));
    EXPECT_EQ(scheme, 2);

    // Written by hand, so the reader is tested against the record's layout and not just against
    // what Write_Colour_Scheme produces.
    writeFile(folders::settingsFile("Colo.Dll"), "3    ");
    ASSERT_TRUE(Read_Colour_Scheme(&scheme));
    EXPECT_EQ(scheme, 3);
}

TEST(ColourScheme, IsNeitherWrittenNorReadWithoutTheSettingsFolder)
{
    // A bare home in place of ArrangeTest, whose SetUp would make the settings folder.
    TempHome home;
    EXPECT_FALSE(Write_Colour_Scheme(2));
    // A failed read must leave the caller's value alone, so 7 has to survive.
    int scheme = 7;
    EXPECT_FALSE(Read_Colour_Scheme(&scheme));
    EXPECT_EQ(scheme, 7);
    EXPECT_FALSE(QFileInfo::exists(folders::settingsDir()));
}

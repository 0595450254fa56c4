/*
 * Pins the rules for naming, sorting, renaming, moving, copying and deleting result files. The
 * first tests pass plain text in and compare what comes back; the later ones work on real SQLite
 * files in a temporary home. A course edit takes two steps there: Plan_Course_Edit works out the
 * paths and Apply_Course_Edit carries them out on disk. Failures are provoked by triggers saved in
 * the result file itself, so the code under test meets them through its own connection. Refusals
 * are checked both by the returned value and by what is left on disk.
 */
#include "workspace/rules/filerules.h"

#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "platform/core/vbtext.h"
#include "support/qt_print.h"
#include "support/result_fixture.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A function and not a constant, so the root is asked for at each use, once the fixture's home is
// set up, and not during static initialisation.
QString root() { return folders::zararoRoot(); }
QString inRoot(const QString& relative) { return folders::join(root(), relative); }

// The backup name is the last 20 characters of the path with the separators removed, unless the
// name alone is longer. EDU1112024-2025.Rst has 19 characters, so the twentieth is the slash,
// which goes. AB12024-2025.Rst has 16, so "025/" comes along and leaves "025" in front. Cut to 20,
// the GSE123456 and ABE123456 names would both become E1234562024-2025.Rst. A path shorter than 20
// is used whole, which turns /a/b.Rst into ab.Rst.
TEST(BackupFileName, KeepsTheTailOfThePathOrAWholeLongName)
{
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/u/Zararo/2024_2025/EDU1112024-2025.Rst", "EDU1112024-2025.Rst"},
        // The tail reaches into the folder name and the separator is dropped.
        {"/home/u/Zararo/2024_2025/AB12024-2025.Rst", "025AB12024-2025.Rst"},
        // A name longer than 20 characters is kept whole, so these two never collide.
        {"/home/u/Zararo/2024_2025/GSE1234562024-2025.Rst", "GSE1234562024-2025.Rst"},
        {"/home/u/Zararo/2024_2025/ABE1234562024-2025.Rst", "ABE1234562024-2025.Rst"},
        // Exactly 20 characters: the tail is the name itself.
        {"/x/y/EDU11112024-2025.Rst", "EDU11112024-2025.Rst"},
        {"/a/b.Rst", "ab.Rst"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Backup_File_Name(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

// The ascending order is not the descending list reversed: the sessions change direction, but
// names within one session run from A to Z both ways, so EDU111 stands before GSE101 in both
// results.
TEST(SessionOrder, NewestSessionFirstThenByName)
{
    const QStringList given = {"EDU1112023-2024.Rst", "GSE1012024-2025.Rst", "ABC.Rst", "EDU1112024-2025.Rst"};
    // ABC.Rst has no session and ranks as later than the years: it comes first here and last in
    // the ascending list.
    EXPECT_EQ(Session_Order_Sort(given),
              QStringList({"ABC.Rst", "EDU1112024-2025.Rst", "GSE1012024-2025.Rst", "EDU1112023-2024.Rst"}));

    // Upper-case before lower-case within a session, ".RST" after the ".Rst" files of its
    // session, and a later session before both.
    const QStringList mixed = {"X2024-2025.RST", "edu1112024-2025.Rst", "EDU1112024-2025.Rst", "EDU1112025-2026.Rst"};
    EXPECT_EQ(Session_Order_Sort(mixed), QStringList({"EDU1112025-2026.Rst", "EDU1112024-2025.Rst",
                                                      "edu1112024-2025.Rst", "X2024-2025.RST"}));

    // The merge window lists the oldest session first.
    EXPECT_EQ(Session_Order_Sort_Ascending(given),
              QStringList({"EDU1112023-2024.Rst", "EDU1112024-2025.Rst", "GSE1012024-2025.Rst", "ABC.Rst"}));
    EXPECT_TRUE(Session_Order_Sort({}).isEmpty());
}

// The session is read from the end of the name, just before the extension, and its dash becomes an
// underscore. ".RST" counts too, and a bare session with no code in front is enough. "Others.Rst"
// is the name of a folder, in spite of its ending.
TEST(SessionFolderOfFile, SessionFromTheNameOrOthers)
{
    struct Case {
        const char* name;
        const char* folder;
    } cases[] = {
        {"EDU1112024-2025.Rst", "2024_2025"},
        {"X2013-2014.RST", "2013_2014"},
        {"ABC.Rst", "Others.Rst"},
        {"EDU111.Rst", "Others.Rst"},
        {"2024-2025.Rst", "2024_2025"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Session_Folder_Of_File(QString::fromUtf8(c.name)), QString::fromUtf8(c.folder)) << c.name;
}

// A megabyte counts as 1,024,000 bytes here: 1228800 / 1024000 = 1.2. When the decimal is zero the
// digit is dropped but the point stays, which gives "2." and "0.".
TEST(DbSizeText, OneDecimalOfMegabytes)
{
    EXPECT_EQ(Db_Size_Text(1228800), "1.2 Mb");
    EXPECT_EQ(Db_Size_Text(2048000), "2. Mb");
    // One byte under 51200, which would be exactly 0.05, so this still rounds down to zero.
    EXPECT_EQ(Db_Size_Text(51199), "0. Mb");
    // 0.25 rounds to the even neighbour 0.2.
    EXPECT_EQ(Db_Size_Text(256000), "0.2 Mb");
}

// Neither case nor blanks are forgiven. An empty code is refused even when the typed text is empty
// as well, so pressing on without typing cannot confirm a deletion.
TEST(DeleteCode, OnlyTheExactCodeAllowsADeletion)
{
    struct Case {
        const char* typed;
        const char* code;
        Delete_Check want;
    } cases[] = {
        {"EDU111", "EDU111", Delete_Check::Allowed},
        {"edu111", "EDU111", Delete_Check::Wrong_Code},
        {" EDU111", "EDU111", Delete_Check::Wrong_Code},
        {"", "EDU111", Delete_Check::Wrong_Code},
        {"", "", Delete_Check::Wrong_Code},
        {"EDU112", "EDU111", Delete_Check::Wrong_Code},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check_Delete_Code(QString::fromUtf8(c.typed), QString::fromUtf8(c.code)), c.want)
            << '"' << c.typed << "\" vs \"" << c.code << '"';
}

// Val skips leading blanks, reads as far as the text makes a number and gives 0 when there is
// none. Range_Text writes the value back without padding and keeps a fraction or a minus sign: it
// does not limit the range.
TEST(RangeText, NumbersWrittenBack)
{
    EXPECT_EQ(Range_Text(vb::Val("abc")), "0");
    EXPECT_EQ(Range_Text(vb::Val(" 7")), "7");
    EXPECT_EQ(Range_Text(vb::Val("3.5x")), "3.5");
    EXPECT_EQ(Range_Text(vb::Val("-2")), "-2");
}

// Adds nothing to HomeTest; it groups the tests that need a home on disk, while the text rules
// above run as plain tests.
class FileRulesTest : public HomeTest {};

// The check must resolve links and ".." before comparing, and must compare whole folder names:
// "ZararoOld" begins with "Zararo", so a bare text prefix would wrongly let it in.
TEST_F(FileRulesTest, ResultRootIsComparedByRealPath)
{
    QDir().mkpath(inRoot("2024_2025"));
    QDir().mkpath(home.file("ZararoOld"));
    QDir().mkpath(home.file("links"));
    // QFile::link takes the existing folder first and the name of the new link second.
    QFile::link(inRoot("2024_2025"), home.file("links/session"));

    EXPECT_TRUE(Under_Result_Root(root()));
    EXPECT_TRUE(Under_Result_Root(root() + "/"));
    EXPECT_TRUE(Under_Result_Root(inRoot("2024_2025/EDU1112024-2025.Rst")));
    // X.Rst is not created, so the link in the folder part has to be followed even though the last
    // part of the path does not exist.
    EXPECT_TRUE(Under_Result_Root(home.file("links/session/X.Rst")));
    EXPECT_TRUE(Under_Result_Root(home.file("ZararoOld/../Zararo/a.Rst")));
    EXPECT_FALSE(Under_Result_Root(home.file("ZararoOld/a.Rst")));
    // Linux names are case-sensitive: ~/zararo is another folder.
    EXPECT_FALSE(Under_Result_Root(home.file("zararo/a.Rst")));
    EXPECT_FALSE(Under_Result_Root(home.file("Desktop/a.Rst")));
}

// Only the exact ending ".RST" is changed. The test needs a file system that tells case apart,
// because GSE.RST and GSE.Rst must exist side by side.
TEST_F(FileRulesTest, UpperCaseExtensionIsRenamedOnDisk)
{
    const QString upper = inRoot("Others.Rst/EDU111.RST");
    ASSERT_TRUE(writeResult(upper));
    QString renamed;
    ASSERT_TRUE(Fix_Rst_Extension(upper, &renamed));
    EXPECT_EQ(renamed, inRoot("Others.Rst/EDU111.Rst"));
    EXPECT_TRUE(QFile::exists(renamed));
    EXPECT_FALSE(QFile::exists(upper));

    // Other spellings keep their names, even inside a folder whose name ends ".Rst".
    for (const char* name : {"ABC.rst", "ABC.RsT"}) {
        const QString p = inRoot(QStringLiteral("Others.Rst/%1").arg(QLatin1String(name)));
        ASSERT_TRUE(writeResult(p));
        // Nothing to rename still counts as success, and the out value receives the unchanged
        // path, so a caller can go on with it in either case.
        ASSERT_TRUE(Fix_Rst_Extension(p, &renamed));
        EXPECT_EQ(renamed, p);
        EXPECT_TRUE(QFile::exists(p));
    }

    // A file already holding the new name is never replaced.
    const QString other = inRoot("Others.Rst/GSE.RST");
    const QString taken = inRoot("Others.Rst/GSE.Rst");
    // The two files get different codes so that their bytes differ; otherwise a replaced file
    // could pass the comparison below.
    ASSERT_TRUE(writeResult(other, Fixture_Course{.code = "A"}));
    ASSERT_TRUE(writeResult(taken, Fixture_Course{.code = "B"}));
    const QByteArray before = readFile(taken);
    QString why;
    EXPECT_FALSE(Fix_Rst_Extension(other, &renamed, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readFile(taken), before);
    EXPECT_TRUE(QFile::exists(other));
}

// Read_Delete_Confirmation supplies the text that the user has to type. As Check_Delete_Code
// compares exactly and refuses an empty code, the text must come back trimmed and must not be
// empty.
TEST_F(FileRulesTest, WhatTheDeleteConfirmationAsksFor)
{
    const QString good = inRoot("2024_2025/EDU1112024-2025.Rst");
    const QString old = inRoot("2024_2025/OLD.Rst");
    const QString noCode = inRoot("2024_2025/NOCODE.Rst");
    const QString blank = inRoot("2024_2025/BLANK.Rst");
    const QString notDb = inRoot("2024_2025/NOTES.Rst");
    ASSERT_TRUE(writeResult(good));
    // The blanks around the saved code are dropped, so GSE101 is what has to be typed.
    ASSERT_TRUE(writeResult(old, Fixture_Course{.code = " GSE101 "}, {}, 11));
    ASSERT_TRUE(writeResult(noCode, {}, {}, 111, {1}));
    // Trimmed, this code is empty and could not be confirmed by typing, so the file's name takes
    // its place and byFileName tells the caller so.
    ASSERT_TRUE(writeResult(blank, Fixture_Course{.code = "  "}));
    writeFile(notDb, "just text");

    struct Case {
        QString path;
        QString expected;
        bool byFileName;
    } cases[] = {
        {good, "EDU111", false},
        {old, "GSE101", false},
        // A code saved blank is confirmed by the file's name.
        {blank, "BLANK.Rst", true},
    };
    for (const Case& c : cases) {
        Delete_Confirmation d;
        ASSERT_TRUE(Read_Delete_Confirmation(c.path, &d)) << c.path.toStdString();
        EXPECT_EQ(d.expected, c.expected);
        EXPECT_EQ(d.byFileName, c.byFileName) << c.path.toStdString();
    }
    Delete_Confirmation d;
    // A blank code falls back to the file name, but a result with no code to read, a file that is
    // no database and a missing file all give false.
    for (const QString& p : {noCode, notDb, inRoot("missing.Rst")})
        EXPECT_FALSE(Read_Delete_Confirmation(p, &d)) << p.toStdString();
}

// Ranges go by the stored sn, both ends included, and not by position. The rows that stay keep
// their numbers: with 3 gone, A4 is still 4, and deleting 1 to 2 then leaves 4 and 5.
TEST_F(FileRulesTest, RowDeletionsAreWholeOrNothing)
{
    const QString path = inRoot("2024_2025/EDU1112024-2025.Rst");
    ASSERT_TRUE(writeResult(path, {}, {"A1", "A2", "A3", "A4", "A5"}));

    ASSERT_TRUE(Delete_Row_Range(path, 3, 3));
    EXPECT_EQ(studentRows(path), QStringList({"1:A1", "2:A2", "4:A4", "5:A5"}));
    ASSERT_TRUE(Delete_Row_Range(path, 5, 3));  // an empty range deletes nothing
    EXPECT_EQ(studentRows(path).size(), 4);
    ASSERT_TRUE(Delete_Row_Range(path, 1, 2));
    EXPECT_EQ(studentRows(path), QStringList({"4:A4", "5:A5"}));

    // A statement that fails part-way leaves every row.
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        // The trigger refuses only sn 5, so row 4 may already be gone when the statement aborts.
        // Finding both rows afterwards shows that the whole deletion was undone.
        ASSERT_TRUE(db.exec("CREATE TRIGGER stop BEFORE DELETE ON Result_data WHEN OLD.sn = 5 "
                            "BEGIN SELECT RAISE(ABORT, 'locked row'); END"));
    }
    QString why;
    EXPECT_FALSE(Delete_All_Rows(path, &why));
    // The database's own message must reach the caller, not just the failure.
    EXPECT_TRUE(why.contains("locked row")) << why.toStdString();
    EXPECT_EQ(studentRows(path), QStringList({"4:A4", "5:A5"}));

    // A file that is no result file is not touched.
    const QString notes = inRoot("notes.Rst");
    writeFile(notes, "notes");
    EXPECT_FALSE(Delete_All_Rows(notes));
    EXPECT_EQ(readFile(notes), QByteArray("notes"));
}

// The copied rows are sorted by student number and numbered afresh from 1; the order and serials
// of the source are not carried over. In plain byte order "abd" would come last, after the U/
// numbers, so the mixed case tells the two sortings apart.
TEST_F(FileRulesTest, CopyNumbersFillsAnEmptyResultInOneTransaction)
{
    const QString source = inRoot("2024_2025/EDU1112024-2025.Rst");
    const QString target = inRoot("2024_2025/EDU1122024-2025.Rst");
    ASSERT_TRUE(writeResult(source, {}, {"U/15/1234", "ABC", "abd", "U/14/0001"}));
    ASSERT_TRUE(writeResult(target, Fixture_Course{.code = "EDU112"}));

    qint64 copied = 0;
    ASSERT_EQ(Copy_Student_Numbers(source, target, &copied), Copy_Numbers_Result::Copied);
    EXPECT_EQ(copied, 4);
    // student_no sorts without regard to case, as the grid shows it.
    EXPECT_EQ(studentRows(target), QStringList({"1:ABC", "2:abd", "3:U/14/0001", "4:U/15/1234"}));
    {
        Database db;
        ASSERT_TRUE(db.open(target));
        // New rows start with zero scores and a grade of one space, not with nulls or an empty
        // text.
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Result_data WHERE ca1 = 0 AND exam = 0 AND grade = ' '").toInt(), 4);
    }

    // The target is no longer empty: a second copy is refused and changes nothing.
    qint64 rows = 0;
    // The fourth argument receives the number of rows already in the target, here the 4 from the
    // first copy.
    EXPECT_EQ(Copy_Student_Numbers(source, target, &copied, &rows), Copy_Numbers_Result::Target_Not_Empty);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(studentRows(target).size(), 4);
}

TEST_F(FileRulesTest, FailedCopyOfNumbersLeavesTheTargetEmpty)
{
    const QString source = inRoot("2024_2025/EDU1112024-2025.Rst");
    const QString empty = inRoot("2024_2025/EMPTY.Rst");
    const QString target = inRoot("2024_2025/EDU1122024-2025.Rst");
    ASSERT_TRUE(writeResult(source, {}, {"A1", "A2", "A3"}));
    ASSERT_TRUE(writeResult(empty));
    ASSERT_TRUE(writeResult(target));
    {
        Database db;
        ASSERT_TRUE(db.open(target));
        // A1 and A2 go in as 1 and 2 before the third insert is refused, so an empty target
        // afterwards proves that the earlier inserts were rolled back.
        ASSERT_TRUE(db.exec("CREATE TRIGGER stop BEFORE INSERT ON Result_data WHEN NEW.sn = 3 "
                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    QString why;
    EXPECT_EQ(Copy_Student_Numbers(source, target, nullptr, nullptr, &why), Copy_Numbers_Result::Failed);
    EXPECT_TRUE(why.contains("disk full")) << why.toStdString();
    EXPECT_TRUE(studentRows(target).isEmpty());

    // A source without students is a failure, not a successful copy of zero rows.
    EXPECT_EQ(Copy_Student_Numbers(empty, target), Copy_Numbers_Result::Failed);
    writeFile(inRoot("notes.Rst"), "notes");
    EXPECT_EQ(Copy_Student_Numbers(inRoot("notes.Rst"), target), Copy_Numbers_Result::Failed);
    EXPECT_EQ(Copy_Student_Numbers(inRoot("gone.Rst"), target), Copy_Numbers_Result::Failed);
    EXPECT_TRUE(studentRows(target).isEmpty());
}

// --- Editing the header ------------------------------------------------------------------------

Course_Header editedHeader(const QString& code, const QString& session)
{
    // Fields not set here keep the fixture's defaults. The fixed title lets a test see that the
    // header was really rewritten.
    Fixture_Course c;
    c.code = code;
    c.session = session;
    c.title = "Edited Title";
    return fixtureHeader(c);
}

// The plan is worked out from the paths and texts given; none of these files is created. The new
// name is the code, the session with its slash as a dash, and ".Rst".
TEST_F(FileRulesTest, EditPlansTheNameAndTheSessionFolder)
{
    const QString current = inRoot("2024_2025/EDU1112024-2025.Rst");
    struct Case {
        const char* what;
        QString path;
        const char* code;
        const char* session;
        // The new name beside the old file, before any move: a new session still shows the
        // 2024_2025 folder here, and only the final path has 2025_2026.
        QString renamed;
        // True also when the names differ in case only. The file then keeps its present spelling,
        // so the final path is the old one and not the renamed one.
        bool same;
        // Set only when the session changes and the file lies under the result root. A file on the
        // Desktop gets its new name but stays in its folder.
        bool move;
        QString final;
    } cases[] = {
        {"title only", current, "EDU111", "2024/2025", current, true, false, current},
        {"new code", current, "EDU112", "2024/2025", inRoot("2024_2025/EDU1122024-2025.Rst"), false, false,
         inRoot("2024_2025/EDU1122024-2025.Rst")},
        {"new session", current, "EDU111", "2025/2026", inRoot("2024_2025/EDU1112025-2026.Rst"), false, true,
         inRoot("2025_2026/EDU1112025-2026.Rst")},
        {"name differs in case only", inRoot("2024_2025/edu1112024-2025.rst"), "EDU111", "2024/2025",
         inRoot("2024_2025/EDU1112024-2025.Rst"), true, false, inRoot("2024_2025/edu1112024-2025.rst")},
        {"outside the root", home.file("Desktop/EDU1112024-2025.Rst"), "EDU111", "2025/2026",
         home.file("Desktop/EDU1112025-2026.Rst"), false, false, home.file("Desktop/EDU1112025-2026.Rst")},
        {"blank code", current, "", "2024/2025", inRoot("2024_2025/2024-2025.Rst"), false, false,
         inRoot("2024_2025/2024-2025.Rst")},
    };
    for (const Case& c : cases) {
        // The last argument is the session the file had before the edit.
        const Course_Edit_Plan plan = Plan_Course_Edit(c.path, c.code, c.session, "2024/2025");
        EXPECT_EQ(plan.renamedPath, c.renamed) << c.what;
        EXPECT_EQ(plan.sameFile, c.same) << c.what;
        EXPECT_EQ(plan.move, c.move) << c.what;
        EXPECT_EQ(plan.finalPath, c.final) << c.what;
    }
}

TEST_F(FileRulesTest, EditMovesTheFileIntoTheNewSessionFolder)
{
    const QString current = inRoot("2024_2025/EDU1112024-2025.Rst");
    ASSERT_TRUE(writeResult(current, {}, {"A1"}));
    const Course_Edit_Plan plan = Plan_Course_Edit(current, "EDU111", "2025/2026", "2024/2025");
    // The 2025_2026 folder does not exist yet, so the edit has to create it as well as rename the
    // file, move it and rewrite its header.
    ASSERT_EQ(Apply_Course_Edit(plan, editedHeader("EDU111", "2025/2026")), Course_Edit_Result::Done);
    const QString moved = inRoot("2025_2026/EDU1112025-2026.Rst");
    EXPECT_FALSE(QFile::exists(current));
    ASSERT_TRUE(QFile::exists(moved));
    EXPECT_EQ(studentRows(moved), QStringList({"1:A1"}));
    EXPECT_EQ(headerRowTexts(moved).mid(0, 4),
              QStringList({"111=EDU111", "222=Edited Title", "333= 3", "444=2025/2026"}));
}

// SQLite finds the rollback journal of an interrupted write by the database's name plus
// "-journal". If the file is renamed without settling that journal first, the undo data is lost
// and the half-written rows stay.
TEST_F(FileRulesTest, RenamesCarryAResultKilledMidWriteAsItWasBeforeTheWrite)
{
    struct Case {
        const char* what;
        const char* from;
        const char* to;
    } cases[] = {
        {"course edit into another session", "2024_2025/EDU1112024-2025.Rst", "2025_2026/EDU1112025-2026.Rst"},
        {"upper-case extension", "Others.Rst/EDU111.RST", "Others.Rst/EDU111.Rst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString from = inRoot(QLatin1String(c.from)), to = inRoot(QLatin1String(c.to));
        ASSERT_TRUE(writeResult(from, {}, fixtureStudents(1000)));
        // Taken before the write is interrupted; this is the state that must come back under the
        // new name.
        const QStringList before = studentRows(from);
        ASSERT_TRUE(killMidWrite(from));

        if (QByteArray(c.from).endsWith(".RST")) {
            QString renamed;
            ASSERT_TRUE(Fix_Rst_Extension(from, &renamed));
            EXPECT_EQ(renamed, to);
        } else {
            const Course_Edit_Plan plan = Plan_Course_Edit(from, "EDU111", "2025/2026", "2024/2025");
            QString why;
            ASSERT_EQ(Apply_Course_Edit(plan, editedHeader("EDU111", "2025/2026"), &why), Course_Edit_Result::Done)
                << why.toStdString();
        }
        EXPECT_FALSE(QFile::exists(from));
        // Both journal names are checked before studentRows opens the file, since opening it could
        // itself roll back a leftover journal and hide it. One left at the old name could also be
        // applied to a later file of that name.
        EXPECT_FALSE(QFile::exists(from + "-journal"));
        EXPECT_FALSE(QFile::exists(to + "-journal"));
        EXPECT_EQ(studentRows(to), before);
    }
}

TEST_F(FileRulesTest, RefusedOrFailedEditChangesNothingOnDisk)
{
    const QString current = inRoot("2024_2025/EDU1112024-2025.Rst");
    ASSERT_TRUE(writeResult(current, {}, {"A1"}));
    const QByteArray before = readFile(current);
    // Compares the bytes of the file and lists the top of the root, hidden entries included, so a
    // leftover session folder or hidden file there shows up. It does not look inside 2024_2025.
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(readFile(current), before) << what;
        EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList({"2024_2025"}))
            << what;
    };

    // Another file already has the new name beside it.
    ASSERT_TRUE(writeResult(inRoot("2024_2025/EDU1122024-2025.Rst")));
    EXPECT_EQ(Apply_Course_Edit(Plan_Course_Edit(current, "EDU112", "2024/2025", "2024/2025"),
                                editedHeader("EDU112", "2024/2025")),
              Course_Edit_Result::Name_Exists);
    unchanged("name exists");
    // Clears the obstacle so that the next case cannot be refused for the name.
    QFile::remove(inRoot("2024_2025/EDU1122024-2025.Rst"));

    // A session longer than the header column holds.
    const QString longSession = QString(71, u'2');
    EXPECT_EQ(Apply_Course_Edit(Plan_Course_Edit(current, "EDU111", longSession, "2024/2025"),
                                editedHeader("EDU111", longSession)),
              Course_Edit_Result::Value_Too_Long);
    unchanged("too long");

    // The header cannot be written: the file goes back and the new folder goes away.
    {
        Database db;
        ASSERT_TRUE(db.open(current));
        // Stops only the header row numbered 999, so the edit fails while writing the header and
        // not when opening the file.
        ASSERT_TRUE(db.exec("CREATE TRIGGER stop BEFORE INSERT ON Result_ID WHEN NEW.sn = 999 "
                            "BEGIN SELECT RAISE(ABORT, 'read only'); END"));
    }
    // Adding the trigger changed the file, so the earlier copy of its bytes no longer serves for
    // comparison.
    const QByteArray withTrigger = readFile(current);
    QString why;
    EXPECT_EQ(Apply_Course_Edit(Plan_Course_Edit(current, "EDU111", "2025/2026", "2024/2025"),
                                editedHeader("EDU111", "2025/2026"), &why),
              Course_Edit_Result::Failed);
    EXPECT_TRUE(why.contains("read only")) << why.toStdString();
    // Equal bytes at the old path mean that the file is back under its old name and that no part
    // of the new header stayed in it.
    EXPECT_EQ(readFile(current), withTrigger);
    EXPECT_FALSE(QFileInfo::exists(inRoot("2025_2026")));
}

// Name_Exists is for a file beside the current one; Target_Exists is for one in the new session's
// folder. The second has to be found before the first step, or the file would be left renamed but
// not moved.
TEST_F(FileRulesTest, EditRefusesAnOccupiedMoveTargetBeforeRenaming)
{
    const QString current = inRoot("2024_2025/EDU1112024-2025.Rst");
    const QString occupied = inRoot("2025_2026/EDU1112025-2026.Rst");
    ASSERT_TRUE(writeResult(current, {}, {"A1"}));
    ASSERT_TRUE(writeResult(occupied, {}, {"B1", "B2"}));
    const QByteArray before = readFile(current);
    const QByteArray otherBefore = readFile(occupied);
    EXPECT_EQ(Apply_Course_Edit(Plan_Course_Edit(current, "EDU111", "2025/2026", "2024/2025"),
                                editedHeader("EDU111", "2025/2026")),
              Course_Edit_Result::Target_Exists);
    EXPECT_EQ(readFile(current), before);
    EXPECT_EQ(readFile(occupied), otherBefore);
    // This is the name the file would have between the renaming and the move.
    EXPECT_FALSE(QFile::exists(inRoot("2024_2025/EDU1112025-2026.Rst")));

    // A plain file where the session folder should be.
    QFile::remove(occupied);
    // rmdir removes only an empty folder, so the occupying file has to go first; the plain file
    // written next then takes the folder's name.
    QDir().rmdir(inRoot("2025_2026"));
    writeFile(inRoot("2025_2026"), "x");
    EXPECT_EQ(Apply_Course_Edit(Plan_Course_Edit(current, "EDU111", "2025/2026", "2024/2025"),
                                editedHeader("EDU111", "2025/2026")),
              Course_Edit_Result::Folder_Blocked);
    EXPECT_EQ(readFile(current), before);
}

}  // namespace

#include "filetools/duplicatedb.h"
#include "platform/core/events.h"
#include "filetools/rules/duplicate.h"

#include "support/result_fixture.h"
#include "workspace/open_result.h"
#include "workspace/rules/filerules.h"

#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

namespace {

TEST(DuplicateRules, PathAndCodeForBothSuffixes)
{
    struct Case {
        const char* path;
        const char* code;
        int index;
        const char* wantPath;
        const char* wantCode;
    };
    // The suffix goes directly behind the code inside the path. Blanks in the code are ignored for
    // that search but kept in the new code: "EDU 111" finds EDU111 in the file name, yet the code
    // itself becomes "EDU 111.".
    const Case cases[] = {
        {"/h/Zararo/2024_2025/EDU1112024-2025.Rst", "EDU111", 1, "/h/Zararo/2024_2025/EDU111.2024-2025.Rst", "EDU111."},
        {"/h/Zararo/2024_2025/EDU1112024-2025.Rst", "EDU111", 2, "/h/Zararo/2024_2025/EDU111_2024-2025.Rst", "EDU111_"},
        {"/h/Zararo/2024_2025/EDU1112024-2025.Rst", "EDU 111", 1, "/h/Zararo/2024_2025/EDU111.2024-2025.Rst",
         "EDU 111."},
        // A name whose case differs from the code's holds no occurrence: the path stays the same.
        {"/h/Zararo/2024_2025/edu1112024-2025.Rst", "EDU111", 2, "/h/Zararo/2024_2025/edu1112024-2025.Rst", "EDU111_"},
        // The code in a folder's name is replaced there too.
        {"/h/EDU111/EDU1112024-2025.Rst", "EDU111", 1, "/h/EDU111./EDU111.2024-2025.Rst", "EDU111."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Duplicate_Path(QString::fromLatin1(c.path), QString::fromLatin1(c.code), c.index), c.wantPath)
            << c.path << " " << c.index;
        EXPECT_EQ(Duplicate_Code(QString::fromLatin1(c.code), c.index), c.wantCode);
    }
    // A code ending in either suffix counts as a duplicate's own, which is what the window's
    // command relies on to refuse a second duplication. An empty code does not count.
    EXPECT_TRUE(Is_Duplicate_Code(QStringLiteral("EDU111.")));
    EXPECT_TRUE(Is_Duplicate_Code(QStringLiteral("EDU111_")));
    EXPECT_FALSE(Is_Duplicate_Code(QStringLiteral("EDU111")));
    EXPECT_FALSE(Is_Duplicate_Code(QString()));
}

using DuplicateFileTest = HomeTest;

TEST_F(DuplicateFileTest, TheCourseCodeRowOfEveryNumberingIsRewritten)
{
    // The number of the course code row differs between files. The duplicate must keep the number
    // it finds and change only the text: with 11, the row goes from 11=EDU111 to 11=EDU111_.
    for (const int base : {111, 11, 1}) {
        // Each numbering gets a folder of its own, so the count of two files at the end of the
        // round is not raised by earlier rounds.
        const QString source = home.file(QStringLiteral("%1/EDU1112024-2025.Rst").arg(base));
        ASSERT_TRUE(writeResult(source, {}, {"A1", "A2"}, base));
        const QString target = Duplicate_Path(source, QStringLiteral("EDU111"), 2);
        QString why;
        ASSERT_TRUE(Make_Duplicate(source, target, QStringLiteral("EDU111_"), &why)) << why.toStdString();
        const QStringList header = headerRowTexts(target);
        EXPECT_EQ(header.value(0), QStringLiteral("%1=EDU111_").arg(base)) << base;
        EXPECT_EQ(header.mid(1), headerRowTexts(source).mid(1));
        EXPECT_EQ(studentRows(target), studentRows(source));
        // The source is read again after the copy, because the new code must land in the duplicate
        // alone.
        EXPECT_EQ(headerRowTexts(source).value(0), QStringLiteral("%1=EDU111").arg(base));
        EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 2)
            << "nothing but the result and its duplicate";
    }
}

class DuplicateWindowTest : public OpenResultTest {
protected:
    void TearDown() override
    {
        // Several tests end with the window still open. As it is one shared instance, it would
        // carry over into the next test if it were not unloaded here, before the base fixture's
        // own clean-up.
        if (DuplicateDB::exists())
            DuplicateDB::unload();
        OpenResultTest::TearDown();
    }
    DuplicateDB& showWindow()
    {
        s().DupDB_Click();
        EXPECT_TRUE(DuplicateDB::exists());
        return DuplicateDB::instance();
    }
    // Where the first radio button puts the duplicate of the fixture's result: EDU111 in the path
    // becomes "EDU111.".
    QString dotPath() const { return Duplicate_Path(path(), QStringLiteral("EDU111"), 1); }
};

TEST_F(DuplicateWindowTest, GuardsOfTheCommand)
{
    s().DupDB_Click();
    EXPECT_EQ(host.last().prompt, "PLEASE CREATE OR OPEN A COURSE DATABASE FILE");
    EXPECT_EQ(host.last().title, "Empty Course File");
    openResult({{"A1", 5, 5, 5, 40}});
    for (const char* code : {"EDU111.", "EDU111_"}) {
        // Only the code in memory is changed and the file stays as it was, so the refusal is shown
        // to depend on Course_Code.
        Course_Code = QString::fromLatin1(code);
        s().DupDB_Click();
        EXPECT_EQ(host.last().prompt, "  CANT DUPLICATE ANOTHER DUPLICATED RESULT DATABASE FILE  ");
        EXPECT_FALSE(DuplicateDB::exists());
    }
    EXPECT_TRUE(s().isEnabled());
}

TEST_F(DuplicateWindowTest, DuplicatesTheOpenResultAndLeavesItReleased)
{
    openResult({{"A1", 5, 5, 5, 40}, {"A2", 1, 2, 3, 50}});
    DuplicateDB& w = showWindow();
    EXPECT_FALSE(s().isEnabled());
    EXPECT_EQ(w.NCD->text(), "NORMAL COURSE CODE:   EDU111");
    EXPECT_EQ(w.C1[1]->text(), "==> EDU111.");
    EXPECT_EQ(w.C1[2]->text(), "==> EDU111_");

    // No radio button is chosen yet, so this click has to stop before it writes a file.
    w.creater_Click();
    EXPECT_EQ(host.last().prompt, "SELECT A FORM OF COURSE CODE ALTERATION ");
    EXPECT_EQ(host.last().flags, vbCritical);
    EXPECT_FALSE(QFile::exists(dotPath()));

    w.C1[1]->click();
    w.creater_Click();
    EXPECT_EQ(host.last().prompt, "RESULT SUCESSFULY DUPLICATED " + path() + " ==> " + dotPath());
    EXPECT_EQ(host.last().title, "  Zararo Duplication Sucessful");
    EXPECT_EQ(headerRowTexts(dotPath()).value(0), "111=EDU111.");
    EXPECT_EQ(studentRows(dotPath()), studentRows(path()));
    // Success leaves the path set but the grid hidden. After a No or a failure, by contrast, the
    // grid is shown again.
    EXPECT_EQ(Result_Path, path());
    EXPECT_TRUE(s().DataGrid1->isHidden());
    EXPECT_TRUE(s().isEnabled());
    // The window closes itself after a success, but it is gone only once the deferred deletion has
    // run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(DuplicateDB::exists());
}

TEST_F(DuplicateWindowTest, AnExistingDuplicateIsReplacedOnlyOnYes)
{
    openResult({{"A1", 5, 5, 5, 40}});
    // The earlier duplicate differs in title and in its student, so the later checks can tell a
    // kept file from a replaced one.
    Fixture_Course old;
    old.title = QStringLiteral("An Old Copy");
    ASSERT_TRUE(writeResult(dotPath(), old, {"OLD1"}));
    const QByteArray oldBytes = readFile(dotPath());

    DuplicateDB& w = showWindow();
    w.C1[1]->click();
    host.answer(vbNo);
    w.creater_Click();
    EXPECT_EQ(host.last().prompt,
              "DUPLICATE RESULT DATABASE ALREADY EXIST: " + dotPath() + "  DO YOU WANT TO OVERWRITE ?");
    EXPECT_EQ(readFile(dotPath()), oldBytes);
    EXPECT_FALSE(s().DataGrid1->isHidden()) << "No changes nothing, the result stays shown";

    // The same window carries on after the No, and its radio button is still chosen, so the second
    // attempt needs only a new answer.
    host.answer(vbYes);
    w.creater_Click();
    EXPECT_EQ(studentRows(dotPath()), studentRows(path()));
    EXPECT_EQ(headerRowTexts(dotPath()).value(1), headerRowTexts(path()).value(1));
}

TEST_F(DuplicateWindowTest, RefusalsAndFailuresChangeNothingAndGiveTheResultBack)
{
    // A file whose name does not hold its code would be duplicated onto itself.
    const QString renamed = folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/Mine.Rst"));
    openResult({{"A1", 5, 5, 5, 40}});
    // The file and Result_Path are moved together. Mine.Rst holds no EDU111 to replace, so the
    // duplicate's path comes out equal to the source's.
    ASSERT_TRUE(QFile::rename(path(), renamed));
    Result_Path = renamed;
    const QByteArray before = readFile(renamed);
    DuplicateDB& w = showWindow();
    w.C1[2]->click();
    w.creater_Click();
    EXPECT_TRUE(host.last().prompt.startsWith("CAN'T DUPLICATE THIS RESULT AS " + renamed));
    EXPECT_EQ(host.shown().size(), 1) << "refused before any question";
    EXPECT_EQ(readFile(renamed), before);
    // The old name is put back so that the second half gets past the refusal above and reaches the
    // copying itself.
    ASSERT_TRUE(QFile::rename(renamed, path()));
    Result_Path = path();

    // The header update fails: no duplicate is left, the earlier one stays, the result is shown again.
    Fixture_Course old;
    old.title = QStringLiteral("An Old Copy");
    ASSERT_TRUE(writeResult(dotPath(), old, {"OLD1"}));
    const QByteArray oldBytes = readFile(dotPath());
    // The trigger lives in the source file and travels with the copy. The copying therefore works,
    // and the step after it, changing the code in the duplicate's header, is the one that aborts.
    onFile(QStringLiteral("create trigger refuse before update on Result_ID begin select raise(abort, 'refused'); end"));
    w.C1[1]->click();
    host.answer(vbYes);
    w.creater_Click();
    EXPECT_TRUE(host.last().prompt.startsWith("ERROR DUPLICATING RESULT DATABASE FILE: " + path()));
    EXPECT_EQ(readFile(dotPath()), oldBytes);
    // The two files are the result and its earlier duplicate; a half-made copy left behind would
    // be a third.
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_FALSE(s().DataGrid1->isHidden());
    // A visible grid could still be bound to another database, so the connection is checked to
    // lead back to the original result.
    EXPECT_EQ(Database::dataSource(s().Adodc1->ConnectionString()), path());
    EXPECT_TRUE(DuplicateDB::exists());
}

}  // namespace

namespace {

TEST_F(DuplicateWindowTest, Screenshot)
{
    const QByteArray dir = qgetenv("ZARARO_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set ZARARO_SHOTS to a folder to save the picture";
    openResult({{"A1", 5, 5, 5, 40}});
    DuplicateDB& w = showWindow();
    // A choice is made first, so that the picture shows a selected option.
    w.C1[1]->click();
    Do_Events();
    EXPECT_TRUE(w.grab().save(QString::fromLocal8Bit(dir) + "/duplicatedb.png"));
}

}  // namespace

#include "workspace/rules/housekeeping.h"

#include "platform/core/folders.h"
#include "support/temp_home.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void setModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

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
};

TEST_F(ArrangeTest, MovesAFileIntoItsSessionFolderKeepingItsBytes)
{
    writeFile(root("EDU1112024-2025.Rst"), "result bytes");
    EXPECT_EQ(Arrange_Result_File("EDU1112024-2025.Rst"), Arrange_Outcome::Moved);
    EXPECT_FALSE(QFile::exists(root("EDU1112024-2025.Rst")));
    EXPECT_EQ(readFile(root("2024_2025/EDU1112024-2025.Rst")), QByteArray("result bytes"));
}

TEST_F(ArrangeTest, ReplacesAnOlderCopyButNeverANewerOne)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* what;
        int sessionCopyAgeDays;  // relative to the loose file, which is a day old
        Arrange_Outcome outcome;
        const char* sessionBytes;
        bool looseStays;
    };
    const Case cases[] = {
        {"older copy in the session folder", 5, Arrange_Outcome::Moved, "loose", false},
        {"newer copy in the session folder", 0, Arrange_Outcome::Kept_Newer, "session", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString loose = root("EDU1112024-2025.Rst");
        const QString copy = root("2024_2025/EDU1112024-2025.Rst");
        writeFile(loose, "loose");
        writeFile(copy, "session");
        setModified(loose, now.addDays(-1));
        setModified(copy, now.addDays(-c.sessionCopyAgeDays));

        EXPECT_EQ(Arrange_Result_File("EDU1112024-2025.Rst"), c.outcome);
        EXPECT_EQ(readFile(copy), QByteArray(c.sessionBytes));
        EXPECT_EQ(QFile::exists(loose), c.looseStays);
        QFile::remove(loose);
    }
}

TEST_F(ArrangeTest, AFileThatCannotBeCopiedStaysWhereItIs)
{
    writeFile(root("EDU1112024-2025.Rst"), "keep me");
    QDir().mkpath(root("2024_2025/EDU1112024-2025.Rst"));  // a folder in the copy's place
    EXPECT_EQ(Arrange_Result_File("EDU1112024-2025.Rst"), Arrange_Outcome::Failed);
    EXPECT_EQ(readFile(root("EDU1112024-2025.Rst")), QByteArray("keep me"));
}

TEST_F(ArrangeTest, RemovesEmptySessionFoldersOnly)
{
    QDir().mkpath(root("2022_2023"));
    QDir().mkpath(root("Others.Rst"));
    writeFile(root("2023_2024/marks.xlsx"), "sheet");
    writeFile(root("2024_2025/EDU1112024-2025.Rst"), "r");
    Remove_Empty_Session_Folders();
    EXPECT_FALSE(QFileInfo::exists(root("2022_2023")));
    EXPECT_FALSE(QFileInfo::exists(root("Others.Rst")));
    EXPECT_TRUE(QFileInfo::exists(root("2023_2024/marks.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(root("2024_2025/EDU1112024-2025.Rst")));
}

TEST_F(ArrangeTest, LeftoversGoOnlyFromTheTopFolders)
{
    const QStringList gone = {"Zararo/a.tmp", "Zararo/B.TMP", "Zararo/c.Dll", "Zararo/d.ldb", ".Settings.Rst/e.tmp"};
    const QStringList kept = {"Zararo/2024_2025/f.tmp", "Zararo/EDU111.Rst", ".Settings.Rst/Repo_Tp.Dll",
                              ".Settings.Rst/Result_Load.Dll"};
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

    EXPECT_TRUE(Reset_Settings_Folder());
    EXPECT_EQ(filesIn(dir), QStringList({"Result_Load.Dll", "Settings.Dat"}));
    EXPECT_EQ(QFileInfo(folders::join(dir, "Settings.Dat")).size(), 0);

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

    writeFile(folders::settingsFile("Colo.Dll"), "3    ");
    ASSERT_TRUE(Read_Colour_Scheme(&scheme));
    EXPECT_EQ(scheme, 3);
}

TEST(ColourScheme, IsNeitherWrittenNorReadWithoutTheSettingsFolder)
{
    TempHome home;
    EXPECT_FALSE(Write_Colour_Scheme(2));
    int scheme = 7;
    EXPECT_FALSE(Read_Colour_Scheme(&scheme));
    EXPECT_EQ(scheme, 7);
    EXPECT_FALSE(QFileInfo::exists(folders::settingsDir()));
}

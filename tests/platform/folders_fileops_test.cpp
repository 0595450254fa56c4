/*
 * Checks the helpers for folders, files and fixed-length records inside a temporary home folder.
 * The folder tests cover how program paths map into the home folder and how paths compare once
 * links and dots are resolved. The file tests cover listing, copying and renaming, above all that
 * a file in the way is not replaced unasked. The record tests compare exact bytes, because a
 * record's place in the file follows from its number and length.
 */
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/recordfile.h"

#include "support/temp_home.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using FoldersTest = HomeTest;

TEST_F(FoldersTest, FixedFoldersLiveInTheHomeFolder)
{
    EXPECT_EQ(folders::zararoRoot(), home.path() + QStringLiteral("/Zararo"));
    EXPECT_EQ(folders::backupRoot(), home.path() + QStringLiteral("/ResultBackUp"));
    EXPECT_EQ(folders::settingsFile(QStringLiteral("Colo.Dll")), home.path() + QStringLiteral("/.Settings.Rst/Colo.Dll"));
    // The drive and its root become the home folder and the backslashes become slashes.
    EXPECT_EQ(folders::fromProgramPath(QStringLiteral("C:\\Zararo\\2024_2025\\A.Rst")),
              home.path() + QStringLiteral("/Zararo/2024_2025/A.Rst"));
    // Settings.Rst gains a leading dot on the way, so it is the same folder that settingsFile()
    // uses.
    EXPECT_EQ(folders::fromProgramPath(QStringLiteral("C:\\Settings.Rst\\Rpt.Dll")),
              home.path() + QStringLiteral("/.Settings.Rst/Rpt.Dll"));
}

TEST_F(FoldersTest, DesktopFollowsTheUserDirsFileAndIsCreated)
{
    // With no user-dirs file yet the name Desktop is used, and asking for the folder creates it.
    EXPECT_EQ(folders::desktop(), home.path() + QStringLiteral("/Desktop"));
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/Desktop")).exists());
    writeFile(home.file(QStringLiteral(".config/user-dirs.dirs")),
              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // The file is written after the first call, so the answer must be read anew and not
    // remembered. $HOME stands for the home folder.
    EXPECT_EQ(folders::desktop(), home.path() + QStringLiteral("/Schreibtisch"));
    EXPECT_EQ(folders::documents(), home.path() + QStringLiteral("/Dokumente"));
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/Dokumente")).exists());
}

TEST_F(FoldersTest, PathsCompareCanonically)
{
    // The folder must exist for the dots and the link below to be resolved on disk.
    QDir().mkpath(home.file(QStringLiteral("Zararo/2024_2025")));
    const QString root = folders::zararoRoot();
    EXPECT_TRUE(folders::samePath(root, root + QStringLiteral("/2024_2025/..")));
    // A.Rst itself does not exist; a file about to be written can be tested too.
    EXPECT_TRUE(folders::isUnder(root + QStringLiteral("/2024_2025/A.Rst"), root));
    EXPECT_TRUE(folders::isUnder(root, root));
    // ZararoOld starts with the same letters as the root, so comparing the beginnings of the texts
    // would wrongly accept it.
    EXPECT_FALSE(folders::isUnder(home.file(QStringLiteral("ZararoOld/A.Rst")), root));
    EXPECT_FALSE(folders::samePath(root, home.file(QStringLiteral("zararo"))));  // case matters here
    ASSERT_TRUE(QFile::link(root, home.file(QStringLiteral("link"))));
    EXPECT_TRUE(folders::isUnder(home.file(QStringLiteral("link/2024_2025")), root));
}

TEST_F(FoldersTest, ListingMatchesPatternsWithoutCaseAndShowsHiddenFiles)
{
    const QString dir = home.file(QStringLiteral("d"));
    for (const char* n : {"A.Rst", "B.RST", ".EDU1112024-2025.Rst", "c.rst.bak", "d.txt"})
        writeFile(dir + u'/' + QString::fromLatin1(n));
    // c.rst.bak stays out because the pattern has to match the whole name.
    EXPECT_EQ(fileops::listFiles(dir, QStringLiteral("*.Rst")),
              (QStringList{".EDU1112024-2025.Rst", "A.Rst", "B.RST"}));
    bool ok = true;
    EXPECT_TRUE(fileops::listFiles(home.file(QStringLiteral("nowhere")), QStringLiteral("*"), &ok).isEmpty());
    // The flag tells a folder that cannot be listed from one with no matches, as both give an
    // empty list.
    EXPECT_FALSE(ok);
}

TEST_F(FoldersTest, CopyAndRenameNeverLoseTheSource)
{
    const QString a = home.file(QStringLiteral("a.Rst"));
    const QString b = home.file(QStringLiteral("b.Rst"));
    writeFile(a, "first");
    writeFile(b, "second");
    // The last argument says whether an existing target may be replaced.
    EXPECT_FALSE(fileops::copyFile(a, b, false));
    EXPECT_EQ(readFile(b), QByteArray("second"));
    EXPECT_TRUE(fileops::copyFile(a, b, true));
    EXPECT_EQ(readFile(b), QByteArray("first"));
    EXPECT_FALSE(fileops::renameFile(a, b));  // would replace another file
    EXPECT_TRUE(fileops::exists(a));
    const QString c = home.file(QStringLiteral("sub/c.Rst"));
    // The target's folder is made first, and the rename then moves the file into it.
    QDir().mkpath(home.file(QStringLiteral("sub")));
    EXPECT_TRUE(fileops::renameFile(a, c));
    EXPECT_FALSE(fileops::exists(a));
    EXPECT_EQ(readFile(c), QByteArray("first"));
    EXPECT_FALSE(fileops::copyFile(home.file(QStringLiteral("missing")), b, true));
}

TEST_F(FoldersTest, RecordsAreWrittenInPlace)
{
    const QString f = home.file(QStringLiteral("rec.Dll"));
    ASSERT_TRUE(recordfile::put(f, 10, 1, "2    "));
    EXPECT_EQ(readFile(f), QByteArray("2    "));
    ASSERT_TRUE(recordfile::put(f, 10, 3, "xy"));
    // Record n starts at (n - 1) times the length, so record 3 starts at byte 20. The 5 bytes of
    // record 1, 15 zero bytes and "xy" make 22; the length is spelled out because the text holds
    // zero bytes.
    EXPECT_EQ(readFile(f), QByteArray("2    \0\0\0\0\0\0\0\0\0\0\0\0\0\0\0xy", 22));
    QByteArray r;
    ASSERT_TRUE(recordfile::get(f, 10, 1, &r));
    // Reading gives the full record length, with zero bytes where nothing was written.
    EXPECT_EQ(r, QByteArray("2    \0\0\0\0\0", 10));
    // Record 9 would start at byte 80, past the 22 bytes of the file. That is no failure but a
    // record of zeros, whereas a missing file is one.
    ASSERT_TRUE(recordfile::get(f, 10, 9, &r));
    EXPECT_EQ(r, QByteArray(10, '\0'));
    EXPECT_FALSE(recordfile::get(home.file(QStringLiteral("none.Dll")), 10, 1, &r));
}

}  // namespace

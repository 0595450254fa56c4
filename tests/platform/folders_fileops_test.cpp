/*
 * Checks the folder layout, path comparison, listing, staged writing and fixed-size records
 * against real files in a temporary home. The staged tests follow one path: a StagedFile writes to
 * a hidden neighbour of its target, commit() puts that in the target's place, and destruction
 * without a commit removes it. Helpers list what is left in the folder and read permission bits,
 * so the tests see the effect on disk and not only the return values.
 */
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/recordfile.h"

#include "support/temp_home.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using FoldersTest = HomeTest;

TEST_F(FoldersTest, FixedFoldersLiveInTheHomeFolder)
{
    EXPECT_EQ(folders::zararoRoot(), home.path() + QStringLiteral("/Zararo"));
    EXPECT_EQ(folders::backupRoot(), home.path() + QStringLiteral("/ResultBackUp"));
    EXPECT_EQ(folders::settingsFile(QStringLiteral("Colo.Dll")), home.path() + QStringLiteral("/.Settings.Rst/Colo.Dll"));
    // A path with a drive and backslashes is mapped by its first folder: C:\Zararo goes to Zararo
    // in the home folder, while C:\Settings.Rst gains a leading dot. The rest keeps its parts with
    // the slashes turned.
    EXPECT_EQ(folders::fromProgramPath(QStringLiteral("C:\\Zararo\\2024_2025\\A.Rst")),
              home.path() + QStringLiteral("/Zararo/2024_2025/A.Rst"));
    EXPECT_EQ(folders::fromProgramPath(QStringLiteral("C:\\Settings.Rst\\Rpt.Dll")),
              home.path() + QStringLiteral("/.Settings.Rst/Rpt.Dll"));
}

TEST_F(FoldersTest, DesktopFollowsTheUserDirsFileAndIsCreated)
{
    EXPECT_EQ(folders::desktop(), home.path() + QStringLiteral("/Desktop"));
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/Desktop")).exists());
    writeFile(home.file(QStringLiteral(".config/user-dirs.dirs")),
              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // The same call gave Desktop a moment ago, so the file is read again on each call and $HOME in
    // it is expanded.
    EXPECT_EQ(folders::desktop(), home.path() + QStringLiteral("/Schreibtisch"));
    EXPECT_EQ(folders::documents(), home.path() + QStringLiteral("/Dokumente"));
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/Dokumente")).exists());
}

TEST_F(FoldersTest, PathsCompareCanonically)
{
    QDir().mkpath(home.file(QStringLiteral("Zararo/2024_2025")));
    const QString root = folders::zararoRoot();
    EXPECT_TRUE(folders::samePath(root, root + QStringLiteral("/2024_2025/..")));
    EXPECT_TRUE(folders::isUnder(root + QStringLiteral("/2024_2025/A.Rst"), root));
    EXPECT_TRUE(folders::isUnder(root, root));
    // ZararoOld begins with the same letters as the root, so a plain text prefix test would
    // wrongly accept it; the match must end at a folder boundary.
    EXPECT_FALSE(folders::isUnder(home.file(QStringLiteral("ZararoOld/A.Rst")), root));
    EXPECT_FALSE(folders::samePath(root, home.file(QStringLiteral("zararo"))));  // case matters here
    ASSERT_TRUE(QFile::link(root, home.file(QStringLiteral("link"))));
    // The link points at the root, so the answer is right only if links are resolved before
    // comparing.
    EXPECT_TRUE(folders::isUnder(home.file(QStringLiteral("link/2024_2025")), root));
}

TEST_F(FoldersTest, ListingMatchesPatternsWithoutCaseAndShowsHiddenFiles)
{
    const QString dir = home.file(QStringLiteral("d"));
    // c.rst.bak contains the extension but does not end with it, so the pattern must cover the
    // whole name.
    for (const char* n : {"A.Rst", "B.RST", ".EDU1112024-2025.Rst", "c.rst.bak", "d.txt"})
        writeFile(dir + u'/' + QString::fromLatin1(n));
    EXPECT_EQ(fileops::listFiles(dir, QStringLiteral("*.Rst")),
              (QStringList{".EDU1112024-2025.Rst", "A.Rst", "B.RST"}));
    bool ok = true;
    // An unreadable folder and one without matches both give an empty list; only the flag tells
    // them apart.
    EXPECT_TRUE(fileops::listFiles(home.file(QStringLiteral("nowhere")), QStringLiteral("*"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

// The hidden files of dir, the staged ones among them.
QStringList hiddenFiles(const QString& dir)
{
    // The Hidden filter adds dot files to the plain ones, so a result of just A.Rst proves that no
    // staged file is left.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The mask drops the file type bits and keeps the permissions with the setuid, setgid and sticky
// bits. If stat() fails, the zeroed struct gives 0.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// A staged name is a dot, the target's name, ".staged-" and exactly six letters or digits. In
// "..staged-abcdef" the marker follows the first dot at once, which leaves the target's name
// empty.
TEST(StagedNames, AreKnownByNameAlone)
{
    const struct {
        const char* name;
        bool staged;
    } cases[] = {
        {".EDU1112024-2025.Rst.staged-a1B2c3", true},
        {".Zararo.staged-ZZZZZZ", true},
        {"..staged-abcdef", false},                    // no name of a target
        {"EDU111.Rst.staged-a1B2c3", false},           // not hidden
        {".EDU111.Rst.staged-a1B2c", false},           // random part too short
        {".EDU111.Rst.staged-a1B2c3d", false},         // ... too long, or
        {".EDU111.Rst.staged-a1B2c!", false},          // ... not letters and digits
        {".EDU111.Rst.staged-a1B2c3-journal", false},  // its journal goes with it, not as it
        {".EDU111.Rst.tmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileops::isStagedName(QString::fromLatin1(c.name)), c.staged) << c.name;
}

TEST_F(FoldersTest, AStagedFileReplacesItsTargetWholeAndLeavesNothingBeside)
{
    const QString dir = home.file(QStringLiteral("d"));
    const QString target = dir + QStringLiteral("/A.Rst");
    writeFile(target, "old");
    {
        // The inner block ends the object's life before the folder is checked, so its destructor
        // is covered as well.
        fileops::StagedFile staged(target);
        ASSERT_TRUE(staged.open());
        EXPECT_TRUE(fileops::isStagedName(QFileInfo(staged.path()).fileName()));
        EXPECT_TRUE(QFileInfo(staged.path()).fileName().startsWith(QStringLiteral(".A.Rst.")));
        ASSERT_TRUE(staged.write("new"));
        // Until it is committed the target is as it was.
        EXPECT_EQ(readFile(target), QByteArray("old"));
        ASSERT_TRUE(staged.commit());
    }
    EXPECT_EQ(readFile(target), QByteArray("new"));
    EXPECT_EQ(hiddenFiles(dir), QStringList{QStringLiteral("A.Rst")});

    // Given up (or failed) at any point, the staged file goes and the target stays.
    {
        fileops::StagedFile staged(target);
        ASSERT_TRUE(staged.open());
        ASSERT_TRUE(staged.write("half"));
    }
    EXPECT_EQ(readFile(target), QByteArray("new"));
    EXPECT_EQ(hiddenFiles(dir), QStringList{QStringLiteral("A.Rst")});

    // Where a file must not be replaced, one that is there stays and the call fails.
    fileops::StagedFile staged(target);
    ASSERT_TRUE(staged.open());
    ASSERT_TRUE(staged.write("other"));
    QString why;
    EXPECT_FALSE(staged.commit(&why, fileops::StagedFile::Commit::KeepExisting));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readFile(target), QByteArray("new"));
    // The object is still alive here, so the failed commit itself removed the staged file, not the
    // destructor.
    EXPECT_EQ(hiddenFiles(dir), QStringList{QStringLiteral("A.Rst")});
    const QString fresh = dir + QStringLiteral("/B.Rst");
    fileops::StagedFile created(fresh);
    ASSERT_TRUE(created.open() && created.write("b"));
    EXPECT_TRUE(created.commit(nullptr, fileops::StagedFile::Commit::KeepExisting));
    EXPECT_EQ(readFile(fresh), QByteArray("b"));
}

TEST_F(FoldersTest, OpeningClearsWhatEarlierWritesOfTheSameFileLeftStaged)
{
    const QString dir = home.file(QStringLiteral("d"));
    const QStringList own = {".A.Rst.staged-000000", ".A.Rst.staged-abcdef", ".A.Rst.staged-abcdef-journal"};
    // Near misses that must survive: another target, a target whose name merely resembles A.Rst, a
    // random part of three characters, and the target itself.
    const QStringList others = {".B.Rst.staged-abcdef", ".AA.Rst.staged-abcdef", ".A.Rst.staged-abc", "A.Rst"};
    for (const QString& name : own + others)
        writeFile(dir + u'/' + name, "left");
    fileops::StagedFile staged(dir + QStringLiteral("/A.Rst"));
    ASSERT_TRUE(staged.open());
    for (const QString& name : own)
        EXPECT_FALSE(QFile::exists(dir + u'/' + name)) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFile::exists(dir + u'/' + name)) << name.toStdString();

    // Without a target every staged file of the folder goes, and nothing else.
    fileops::removeStaged(dir);
    EXPECT_EQ(hiddenFiles(dir), (QStringList{".A.Rst.staged-abc", "A.Rst"}));
}

TEST_F(FoldersTest, AWrittenFileHasTheModeOfTheFileItReplacesOrOfANewFile)
{
    // A new file gets 0666 without the umask bits: 0666 with 022 gives 0644, with 077 it gives
    // 0600. A replaced file passes its mode on whatever the umask, so 0664 stays 0664 under 077.
    const struct {
        const char* what;
        int existing;  // -1: no file there
        mode_t umask;
        mode_t expected;
    } cases[] = {
        {"new, umask 022", -1, 022, 0644},
        {"new, umask 002", -1, 002, 0664},
        {"new, umask 077", -1, 077, 0600},
        {"replacing a 0640 file", 0640, 022, 0640},
        {"replacing a 0664 file", 0664, 077, 0664},
    };
    QDir().mkpath(home.file(QStringLiteral("m")));
    // The umask belongs to the whole process and can be read only by setting it, so the old value
    // is kept here and put back after the loop.
    const mode_t before = ::umask(022);
    for (const auto& c : cases) {
        const QString path = home.file(QStringLiteral("m/") + QLatin1String(c.what));
        QFile::remove(path);
        if (c.existing >= 0) {
            writeFile(path, "old");
            // chmod() ignores the umask, so the old file has exactly the mode in the table
            // whichever umask the previous case left.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(c.existing)), 0);
        }
        ::umask(c.umask);
        QString why;
        EXPECT_TRUE(fileops::writeFileAtomic(path, "new", &why)) << why.toStdString();
        EXPECT_EQ(modeOf(path), c.expected) << c.what;
        EXPECT_EQ(readFile(path), QByteArray("new")) << c.what;
    }
    ::umask(before);
}

TEST_F(FoldersTest, RecordsAreWrittenInPlace)
{
    const QString f = home.file(QStringLiteral("rec.Dll"));
    ASSERT_TRUE(recordfile::put(f, 10, 1, "2    "));
    EXPECT_EQ(readFile(f), QByteArray("2    "));
    // Records count from 1, so record 3 of size 10 starts at byte 20. The file held 5 bytes; 15
    // zero bytes fill the gap and the two new ones make 22.
    ASSERT_TRUE(recordfile::put(f, 10, 3, "xy"));
    EXPECT_EQ(readFile(f), QByteArray("2    \0\0\0\0\0\0\0\0\0\0\0\0\0\0\0xy", 22));
    QByteArray r;
    ASSERT_TRUE(recordfile::get(f, 10, 1, &r));
    EXPECT_EQ(r, QByteArray("2    \0\0\0\0\0", 10));
    // Record 9 would start at byte 80, past the end. That is no failure: it reads as ten zero
    // bytes, whereas a missing file makes the call fail.
    ASSERT_TRUE(recordfile::get(f, 10, 9, &r));
    EXPECT_EQ(r, QByteArray(10, '\0'));
    EXPECT_FALSE(recordfile::get(home.file(QStringLiteral("none.Dll")), 10, 1, &r));
}

}  // namespace

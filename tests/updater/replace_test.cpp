#include "updater/replace.h"
#include "updater/updater_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace updatertest;

namespace {

enum class Folder {
    Missing,
    Empty,
    Installed,       // holds the old Zararo
    OtherFileOnly,   // holds a file, but no Zararo yet
    HiddenOnly,      // a hidden file and a subfolder with a file in it
    Unwritable,      // holds a file, and Zararo cannot be replaced: it is a folder
};

enum class Source { Good, Missing };

// What a folder's Zararo is after the update.
enum class End { None, Old, New, NewFresh, Folder };

struct Line {
    int folder;
    bool updated;
};

struct Case {
    const char* what;
    Folder first;
    Folder second;
    Source source;
    std::vector<Line> lines;
    End firstEnd;
    End secondEnd;
};

class ReplaceTest : public UpdaterTest {
protected:
    QString folder(int n) const { return n == 1 ? folder1() : folder2(); }

    void make(const QString& dir, Folder kind)
    {
        switch (kind) {
        case Folder::Missing:
            break;
        case Folder::Empty:
            QDir().mkpath(dir);
            break;
        case Folder::Installed:
            writeWithMode(dir + "/Zararo", oldProgram(), kInstalledMode);
            writeFile(dir + "/readme.txt", "Zararo");
            break;
        case Folder::OtherFileOnly:
            writeFile(dir + "/readme.txt", "Zararo");
            break;
        case Folder::HiddenOnly:
            writeWithMode(dir + "/.Zararo", oldProgram(), kInstalledMode);
            writeFile(dir + "/lib/libhelper.so", "library");
            break;
        case Folder::Unwritable:
            writeFile(dir + "/Zararo/in the way", "a folder where the program should be");
            writeFile(dir + "/readme.txt", "Zararo");
            break;
        }
    }

    void expectEnd(const QString& dir, End end, const char* what)
    {
        const QString target = dir + "/Zararo";
        const QFileInfo fi(target);
        switch (end) {
        case End::None:
            EXPECT_FALSE(fi.exists()) << what << ": " << target.toStdString();
            break;
        case End::Folder:
            EXPECT_TRUE(fi.isDir()) << what;
            break;
        case End::Old:
        case End::New:
        case End::NewFresh:
            EXPECT_EQ(readFile(target), end == End::Old ? oldProgram() : newProgram()) << what;
            EXPECT_EQ(modeOf(target), end == End::NewFresh ? kExecutable : kInstalledMode) << what;
            break;
        }
        // Nothing half-done is left beside it.
        EXPECT_TRUE(QDir(dir).entryList({".Zararo.*"}, QDir::Files | QDir::Hidden).isEmpty()) << what;
    }

    QString expectedText(const std::vector<Line>& lines) const
    {
        QStringList out;
        for (const Line& l : lines) {
            const QString target = folder(l.folder) + "/Zararo";
            out << (l.updated ? target + " UPDATED" : "Eror Copying Zararo.exe file (" + target + ")");
        }
        return out.join('\n');
    }
};

TEST_F(ReplaceTest, EachFolderIsTriedAndEachOutcomeShown)
{
    const Case cases[] = {
        {"only the first folder", Folder::Installed, Folder::Missing, Source::Good, {{1, true}}, End::New, End::None},
        {"only the second folder", Folder::Missing, Folder::Installed, Source::Good, {{2, true}}, End::None, End::New},
        {"both folders", Folder::Installed, Folder::Installed, Source::Good, {{1, true}, {2, true}}, End::New,
         End::New},
        {"neither folder", Folder::Empty, Folder::Missing, Source::Good, {}, End::None, End::None},
        // Passed over before the new build is looked at: its absence is no failure here.
        {"hidden files and subfolders only", Folder::HiddenOnly, Folder::HiddenOnly, Source::Missing, {}, End::None,
         End::None},
        {"a folder with files but no program yet", Folder::OtherFileOnly, Folder::Missing, Source::Good, {{1, true}},
         End::NewFresh, End::None},
        {"the new build missing", Folder::Installed, Folder::Installed, Source::Missing, {{1, false}, {2, false}},
         End::Old, End::Old},
        {"the first target cannot be written", Folder::Unwritable, Folder::Installed, Source::Good,
         {{1, false}, {2, true}}, End::Folder, End::New},
        {"the second target cannot be written", Folder::Installed, Folder::Unwritable, Source::Good,
         {{1, true}, {2, false}}, End::New, End::Folder},
    };
    for (const Case& c : cases) {
        QDir(folder1()).removeRecursively();
        QDir(folder2()).removeRecursively();
        QFile::remove(newBuild());
        make(folder1(), c.first);
        make(folder2(), c.second);
        if (c.source == Source::Good)
            putNewBuild();

        const QList<veltrin::FolderOutcome> outcomes = veltrin::updateFolders(newBuild(), veltrin::installFolders());
        EXPECT_EQ(veltrin::outcomeText(outcomes), expectedText(c.lines)) << c.what;
        expectEnd(folder1(), c.firstEnd, c.what);
        expectEnd(folder2(), c.secondEnd, c.what);
        if (c.source == Source::Good) {
            EXPECT_EQ(readFile(newBuild()), newProgram()) << c.what << ": the new build stays as it was";
        }
    }
}

// The new build must be a program this machine runs; anything else replaces nothing.
TEST_F(ReplaceTest, ANewBuildThatIsNoProgramOfThisMachineReplacesNothing)
{
    const QByteArray good = newProgram();
    auto patched = [&](int at, char value) {
        QByteArray b = good;
        b[at] = value;
        return b;
    };
    struct Bad {
        const char* what;
        QByteArray bytes;
        bool executable;
    };
    const Bad bads[] = {
        {"no executable permission", good, false},
        {"a script", "#!/bin/sh\necho new\n", true},
        {"a text file", "Zararo 2025\n", true},
        {"an empty file", "", true},
        {"a cut-off header", good.left(20), true},
        {"a program of another machine", patched(18, static_cast<char>(good[18] + 1)), true},
        {"a program of the other word size", patched(4, good[4] == 2 ? 1 : 2), true},
        {"a program of the other byte order", patched(5, good[5] == 1 ? 2 : 1), true},
        {"an object file, not a program", patched(16, 1), true},
    };
    ASSERT_TRUE(veltrin::runsHere(good)) << "the fixture's program must pass";
    writeWithMode(folder1() + "/Zararo", oldProgram(), kInstalledMode);
    for (const Bad& b : bads) {
        writeWithMode(newBuild(), b.bytes, b.executable ? kExecutable : kNotExecutable);
        const QList<veltrin::FolderOutcome> outcomes = veltrin::updateFolders(newBuild(), veltrin::installFolders());
        ASSERT_EQ(outcomes.size(), 1) << b.what;
        EXPECT_EQ(outcomes[0].outcome, veltrin::Outcome::Failed) << b.what;
        EXPECT_EQ(veltrin::outcomeText(outcomes), "Eror Copying Zararo.exe file (" + folder1() + "/Zararo)")
            << b.what;
        EXPECT_EQ(readFile(folder1() + "/Zararo"), oldProgram()) << b.what;
        EXPECT_EQ(modeOf(folder1() + "/Zararo"), kInstalledMode) << b.what;
    }
}

// A run killed at any moment leaves at most its staged file, which the next run clears before
// it writes: after a complete run nothing of the killed one is left in either folder.
TEST_F(ReplaceTest, AKilledRunLeavesNothingAfterTheNextRun)
{
    // A program of some size, so that the kill can fall inside the writing.
    QByteArray big = newProgram();
    big.append(QByteArray(8 << 20, '\0'));
    for (int kill = 0; kill < 6; ++kill) {
        SCOPED_TRACE(kill);
        for (const QString& dir : {folder1(), folder2()}) {
            QDir(dir).removeRecursively();
            make(dir, Folder::Installed);
        }
        putNewBuild(big);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            veltrin::updateFolders(newBuild(), veltrin::installFolders());
            _exit(0);
        }
        // The first time at the staged file's appearance, then a little later each time.
        const QString dir = kill % 2 == 0 ? folder1() : folder2();
        QElapsedTimer clock;
        clock.start();
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            const bool staged = !QDir(dir).entryList({".Zararo.*"}, QDir::Files | QDir::Hidden).isEmpty();
            if (staged && clock.nsecsElapsed() / 1000 >= (kill / 2) * 2000) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                break;
            }
            ::usleep(20);
        }
        putNewBuild();
        const QList<veltrin::FolderOutcome> outcomes = veltrin::updateFolders(newBuild(), veltrin::installFolders());
        ASSERT_EQ(outcomes.size(), 2);
        for (const QString& d : {folder1(), folder2()})
            expectEnd(d, End::New, "after a killed run");
    }
}

// An installation folder left blank in the settings is no folder, not the current one.
TEST_F(ReplaceTest, ABlankFolderSettingIsPassedOver)
{
    writeFile(home.file(".config/Zararo/Zararo.conf"), QStringLiteral("[Install]\nFolder1=\nFolder2=%1\n")
                                                           .arg(folder2()).toUtf8());
    const QString current = home.file("current");
    writeWithMode(current + "/Zararo", oldProgram(), kInstalledMode);
    ASSERT_TRUE(QDir::setCurrent(current));
    putNewBuild();
    EXPECT_TRUE(veltrin::updateFolders(newBuild(), veltrin::installFolders()).isEmpty());
    EXPECT_EQ(readFile(current + "/Zararo"), oldProgram());
}

// A Zararo that is running goes on running from its old file and starts from the new one
// next time; writing into the running file would have failed instead.
TEST_F(ReplaceTest, ARunningProgramKeepsRunningOnItsOldFile)
{
    const QString target = folder1() + "/Zararo";
    writeWithMode(target, readFile("/bin/sleep"), kExecutable);
    putNewBuild();
    QProcess running;
    running.start(target, {"30"});
    ASSERT_TRUE(running.waitForStarted(10000)) << running.errorString().toStdString();

    const QList<veltrin::FolderOutcome> outcomes = veltrin::updateFolders(newBuild(), veltrin::installFolders());
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes[0].outcome, veltrin::Outcome::Updated) << outcomes[0].error.toStdString();
    EXPECT_EQ(readFile(target), newProgram());

    EXPECT_EQ(running.state(), QProcess::Running);
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(running.processId())).symLinkTarget();
    EXPECT_TRUE(exe.endsWith(" (deleted)")) << exe.toStdString();

    running.kill();
    running.waitForFinished(10000);
}

}  // namespace

/*
 * Runs the updater's replacement step on real folders and real program files, and checks both the
 * report and what is left on disk. A test lays out the installation folders and a new build
 * through the fixture, calls updateFolders with the build's path and the folder list, and holds
 * outcomeText, file bytes and permissions against what it expects. The list comes from
 * installFolders, which follows the settings file the fixture wrote, or is given directly as
 * folder1. The first two tests are tables; the others cover a killed run, a size limit, a blank
 * setting and a running program.
 */
#include "updater/replace.h"
#include "updater/updater_fixture.h"
#include "support/child_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace updatertest;

namespace {

// The starting states make can lay out. The table expects no line at all for Missing, Empty and
// HiddenOnly, which have no visible file directly in the folder, and one line for each of the
// other three.
enum class Folder {
    Missing,
    Empty,
    Installed,       // holds the old Zararo
    OtherFileOnly,   // holds a file, but no Zararo yet
    HiddenOnly,      // a hidden file and a subfolder with a file in it
    // Blocks the replacement without permission bits, which would not hold back a test run by the
    // superuser.
    Unwritable,      // holds a file, and Zararo cannot be replaced: it is a folder
};

enum class Source { Good, Missing };

// What a folder's Zararo is after the update.
enum class End { None, Old, New, NewFresh, Folder };

// A folder's line: updated, or the failure with the file it names and what followed the name.
struct Line {
    // 1 or 2, turned into a path by folder().
    int folder;
    bool updated;
    const char* fault = nullptr;  // " is missing" of the new build, otherwise of the target
};

struct Case {
    const char* what;
    Folder first;
    Folder second;
    Source source;
    // In folder order, with no entry for a folder that is passed over; an empty list means an
    // empty report.
    std::vector<Line> lines;
    End firstEnd;
    End secondEnd;
};

class ReplaceTest : public UpdaterTest {
protected:
    QString folder(int n) const { return n == 1 ? folder1() : folder2(); }

    // Expects dir to be gone already: it only adds files, so leftovers would turn one kind of
    // folder into another. writeFile makes the folders it needs, so Empty is the one kind that
    // calls mkpath.
    void make(const QString& dir, Folder kind)
    {
        switch (kind) {
        case Folder::Missing:
            break;
        case Folder::Empty:
            QDir().mkpath(dir);
            break;
        case Folder::Installed:
            // The mode differs from the new build's own (750 here, 755 there), so the check
            // afterwards can tell a kept mode from a copied one.
            writeWithMode(dir + "/Zararo", oldProgram(), kInstalledMode);
            writeFile(dir + "/readme.txt", "Zararo");
            break;
        case Folder::OtherFileOnly:
            writeFile(dir + "/readme.txt", "Zararo");
            break;
        case Folder::HiddenOnly:
            // A listing of the folder's own visible files finds neither of these: one name begins
            // with a dot, the other file lies a level down.
            writeWithMode(dir + "/.Zararo", oldProgram(), kInstalledMode);
            writeFile(dir + "/lib/libhelper.so", "library");
            break;
        case Folder::Unwritable:
            // Writing a file below dir/Zararo makes a folder of that name. The readme.txt beside
            // it keeps the installation folder from being passed over.
            writeFile(dir + "/Zararo/in the way", "a folder where the program should be");
            writeFile(dir + "/readme.txt", "Zararo");
            break;
        }
    }

    // A program put in place of an old one must keep the old one's mode, so Old and New both
    // expect kInstalledMode. NewFresh had nothing to take a mode from and must end with
    // kExecutable.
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

    // Builds the report a row should give, its lines joined by newlines with none at the end. {1,
    // true} gives folder1's Zararo path and " UPDATED"; {1, false, " is missing"} names the new
    // build inside the brackets, while " is not a file" follows the target's path.
    QString expectedText(const std::vector<Line>& lines) const
    {
        QStringList out;
        for (const Line& l : lines) {
            const QString target = folder(l.folder) + "/Zararo";
            // A null fault makes a null QString, which differs from " is missing", so updated
            // lines pass through here without harm.
            const QString named = QString(l.fault) == " is missing" ? newBuild() : target;
            out << (l.updated ? target + " UPDATED" : "Eror Copying Zararo.exe file (" + named + l.fault + ")");
        }
        return out.join('\n');
    }
};

// Rows with one good and one bad folder show that the two are handled on their own: a failure in
// the first does not stop the second, and a failure in the second does not undo the first.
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
        {"the new build missing", Folder::Installed, Folder::Installed, Source::Missing,
         {{1, false, " is missing"}, {2, false, " is missing"}},
         End::Old, End::Old},
        {"the first target cannot be written", Folder::Unwritable, Folder::Installed, Source::Good,
         {{1, false, " is not a file"}, {2, true}}, End::Folder, End::New},
        {"the second target cannot be written", Folder::Installed, Folder::Unwritable, Source::Good,
         {{1, true}, {2, false, " is not a file"}}, End::New, End::Folder},
    };
    for (const Case& c : cases) {
        // The rows share one temporary home, so both folders and the build go first; a Zararo left
        // from the row before would make a Missing folder an Installed one.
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
        // The build is copied, not moved: two folders may take it in one run, and it must still be
        // whole afterwards.
        if (c.source == Source::Good) {
            EXPECT_EQ(readFile(newBuild()), newProgram()) << c.what << ": the new build stays as it was";
        }
    }
}

// Where a section header table starts, so a program can be cut just before it.
quint64 sectionHeadersAt(const QByteArray& elf)
{
    // In an ELF header byte 4 is 2 for 64-bit files and byte 5 is 1 for little-endian ones. The
    // offset of the section header table is 8 bytes at 40 in the 64-bit form and 4 bytes at 32 in
    // the 32-bit form. The caller must pass at least a whole header.
    const bool wide = elf[4] == 2, little = elf[5] == 1;
    const int at = wide ? 40 : 32, width = wide ? 8 : 4;
    quint64 v = 0;
    // Puts the number together from its highest byte down, so a little-endian field is read
    // backwards: the bytes 40 1F 00 00 give 0x1F40, which is 8000.
    for (int i = 0; i < width; ++i)
        v = (v << 8) | static_cast<unsigned char>(elf[at + (little ? width - 1 - i : i)]);
    return v;
}

// A shared library of this machine, as the dynamic loader finds it.
QString sharedLibrary()
{
    // dladdr tells which file holds the address of a loaded function, so the test needs no fixed
    // library path. The handle is tested before dlsym, which could take a null one as a search
    // through the whole process. Failure gives an empty string, and the caller asserts on it.
    void* z = dlopen("libz.so.1", RTLD_NOW);
    Dl_info info{};
    if (!z || !dladdr(dlsym(z, "zlibVersion"), &info) || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
}

// Only a whole program of this machine is installed, and always so that it can be started;
// anything else leaves the installed program as it was and says why.
TEST_F(ReplaceTest, OnlyAWholeProgramIsInstalledAndItIsAlwaysRunnable)
{
    const QByteArray good = newProgram();
    // This build of Zararo, whose segments run well past its first megabyte.
    const QByteArray big = readFile(ZARARO_BUILD_DIR "/src/Zararo");
    // Guards the cut-off case below, which keeps 1 << 20 = 1048576 bytes: a build hardly longer
    // than that might lose nothing of its segments.
    ASSERT_GT(big.size(), 8 << 20);
    const QString library = sharedLibrary();
    ASSERT_FALSE(library.isEmpty());
    // A copy of the good program with one header byte changed, so a refused build differs from a
    // working one in just the field under test. In ELF, byte 16 begins the file type and byte 18
    // the machine.
    auto patched = [&](int at, char value) {
        QByteArray b = good;
        b[at] = value;
        return b;
    };
    struct Build {
        const char* what;
        QByteArray bytes;
        bool executable;
        const char* fault;  // none: the build is installed
    };
    // The first two rows differ only in the execute bit and must both install with the same final
    // mode, so the download's own mode does not count. The cuts at 20 bytes, at the section
    // headers and at one megabyte each expect a message of their own.
    const Build builds[] = {
        {"a whole program", good, true, nullptr},
        {"a whole program without the execute bit", good, false, nullptr},
        {"the first megabyte of a build of Zararo", big.left(1 << 20), true, "cut short before the end of its segments"},
        {"a program cut at its section headers", good.left(static_cast<qsizetype>(sectionHeadersAt(good))), true,
         "cut short before the end of its section headers"},
        {"a shared library", readFile(library), true, "a library, not a program"},
        {"an object file", patched(16, 1), true, "an object file, not a program"},
        {"a script", "#!/bin/sh\necho new\n", true, "not a program"},
        {"a text file", "Zararo 2025\n", true, "not a program"},
        {"an empty file", "", true, "not a program"},
        {"a cut-off header", good.left(20), true, "cut short in its header"},
        {"a program of another machine", patched(18, static_cast<char>(good[18] + 1)), true,
         "a program for another machine"},
        {"a program of the other word size", patched(4, good[4] == 2 ? 1 : 2), true, "a program for another machine"},
        {"a program of the other byte order", patched(5, good[5] == 1 ? 2 : 1), true,
         "a program for another machine"},
    };

    constexpr QFile::Permissions k644 = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    constexpr QFile::Permissions k640 = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    enum class Target { Mode644, Mode640, LinkTo644, Missing };
    struct Installed {
        const char* what;
        Target target;
        QFile::Permissions after;  // the new program's mode
    };
    // Execute is added for those who may read: 644 becomes 755 and 640 becomes 750, so a program
    // closed to others stays closed to them.
    const Installed targets[] = {
        {"a program of mode 644", Target::Mode644, kExecutable},
        {"a program of mode 640", Target::Mode640, k640 | QFile::ExeOwner | QFile::ExeGroup},
        {"a link to a program of mode 644", Target::LinkTo644, kExecutable},
        {"no program yet", Target::Missing, kExecutable},
    };

    const QString target = folder1() + "/Zararo", linked = folder1() + "/Zararo-1.0";
    // Tries 13 builds over 4 targets, 52 updates in all, each in a folder laid out anew.
    for (const Installed& t : targets) {
        for (const Build& b : builds) {
            const std::string what = std::string(b.what) + " over " + t.what;
            QDir(folder1()).removeRecursively();
            // Keeps the folder from being passed over in the Missing case, where no program is put
            // into it.
            writeFile(folder1() + "/readme.txt", "Zararo");
            switch (t.target) {
            case Target::Mode644:
            case Target::Mode640:
                writeWithMode(target, oldProgram(), t.target == Target::Mode644 ? k644 : k640);
                break;
            case Target::LinkTo644:
                writeWithMode(linked, oldProgram(), k644);
                ASSERT_TRUE(QFile::link(linked, target));
                break;
            case Target::Missing:
                break;
            }
            writeWithMode(newBuild(), b.bytes, b.executable ? kExecutable : kNotExecutable);

            const QList<veltrin::FolderOutcome> outcomes =
                veltrin::updateFolders(newBuild(), veltrin::installFolders());
            // The second folder is never made in this test and gives no outcome.
            ASSERT_EQ(outcomes.size(), 1) << what;
            EXPECT_EQ(readFile(newBuild()), b.bytes) << what << ": the new build stays as it was";
            // The update replaces the link itself and does not write through it, so the file it
            // led to keeps its bytes and mode whether the build was installed or refused.
            if (t.target == Target::LinkTo644) {
                EXPECT_EQ(readFile(linked), oldProgram()) << what;
                EXPECT_EQ(modeOf(linked), k644) << what;
            }
            if (!b.fault) {
                EXPECT_EQ(veltrin::outcomeText(outcomes).toStdString(), (target + " UPDATED").toStdString()) << what;
                EXPECT_EQ(readFile(target), b.bytes) << what;
                EXPECT_FALSE(QFileInfo(target).isSymLink()) << what;
                EXPECT_EQ(modeOf(target), t.after) << what;
                // Starts the installed file for real. It is a copy of /bin/true with a few bytes
                // after its end, so it exits with 0; execute gives a negative number when a
                // program cannot be started.
                EXPECT_EQ(QProcess::execute(target, {}), 0) << what << ": the installed program starts";
                continue;
            }
            EXPECT_EQ(veltrin::outcomeText(outcomes).toStdString(),
                      ("Eror Copying Zararo.exe file (" + newBuild() + ": " + b.fault + ")").toStdString())
                << what;
            // A refusal leaves the target as it was: the same bytes and mode, the same link, or
            // still nothing.
            switch (t.target) {
            case Target::Mode644:
            case Target::Mode640:
                EXPECT_EQ(readFile(target), oldProgram()) << what;
                EXPECT_EQ(modeOf(target), t.target == Target::Mode644 ? k644 : k640) << what;
                break;
            case Target::LinkTo644:
                EXPECT_EQ(QFileInfo(target).symLinkTarget(), linked) << what;
                break;
            case Target::Missing:
                EXPECT_FALSE(QFileInfo::exists(target)) << what;
                break;
            }
        }
    }
}

// Veltrin killed while it writes the new build leaves its staged copy in the installation
// folder; the next complete run clears it as well as installing the build.
TEST_F(ReplaceTest, ARunKilledWhileWritingLeavesNoStagedCopyOnceRunAgain)
{
    writeWithMode(folder1() + "/Zararo", oldProgram(), kInstalledMode);
    writeFile(folder1() + "/readme.txt", "Zararo");
    // Big enough that writing it takes a while.
    const QByteArray build = newProgram() + QByteArray(48 << 20, 'x');
    putNewBuild(build);
    // QDir::Hidden is needed, as staged names begin with a dot. Zararo and readme.txt do not match
    // the pattern.
    auto staged = [&] { return QDir(folder1()).entryList({".Zararo.*"}, QDir::Files | QDir::Hidden); };
    auto runToTheEnd = [&] {
        const QList<veltrin::FolderOutcome> o = veltrin::updateFolders(newBuild(), {folder1()});
        return o.size() == 1 && o[0].outcome == veltrin::Outcome::Updated;
    };

    // Times one whole run, so that the random kills are spread over its length: a run of 200 ms
    // gives delays from 0 to 200000 us.
    QElapsedTimer whole;
    whole.start();
    ASSERT_TRUE(runToTheEnd());
    const qint64 runMs = std::max<qint64>(whole.elapsed(), 1);

    // The seed appears in failure messages, so the same delays can be drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 8; ++round) {
        // The first round is killed as soon as its staged copy appears, the others after a
        // random part of a whole run.
        const bool atAppearance = round == 0;
        const qint64 delayUs = atAppearance ? 0 : std::uniform_int_distribution<qint64>(0, runMs * 1000)(random);
        // The update runs in a child so that it can be killed without ending the test. _exit stops
        // the child there; otherwise it would go on with the test's own loop, and a plain exit
        // would run the exit handlers copied from the parent.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            veltrin::updateFolders(newBuild(), {folder1()});
            _exit(0);
        }
        if (atAppearance) {
            QElapsedTimer waited;
            waited.start();
            // Polls without a pause so as not to miss the staged copy. waitpid gives 0 while the
            // child runs; a child that ends first is collected here, and the waitpid after the
            // kill then fails the test.
            while (staged().isEmpty() && waited.elapsed() < 60000 && waitpid(child, nullptr, WNOHANG) == 0) {
            }
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        }
        ::kill(child, SIGKILL);
        // SIGKILL cannot be caught, so the child has no chance to tidy up. Waiting for it makes
        // sure it has stopped writing before the folder is looked at.
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        // A random delay may fall before the copy is made or after the run is over, so the other
        // rounds cannot demand a leftover.
        if (atAppearance)
            ASSERT_FALSE(staged().isEmpty()) << "the run was killed with its staged copy in the folder";

        EXPECT_TRUE(runToTheEnd()) << "round " << round;
        EXPECT_EQ(staged(), QStringList()) << "round " << round << ", killed after " << delayUs << " us";
        EXPECT_EQ(readFile(folder1() + "/Zararo"), build) << "round " << round;
    }
}

// Under a file-size limit (as "ulimit -f" sets it, and with SIGXFSZ ignored as Veltrin
// ignores it) the write fails: the line says why and the installed program stays.
TEST_F(ReplaceTest, AFileSizeLimitLeavesTheOldProgramAndSaysWhy)
{
    const QString target = folder1() + "/Zararo";
    writeWithMode(target, oldProgram(), kInstalledMode);
    putNewBuild();
    // The limit and the signal setting hold for a whole process, so they are set in a child and do
    // not reach the tests that follow.
    const Child_End end = runInChild([&] {
        // By default SIGXFSZ ends the process; ignored, it lets the write return EFBIG, which the
        // updater can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft and the hard limit are both 4096 bytes, which must be less than the new build
        // or the write would succeed.
        const rlimit rl{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        return veltrin::outcomeText(veltrin::updateFolders(newBuild(), {folder1()})).toUtf8();
    });
    ASSERT_TRUE(end.exited) << "ended by signal " << end.signal;
    EXPECT_EQ(QString::fromUtf8(end.said).toStdString(),
              ("Eror Copying Zararo.exe file (" + target + ": " + QString::fromLocal8Bit(std::strerror(EFBIG)) + ")")
                  .toStdString());
    EXPECT_EQ(readFile(target), oldProgram());
    EXPECT_EQ(modeOf(target), kInstalledMode);
    // The exact list, hidden names included, shows that the staged copy is gone too.
    EXPECT_EQ(QDir(folder1()).entryList(QDir::Files | QDir::Hidden), QStringList{"Zararo"});
}

// An installation folder left blank in the settings is no folder, not the current one.
TEST_F(ReplaceTest, ABlankFolderSettingIsPassedOver)
{
    writeFile(home.file(".config/Zararo/Zararo.conf"), QStringLiteral("[Install]\nFolder1=\nFolder2=%1\n")
                                                           .arg(folder2()).toUtf8());
    // Holds a Zararo of its own, so that a blank setting taken for the current folder would show
    // as an outcome and as changed bytes. The second folder is named in the settings but never
    // made, so the expected list is empty.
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
    // A copy of /bin/sleep, started with 30, is still running when the update comes.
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
    // On Linux /proc/PID/exe leads to the file a process runs from, and " (deleted)" is added once
    // that file has lost its name. It shows that a new file took the name and the old one was not
    // rewritten.
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(running.processId())).symLinkTarget();
    EXPECT_TRUE(exe.endsWith(" (deleted)")) << exe.toStdString();

    running.kill();
    running.waitForFinished(10000);
}

}  // namespace

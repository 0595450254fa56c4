// Each command that writes files, killed at the moment its staged file (or its journal)
// appears and at random moments after, then the next start: no journal may be left beside any
// result and no staged file in any folder the program writes, and every result is whole.

#include "filetools/rules/convert.h"
#include "filetools/rules/duplicate.h"
#include "filetools/rules/excelexport.h"
#include "filetools/rules/excelimport.h"
#include "platform/core/database.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/resultfiles.h"
#include "support/result_fixture.h"
#include "support/temp_home.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/housekeeping.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRows = 40000;
const QString kName = QStringLiteral("EDU1112024-2025.Rst");

QString result() { return folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/") + kName); }
QString stick() { return folders::join(folders::home(), QStringLiteral("Stick")); }

struct Command {
    const char* name;
    // Where its staged file appears; empty: the command writes the result in place.
    std::function<QString()> stagedIn;
    std::function<bool()> run;
    // A folder the start-up does not tidy: the command clears its own leftovers there when it
    // runs again.
    bool runsAgain = false;
};

const Command kCommands[] = {
    {"import",
     nullptr,
     [] {
         Database db;
         QList<Import_Row> rows;
         for (int i = 1; i <= kRows; ++i)
             rows << Import_Row{i, QStringLiteral("NEW/%1").arg(i), 10, 50};
         // A small page cache, so that pages reach the file long before the commit.
         return db.open(result()) && db.exec(QStringLiteral("pragma cache_size=2")) && db.beginTransaction() &&
                Store_Import_Rows(db, rows) && db.commit();
     }},
    {"export",
     [] { return Excel_Export_Folder(); },
     [] {
         QList<Export_Row> rows;
         for (int i = 1; i <= kRows / 4; ++i)
             rows << Export_Row{double(i), QStringLiteral("U/%1").arg(i), 10, 50, 60};
         return Write_Export_Book(folders::join(Excel_Export_Folder(), QStringLiteral("EDU1112024-2025.xlsx")),
                                  {.code = QStringLiteral("EDU111")}, rows);
     }},
    {"copy",
     [] { return stick(); },
     [] { return resultfiles::copy(result(), folders::join(stick(), kName)); },
     true},
    {"duplicate",
     [] { return QFileInfo(result()).absolutePath(); },
     [] {
         return Make_Duplicate(result(), Duplicate_Path(result(), QStringLiteral("EDU111"), 1),
                               QStringLiteral("EDU111."));
     }},
    {"convert",
     [] { return QFileInfo(result()).absolutePath(); },
     [] {
         fileops::StagedFile work(result());
         return Build_Converted_Result(result(), work, fixtureHeader()) && resultfiles::commit(work);
     }},
    {"create",
     [] { return QFileInfo(result()).absolutePath(); },
     [] {
         return Create_Result_File(folders::join(QFileInfo(result()).absolutePath(), QStringLiteral("GST1012024-2025.Rst")),
                                   fixtureHeader());
     }},
};

// What the main window's first activation does before anything else touches the files.
void startUp()
{
    Make_Program_Folders();
    Remove_Orphan_Journals();
    Settle_Result_Journals();
    Delete_Leftover_Files();
}

// Every staged file and every journal beside a result under the home folder, and every
// result that is not whole.
QStringList problems()
{
    QStringList out;
    QDirIterator it(folders::home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        const QString name = fi.fileName();
        if (fileops::isStagedName(name))
            out << QStringLiteral("staged: ") + fi.filePath();
        if (name.endsWith(QStringLiteral(".Rst-journal")))
            out << QStringLiteral("journal: ") + fi.filePath();
        if (name.endsWith(QStringLiteral(".Rst"))) {
            Database db;
            if (!db.open(fi.filePath()) ||
                db.scalar(QStringLiteral("pragma integrity_check")).toString() != QStringLiteral("ok"))
                out << QStringLiteral("not whole: ") + fi.filePath();
        }
    }
    return out;
}

class KilledWriteTest : public ::testing::TestWithParam<Command> {
protected:
    static void SetUpTestSuite()
    {
        // One big result, made once and laid down afresh for every run.
        TempHome home;
        const QString path = result();
        ASSERT_TRUE(writeResult(path, {}, fixtureStudents(kRows)));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        pristine = new QByteArray(f.readAll());
    }
    static void TearDownTestSuite()
    {
        delete pristine;
        pristine = nullptr;
    }

    // Runs the command in a child and kills it once ready() holds, or after delayUs; the
    // time the child ran, -1 when it ended on its own first.
    static qint64 runAndKill(const Command& c, const std::function<bool()>& ready, qint64 delayUs)
    {
        const pid_t child = fork();
        if (child == 0)
            _exit(c.run() ? 0 : 1);
        QElapsedTimer clock;
        clock.start();
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if ((ready && ready()) || (delayUs >= 0 && clock.nsecsElapsed() / 1000 >= delayUs)) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                return WIFSIGNALED(status) ? clock.nsecsElapsed() / 1000 : -1;
            }
            if (clock.elapsed() > 120000) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << "the command did not end";
                return -1;
            }
            ::usleep(50);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << " failed on its own";
        return -1;
    }

    static void layDown()
    {
        QDir().mkpath(folders::settingsDir());
        QDir().mkpath(Excel_Export_Folder());
        QDir().mkpath(stick());
        writeFile(result(), *pristine);
    }

    static inline QByteArray* pristine = nullptr;
};

TEST_P(KilledWriteTest, TheNextStartLeavesNoJournalAndNoStagedFile)
{
    const Command& c = GetParam();
    qint64 fullRunUs = 0;
    {
        TempHome home;
        layDown();
        QElapsedTimer clock;
        clock.start();
        runAndKill(c, nullptr, -1);
        fullRunUs = clock.nsecsElapsed() / 1000;
    }

    // At the staged file's (or the journal's) appearance, then at random moments of a run.
    QList<qint64> delays{-1};
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int i = 0; i < 6; ++i)
        delays << qint64(random.bounded(double(fullRunUs)));
    int killed = 0;
    for (const qint64 delay : std::as_const(delays)) {
        SCOPED_TRACE(QStringLiteral("%1, killed %2 (seed %3)")
                         .arg(QLatin1String(c.name), delay < 0 ? QStringLiteral("at its first sign") :
                                                                 QStringLiteral("after %1 us").arg(delay))
                         .arg(seed)
                         .toStdString());
        TempHome home;
        layDown();
        std::function<bool()> ready;
        if (delay < 0 && c.stagedIn) {
            const QString dir = c.stagedIn();
            ready = [dir] {
                for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
                    if (fileops::isStagedName(name))
                        return true;
                return false;
            };
        } else if (delay < 0) {
            // Once SQLite has begun to write pages into the result itself.
            const QString journal = resultfiles::journalOf(result());
            const QDateTime laid = QFileInfo(result()).lastModified();
            ready = [journal, laid] {
                return QFileInfo(journal).size() > 0 && QFileInfo(result()).lastModified() != laid;
            };
        }
        if (runAndKill(c, ready, delay) >= 0)
            ++killed;
        startUp();
        if (c.runsAgain)
            ASSERT_TRUE(c.run());
        EXPECT_EQ(problems(), QStringList());
    }
    EXPECT_GT(killed, 0) << c.name << " was never killed before it ended";
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, KilledWriteTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<Command>& info) { return std::string(info.param.name); });

}  // namespace

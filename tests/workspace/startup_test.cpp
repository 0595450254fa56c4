// The program itself, started as the user starts it (offscreen), with the switch that
// times its first frame.

#include "platform/core/folders.h"
#include "support/result_fixture.h"
#include "support/temp_home.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <sys/resource.h>

namespace {

QString inZararo(const QString& relative) { return folders::zararoRoot() + QLatin1Char('/') + relative; }

class StartupTest : public HomeTest {
protected:
    QProcess program;

    // fileLimit: the most bytes the program may write into one file (0: no limit).
    void start(bool timed, rlim_t fileLimit = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.remove(QStringLiteral("ZARARO_FIRST_PAINT_EXIT"));
        if (timed)
            env.insert(QStringLiteral("ZARARO_FIRST_PAINT_EXIT"), QStringLiteral("1"));
        program.setProcessEnvironment(env);
        if (fileLimit != 0)
            program.setChildProcessModifier([fileLimit] {
                const rlimit rl{fileLimit, fileLimit};
                ::setrlimit(RLIMIT_FSIZE, &rl);
            });
        program.start(QStringLiteral(ZARARO_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }
};

TEST_F(StartupTest, TimedStartPrintsItsFirstFrameAndEndsAfterTheStartUpWork)
{
    // The result lies directly under the root, not in a session folder. The 2024-2025 in its name
    // decides the folder it is expected in at the end, 2024_2025.
    const QString loose = inZararo(QStringLiteral("EDU1112024-2025.Rst"));
    ASSERT_TRUE(writeResult(loose, {}, {QStringLiteral("NCE/2024/00001")}));
    // The bytes are taken before the start, so the last check shows that the file was moved with
    // its content unchanged.
    const QByteArray result = readFile(loose);
    writeFile(inZararo(QStringLiteral("old.tmp")));

    start(true);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    // One line, and nothing else on standard output.
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QRegularExpression line(QStringLiteral("^FIRST_PAINT elapsed_ms=(\\d+\\.\\d) clock_ms=(\\d+\\.\\d{3})\\n$"));
    const QRegularExpressionMatch m = line.match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    const double elapsed = m.captured(1).toDouble();
    EXPECT_GT(elapsed, 0);
    EXPECT_LT(elapsed, 60000);

    // The start-up work had run whole before the program ended: the lock and marker
    // files, the leftovers gone, the loose result in its session folder.
    EXPECT_TRUE(QFileInfo::exists(folders::settingsFile(QStringLiteral("Settings.Dat"))));
    EXPECT_TRUE(QFileInfo::exists(folders::settingsFile(QStringLiteral("Result_Load.Dll"))));
    EXPECT_FALSE(QFileInfo::exists(inZararo(QStringLiteral("old.tmp"))));
    EXPECT_FALSE(QFileInfo::exists(loose));
    EXPECT_EQ(readFile(inZararo(QStringLiteral("2024_2025/EDU1112024-2025.Rst"))), result);
}

// Under a file-size limit that the start-up work's scratch database passes, the program goes
// on (the write fails and the housekeeping goes past it) instead of being ended by the signal.
TEST_F(StartupTest, UnderAFileSizeLimitTheProgramIsNotEndedByTheSignal)
{
    start(true, 4096);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(folders::settingsFile(QStringLiteral("Settings.Dat"))));
}

TEST_F(StartupTest, WithoutTheSwitchTheProgramKeepsRunningAndPrintsNothing)
{
    start(false);
    // The wait has to run out: after two seconds the program must still be there. Output that
    // arrives meanwhile is collected for the next check.
    EXPECT_FALSE(program.waitForFinished(2000));
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    // Nothing else ends this program, so it is killed, and the wait lets it go before the fixture
    // is torn down.
    program.kill();
    program.waitForFinished(10000);
}

}  // namespace

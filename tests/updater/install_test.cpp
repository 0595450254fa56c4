#include "updater/replace.h"
#include "updater/updater_fixture.h"
#include "updater/wholeprogram.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using namespace updatertest;

namespace {

// This build, installed the way the README says, into a staging folder of the test's own:
// the programs land in <stage>/opt/Zararo and the desktop entry where the menu looks.
class InstallTest : public UpdaterTest {
protected:
    QString stage() const { return home.file("stage"); }
    QString installed() const { return stage() + "/opt/Zararo"; }

    void install()
    {
        QProcess cmake;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", stage());
        cmake.setProcessEnvironment(env);
        cmake.setProcessChannelMode(QProcess::MergedChannels);
        cmake.start(ZARARO_CMAKE, {"--install", ZARARO_BUILD_DIR, "--prefix", "/opt/Zararo"});
        ASSERT_TRUE(cmake.waitForFinished(120000));
        ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAll().toStdString();
    }

    QString installedFile(const QString& name) const
    {
        QDirIterator it(stage(), {name}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
};

TEST_F(InstallTest, InstallsBothProgramsAndAMenuEntryAndVeltrinUpdatesTheInstalledZararo)
{
    install();
    const QString zararo = installed() + "/Zararo", veltrin = installed() + "/Veltrin";
    for (const QString& program : {zararo, veltrin}) {
        EXPECT_EQ(veltrin::programFault(readFile(program)), QString()) << program.toStdString();
        EXPECT_EQ(modeOf(program), kExecutable) << program.toStdString();
    }

    const QString entry = installedFile("zararo.desktop");
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_TRUE(entry.endsWith("/share/applications/zararo.desktop")) << entry.toStdString();
    const QString entryText = QString::fromUtf8(readFile(entry));
    EXPECT_TRUE(entryText.contains("\nExec=\"/opt/Zararo/Zararo\"\n")) << entryText.toStdString();
    EXPECT_TRUE(entryText.contains("\nIcon=zararo\n")) << entryText.toStdString();
    const QString share = QFileInfo(entry).absolutePath() + "/..";
    EXPECT_TRUE(QFileInfo::exists(share + "/icons/hicolor/256x256/apps/zararo.png"));

    // A new build beside the installed Veltrin; the settings name the installed folder.
    const QByteArray newBuild = readFile(ZARARO_BUILD_DIR "/src/Zararo") + QByteArray("a newer build");
    writeWithMode(installed() + "/Zararo.ex_", newBuild, kExecutable);
    writeFile(home.file(".config/Zararo/Zararo.conf"),
              QStringLiteral("[Install]\nFolder1=%1\nFolder2=%2\n").arg(installed(), home.file("none")).toUtf8());
    const QByteArray veltrinBefore = readFile(veltrin);

    // The installed Veltrin, started as a user would, headless.
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(home.path());  // the new build is found beside Veltrin, not here
    run.start(veltrin, {});
    ASSERT_TRUE(run.waitForStarted(10000)) << run.errorString().toStdString();
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo(zararo).size() != newBuild.size() && waited.elapsed() < 60000 &&
           run.state() == QProcess::Running)
        QThread::msleep(100);
    // Veltrin waits for its Ok picture to be clicked; the test is done with it.
    const bool stillRunning = run.state() == QProcess::Running;
    run.kill();
    run.waitForFinished(10000);
    EXPECT_TRUE(stillRunning) << run.readAllStandardError().toStdString();

    EXPECT_EQ(readFile(zararo), newBuild);
    EXPECT_EQ(modeOf(zararo), kExecutable);
    EXPECT_EQ(readFile(installed() + "/Zararo.ex_"), newBuild);
    EXPECT_EQ(readFile(veltrin), veltrinBefore);
}

}  // namespace

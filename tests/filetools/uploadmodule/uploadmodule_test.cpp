// The upload window as the program itself reaches it: from the module the executable
// carries, loaded the first time the upload command runs.

#include "filetools/uploadloader.h"
#include "workspace/uploadopener.h"

#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "platform/core/programsettings.h"
#include "../upload/results_site.h"
#include "support/main_window.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/wait_for.h"
#include "support/temp_home.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Drives the upload command from the main window and checks that the upload window comes out of a
// module loaded on demand. The fixture starts a results site, writes its address and account to
// the settings, then starts the main window and opens a written result, so that the command has
// something to upload. A fixture test registers where the module comes from, clicks upload and
// looks for the window among the top-level widgets. Messages are read back from the scripted host.
// The last test needs no main window and calls the loader directly with different places for the
// module's bytes.
class UploadModuleTest : public HomeTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(folders::settingsDir());
        // The site has to be up before its address goes into the settings. A failed assertion here
        // skips the test body but not TearDown(), which is why TearDown() asks whether the main
        // window exists.
        ASSERT_NE(site.start(), 0);
        QSettings settings(programsettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Upload/Site"), site.address());
        settings.setValue(QStringLiteral("Upload/Account"), QStringLiteral("EXAMS OFFICE"));
        // Flushed now because the settings object lives until SetUp() ends, while the main window
        // starts before that.
        settings.sync();

        startedMainWindow();
        const QString path = folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/EDU1112024-2025.Rst"));
        ASSERT_TRUE(writeResult(path, {}, {QStringLiteral("NCE/2024/001")}));
        Result_Path = path;
        Course_Code = QStringLiteral("EDU111");
        Course_Unit = 3;
        Student::instance().display_Result();
    }
    // The upload window goes before the main window it belongs to. The opener is a global that
    // outlives the test, so it is cleared last and each test registers its own.
    void TearDown() override
    {
        if (QWidget* w = uploadWindow())
            w->close();
        if (Student::exists())
            Student::unload();
        // No event loop runs between tests, so objects waiting on deleteLater() go only when these
        // events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Set_Upload_Window_Opener({});
    }

    // Matches by object name, which needs no knowledge of the window's class. A closed window that
    // still waits for deletion is not visible and so does not count.
    static QWidget* uploadWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Uploader") && w->isVisible())
                return w;
        return nullptr;
    }

    ResultsSite site{QStringLiteral("EXAMS OFFICE")};
    ScriptedHost host;
};

TEST_F(UploadModuleTest, TheCarriedModuleShowsTheUploadWindowOnTheSitesPage)
{
    // A build that installs the module beside the program has none beside the tests.
    if (Embedded_Upload_Module().isEmpty())
        qputenv("ZARARO_UPLOAD_MODULE", ZARARO_BUILT_UPLOAD_MODULE);
    Register_Upload_Module();
    // The variable can go before the click because the origin is settled at registration, not when
    // the module is loaded.
    qunsetenv("ZARARO_UPLOAD_MODULE");
    Student::instance().upld_Click();
    QWidget* w = uploadWindow();
    ASSERT_NE(w, nullptr) << host.prompts().join(u'\n').toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(Student::instance().isEnabled());

    // Activated once shown, the window loads the site's page, with no window manager about.
    auto* buttons = w->findChild<QGroupBox*>(QStringLiteral("Frame2"));
    ASSERT_NE(buttons, nullptr);
    // The page loads asynchronously, so the state is polled. Enabled buttons alone are not enough:
    // the site must also have seen exactly one page request.
    ASSERT_TRUE(waitFor([&] { return buttons->isEnabled() && site.pageRequests() == 1; }));
    EXPECT_TRUE(host.shown().isEmpty()) << host.prompts().join(u'\n').toStdString();
    // The module works on the program's own open result, not on a copy of the shared state.
    auto* title = w->findChild<QLabel*>(QStringLiteral("OsenXPForm1"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text().toStdString(), ("    UPLOAD RESULT DATA:  " + Result_Path).toStdString());
    // With an empty path the title check above would also pass for a module that had its own,
    // unset Result_Path.
    EXPECT_FALSE(Result_Path.isEmpty());

    // A second command finds the module loaded.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the upload window must enable the main window again, or the second command could not
    // be given.
    ASSERT_TRUE(waitFor([] { return Student::instance().isEnabled(); }, 5000));
    Student::instance().display_Result();
    Student::instance().upld_Click();
    EXPECT_NE(uploadWindow(), nullptr);
}

TEST_F(UploadModuleTest, AModuleThatCannotBeLoadedIsReportedAndTheMainWindowComesBack)
{
    struct Case {
        const char* what;
        Upload_Module_Origin origin;
        QString told;  // a part of the reason the message gives
    };
    // The literal is split because E is a hex digit: written as one, the escape would swallow it.
    // The array is named since the view in the table only points at its bytes.
    const QByteArray notAModule = QByteArrayLiteral("\x7f" "ELF but not really");
    const QString missing = home.file(QStringLiteral("nowhere/zararo_upload.so"));
    // The default QString in the second row is contained in every prompt, so that row checks only
    // the opening words and that some reason follows them.
    const Case cases[] = {
        {"no module at all", {QString(), QByteArrayView()}, QStringLiteral("carries no upload module")},
        {"bytes that are not a module", {QString(), QByteArrayView(notAModule)}, QString()},
        {"a module file that is not there", {missing, {}}, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case so that the count of one below covers this click alone.
        host.clear();
        Register_Upload_Module(c.origin);
        Student::instance().upld_Click();
        EXPECT_EQ(uploadWindow(), nullptr);
        ASSERT_EQ(host.shown().size(), 1);
        const QString prompt = host.last().prompt;
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("THE UPLOAD WINDOW CANNOT BE OPENED: "))) << prompt.toStdString();
        EXPECT_GT(prompt.size(), QStringLiteral("THE UPLOAD WINDOW CANNOT BE OPENED: ").size());
        EXPECT_TRUE(prompt.contains(c.told)) << prompt.toStdString();
        EXPECT_EQ(host.last().title, QStringLiteral("Zararo Upload Error"));
        EXPECT_TRUE(Student::instance().isEnabled());
    }
}

TEST_F(UploadModuleTest, TheModuleFileTheEnvironmentNamesIsTheOneLoaded)
{
    qputenv("ZARARO_UPLOAD_MODULE", ZARARO_BUILT_UPLOAD_MODULE);
    const Upload_Module_Origin named = Program_Upload_Module();
    qunsetenv("ZARARO_UPLOAD_MODULE");
    EXPECT_EQ(named.file, QStringLiteral(ZARARO_BUILT_UPLOAD_MODULE));
    EXPECT_TRUE(named.image.isEmpty());

    // Unnamed: the module the executable carries, or in a build that installs it as a file,
    // the one beside the program.
    const Upload_Module_Origin own = Program_Upload_Module();
    // The embedded image is compared by address, not by content: the origin must point at the
    // bytes in the executable and not at a copy.
    if (Embedded_Upload_Module().isEmpty())
        EXPECT_EQ(own.file, QCoreApplication::applicationDirPath() + QStringLiteral("/zararo_upload.so"));
    else
        EXPECT_EQ(own.image.data(), Embedded_Upload_Module().data());

    // The variable is already unset, so the load rests on the file name kept in the origin.
    Register_Upload_Module(named);
    Student::instance().upld_Click();
    EXPECT_NE(uploadWindow(), nullptr) << host.prompts().join(u'\n').toStdString();
}

}  // namespace

// The places the carried module is written to before it is loaded, each on its own and as
// the fallback of one that fails; none leaves a file behind.
TEST(UploadModulePlaces, EachPlaceLoadsTheModuleAndLeavesNothingBehind)
{
    TempHome home;
    // Owns the bytes when the module is read from a file. The view below points into it, so it
    // must live as long as the view.
    QByteArray built;
    QByteArrayView image = Embedded_Upload_Module();
    if (image.isEmpty()) {
        built = readFile(QStringLiteral(ZARARO_BUILT_UPLOAD_MODULE));
        image = built;
    }
    ASSERT_FALSE(image.isEmpty());
    // A place that fails returns an empty Module_File and leaves its reason in the string.
    const Module_Place refusing = [](QString* why) {
        *why = QStringLiteral("refused here");
        return Module_File{};
    };
    struct Case {
        const char* what;
        std::vector<Module_Place> places;
        bool loads;
    };
    // Places are tried in order. In the fourth row the first one refuses, the cache folder is
    // tried next, and a function comes back, so the refusal alone does not fail the load.
    const Case cases[] = {
        {"in memory", {Module_File_In_Memory}, true},
        {"in the cache folder", {Module_File_In_Cache}, true},
        {"a named file in the cache folder", {Module_Named_File_In_Cache}, true},
        {"the cache folder after a place that fails", {refusing, Module_File_In_Cache}, true},
        {"a place that fails alone", {refusing}, false},
    };
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        const Show_Upload_Window show = Load_Upload_Module(image, &why, c.places);
        EXPECT_EQ(show != nullptr, c.loads) << why.toStdString();
        if (!c.loads)
            EXPECT_EQ(why, QStringLiteral("refused here"));
        // Hidden entries are listed too, so a leftover with a leading dot would show. The check
        // runs right after loading, so the file must be gone by then and not only at exit.
        EXPECT_TRUE(QDir(cache).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << QDir(cache).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString();
    }
}
